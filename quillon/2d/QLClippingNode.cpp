/*
 * Clips children to a stencil node by recording render commands that run after the visit. The
 * commands prepare the stencil, draw it, switch to clipping, draw the children and end the
 * clipping, in that order. They share one StencilStateManager per node, which also receives the
 * area that the stencil may cover. With an alpha threshold below 1 the stencil's programs are
 * swapped during the visit and given back by the command that follows its draws. The stencil is
 * held apart from the children, so enter, exit and camera mask calls are passed on to it by hand.
 */
#include "quillon/2d/QLClippingNode.h"

#include <typeinfo>

#include "quillon/2d/QLLayer.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLStencilStateManager.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLRenderer.h"

NS_QL_BEGIN

ClippingNode::ClippingNode() : _stencilStateManager(new StencilStateManager()) {}

ClippingNode::~ClippingNode() {
    // Covers a swap whose restoring command never ran. The saved pairs hold references to nodes
    // and states that would otherwise leak.
    restoreStencilPrograms();
    if (_stencil) {
        _stencil->stopAllActions();
        _stencil->release();
    }
    delete _stencilStateManager;
}

ClippingNode* ClippingNode::create() {
    return createAutoreleased<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return createAutoreleased<ClippingNode>([&](ClippingNode* node) { return node->initWithStencil(stencil); });
}

bool ClippingNode::init() { return initWithStencil(nullptr); }

bool ClippingNode::initWithStencil(Node* stencil) {
    // Retaining before releasing keeps the node alive when the same stencil is passed again.
    QL_SAFE_RETAIN(stencil);
    QL_SAFE_RELEASE(_stencil);
    _stencil = stencil;
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    QL_SAFE_RETAIN(stencil);
    QL_SAFE_RELEASE(_stencil);
    _stencil = stencil;
}

float ClippingNode::getAlphaThreshold() const { return _stencilStateManager->getAlphaThreshold(); }
void ClippingNode::setAlphaThreshold(float alphaThreshold) {
    _stencilStateManager->setAlphaThreshold(alphaThreshold);
    // The stencil will draw through the alpha test: its program is built now, with the scene's
    // other programs, not in the middle of the first frame that draws the stencil.
    Director* director = Director::getInstanceIfExists();
    // The same test as in visit, which does the lookup itself if no context exists yet.
    if (alphaThreshold < 1 && director && director->hasGLContext())
        GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV);
}
bool ClippingNode::isInverted() const { return _stencilStateManager->isInverted(); }
void ClippingNode::setInverted(bool inverted) { _stencilStateManager->setInverted(inverted); }

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) {
        _stencil->onEnter();
    } else {
        log("ClippingNode warning: _stencil is nil.");
    }
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

// The stencil leaves before the node, here and in onExit, the reverse of the order in which they
// enter.
void ClippingNode::onExitTransitionDidStart() {
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::setCameraMask(unsigned short mask, bool applyChildren) {
    Node::setCameraMask(mask, applyChildren);
    // A camera that draws the children has to draw the stencil too, or it would clip them against
    // an empty stencil.
    if (_stencil) _stencil->setCameraMask(mask, applyChildren);
}

void ClippingNode::applyProgramRecursively(Node* node, GLProgram* program) {
    if (node == nullptr) return;
    node->setGLProgram(program);
    for (Node* child : node->getChildren()) applyProgramRecursively(child, program);
}

// Saves the state of each node in the stencil's tree, then gives the whole tree the alpha-test
// program. Saving has to finish first, since setting a program replaces what is to be saved. The
// stencil must not be null, which visit checks beforehand.
void ClippingNode::applyAlphaTestToStencil(GLProgram* alphaTest) {
    // Programs left by a visit whose commands never ran go back first.
    restoreStencilPrograms();
    std::vector<Node*> pending{_stencil};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        // The reference lasts until restoreStencilPrograms, so a node taken out of the stencil
        // before the commands run can still be given its state back.
        node->retain();
        // The whole state is kept, not just the program, so that the node's own uniform values
        // return with it.
        GLProgramState* own = node->getGLProgramState();
        QL_SAFE_RETAIN(own);
        _stencilPrograms.emplace_back(node, own);
        for (Node* child : node->getChildren()) pending.push_back(child);
    }
    applyProgramRecursively(_stencil, alphaTest);
}

// Safe to call at any time: the list is emptied at the end, so a second call does nothing.
void ClippingNode::restoreStencilPrograms() {
    for (auto& [node, state] : _stencilPrograms) {
        node->setGLProgramState(state);
        QL_SAFE_RELEASE(state);
        node->release();
    }
    _stencilPrograms.clear();
}

namespace {

// Adds the rectangles `node` and its descendants draw inside, in their model-view spaces (as
// visiting them from `parentTransform` sets them); false when one of them may draw outside its
// content rectangle. Sprites and colour layers do not; plain nodes draw nothing; of other kinds
// nothing is assumed.
bool addDrawnBounds(StencilStateManager* manager, Node* node, const Mat4& parentTransform) {
    // An invisible node hides its whole subtree, so it adds no area and its children are not
    // looked at.
    if (!node->isVisible()) return true;
    // The exact type is compared, so a class derived from Sprite is refused: its own drawing could
    // reach outside the content rectangle.
    const std::type_info& type = typeid(*node);
    const bool plain = type == typeid(Node);
    if (!plain && type != typeid(Sprite) && type != typeid(LayerColor)) return false;
    const Mat4 modelView = parentTransform * node->getNodeToParentTransform();
    // A 100 by 50 sprite moved by (10, 20) passes the rectangle 0, 0, 100, 50 with a matrix that
    // places it at 10, 20 to 110, 70.
    if (!plain) manager->addStencilBounds(modelView, Rect(Vec2::ZERO, node->getContentSize()));
    for (Node* child : node->getChildren())
        if (child && !addDrawnBounds(manager, child, modelView)) return false;
    return true;
}

}  // namespace

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // With no children there is nothing to clip, so the stencil is not drawn either.
    if (!_visible || !hasContent()) return;
    // Without a stencil there is nothing to clip against (the node warned when it entered):
    // the children draw unclipped.
    if (_stencil == nullptr || renderer == nullptr) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    Director* director = Director::getInstance();
    // The early returns lie above the matrix and group pushes, so each push is matched by its pop
    // at the end.
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    _groupCommand.init(_globalZOrder);
    renderer->addCommand(&_groupCommand);
    renderer->pushGroup(_groupCommand.getRenderQueueID());

    StencilStateManager* manager = _stencilStateManager;
    // Read once, so the choice of program and the uniform set later agree even if the threshold
    // changes before the commands run.
    const float threshold = manager->getAlphaThreshold();
    GLProgram* alphaTest =
        threshold < 1 ? GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV)
                      : nullptr;
    _beforeVisitCmd.init(_globalZOrder);
    _beforeVisitCmd._func = [manager, alphaTest, threshold] {
        manager->onBeforeVisit();
        // The threshold is set when the renderer reaches this node, right before its stencil
        // draws: one shared program serves every clipping node, each with its own threshold.
        if (alphaTest) {
            alphaTest->use();
            alphaTest->setUniformLocationWith1f(alphaTest->getUniformLocationForName(GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE),
                                                threshold);
        }
    };
    renderer->addCommand(&_beforeVisitCmd);
    // The swap comes before the stencil's visit so that the commands recorded there use the
    // alpha-test program.
    if (alphaTest) applyAlphaTestToStencil(alphaTest);
    _stencil->visit(renderer, _modelViewTransform, flags);
    // Bounds from the previous visit are dropped first. If the walk stops at a node it cannot
    // vouch for, the partial bounds are overridden as unknown.
    manager->resetStencilBounds();
    if (!addDrawnBounds(manager, _stencil, _modelViewTransform)) manager->setStencilBoundsUnknown();

    _afterDrawStencilCmd.init(_globalZOrder);
    // The lambda uses the node itself, so the node has to outlive the renderer's run of this
    // command.
    _afterDrawStencilCmd._func = [this, manager] {
        manager->onAfterDrawStencil();
        restoreStencilPrograms();
    };
    renderer->addCommand(&_afterDrawStencilCmd);

    const bool visibleByCamera = isVisitableByVisitingCamera();
    // The first loop stops at the first child with a local order of 0 or more, so it relies on
    // sorted children. With orders -2, 0 and 3 it visits -2, the node draws itself, and the second
    // loop goes on from index 1.
    sortAllChildren();
    ssize_t i = 0;
    const ssize_t count = static_cast<ssize_t>(_children.size());
    for (; i < count; ++i) {
        Node* node = _children.at(i);
        if (node == nullptr || node->getLocalZOrder() >= 0) break;
        node->visit(renderer, _modelViewTransform, flags);
    }
    if (visibleByCamera) this->draw(renderer, _modelViewTransform, flags);
    for (; i < static_cast<ssize_t>(_children.size()); ++i) _children.at(i)->visit(renderer, _modelViewTransform, flags);

    // Added after the last child, since everything recorded before it is meant to be clipped.
    _afterVisitCmd.init(_globalZOrder);
    _afterVisitCmd._func = [manager] { manager->onAfterVisit(); };
    renderer->addCommand(&_afterVisitCmd);

    renderer->popGroup();
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

NS_QL_END
