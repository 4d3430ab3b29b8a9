/*
 * Draws a whole bone tree from its root. Each visit first visits the children, then refreshes a
 * flat list of visible bones, visits their skins in that order, and last queues two commands: one
 * for the root's own star and one for all bone racks together. The flat list is rebuilt or sorted
 * only when its dirty flags ask for it. Rack drawing happens later, inside the queued commands, so
 * what they need is captured by value or kept in members.
 */
#include "quillon/editor-support/quillwork/ActionTimeline/QLSkeletonNode.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/math/QLAffineTransform.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLRenderer.h"

namespace quillwork::timeline {

SkeletonNode* SkeletonNode::create() {
    return quillon::createAutoreleased<SkeletonNode>();
}

SkeletonNode::~SkeletonNode() {
    // A bone may outlive its root if something else holds it, so its pointer back here is cleared.
    for (const auto& entry : _subBonesMap) entry.second->_rootSkeleton = nullptr;
}

bool SkeletonNode::init() {
    _rackWidth = 20;
    _rackLength = 20;
    updateVertices();
    // The rack is drawn in its colour from the start (left at zero it would be transparent).
    updateColor();
    // This program applies no model-view-projection matrix, so vertices must reach it already
    // transformed; draw does that for the root's rack.
    setGLProgramState(quillon::GLProgramState::getOrCreateWithGLProgramName(quillon::GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP));
    _rootSkeleton = this;
    return true;
}

// Builds the star from two thin diamonds of four points each, centred on the anchor point. With
// length and width both 20, rl and rw are 10: the first diamond runs from (0, -10) to (0, 10) and
// is 5 wide at the middle, the second from (-10, 0) to (10, 0) and is 5 high. The points are
// ordered for triangle strips, so reordering them would break the shape.
void SkeletonNode::updateVertices() {
    const float rl = static_cast<float>(_rackLength) * 0.5f;
    const float rw = static_cast<float>(_rackWidth) * 0.5f;
    const quillon::Vec2 anchor = getAnchorPointInPoints();
    const quillon::Vec2 star[8] = {{0, -rw}, {rl * 0.25f, 0}, {-rl * 0.25f, 0}, {0, rw},
                                   {0, -rw * 0.25f}, {-rl, 0}, {rl, 0}, {0, rw * 0.25f}};
    for (int i = 0; i < 8; ++i) _squareVertices[i] = star[i] + anchor;
    _contentSizeDirty = true;
    markGeometryDirty();
}

void SkeletonNode::updateColor() {
    for (quillon::Color4F& color : _squareColors) color = _rackColor;
    _contentSizeDirty = true;
    markGeometryDirty();
}

void SkeletonNode::draw(quillon::Renderer* renderer, const quillon::Mat4& transform, uint32_t flags) {
    _customCommand.init(_globalZOrder, transform, flags);
    _customCommand._func = [this, transform, flags] { onDraw(transform, flags); };
    renderer->addCommand(&_customCommand);
    // onDraw reads these transformed vertices from the member when the command runs, so they must
    // stay unchanged until then.
    transformRackVertices(_squareVertices, _noMVPVertices, 8);
}

void SkeletonNode::onDraw(const quillon::Mat4& transform, uint32_t flags) {
    (void)flags;
    quillon::GLProgram* program = getGLProgram();
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins(transform);
    quillon::GL::enableVertexAttribs(quillon::GL::VERTEX_ATTRIB_FLAG_POSITION | quillon::GL::VERTEX_ATTRIB_FLAG_COLOR);
    // With no buffer bound, OpenGL takes the pointers below as addresses in ordinary memory. A
    // buffer left bound would turn them into offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(quillon::GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, 0, _noMVPVertices);
    glVertexAttribPointer(quillon::GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, 0, _squareColors);
    quillon::GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    // The two diamonds are separate strips; one strip of eight would add triangles joining them.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDrawArrays(GL_TRIANGLE_STRIP, 4, 4);
    if (quillon::Renderer* renderer = quillon::Director::getInstance()->getRenderer()) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(8);
    }
}

void SkeletonNode::visit(quillon::Renderer* renderer, const quillon::Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    quillon::Director* director = quillon::Director::getInstance();
    director->pushMatrix(quillon::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(quillon::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    if (!_children.empty()) {
        sortAllChildren();
        for (quillon::Node* child : _children) child->visit(renderer, _modelViewTransform, flags);
    }
    refreshOrderedBones();
    for (BoneNode* bone : _subOrderedAllBones) visitSkins(renderer, bone);
    if (_isRackShow) {
        draw(renderer, _modelViewTransform, flags);
        _batchBoneCommand.init(_globalZOrder, _modelViewTransform, parentFlags);
        // The lambda runs after this visit, so it gets its own copy of the matrix rather than
        // reading the member later.
        const quillon::Mat4 transform = _modelViewTransform;
        _batchBoneCommand._func = [this, transform] { drawBatchedRacks(transform); };
        renderer->addCommand(&_batchBoneCommand);
    }
    director->popMatrix(quillon::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

const quillon::Vector<BoneNode*>& SkeletonNode::getOrderedBones() {
    refreshOrderedBones();
    return _subOrderedAllBones;
}

// Rebuilding comes before sorting because it refills the list in plain walk order.
void SkeletonNode::refreshOrderedBones() {
    if (_subBonesDirty) {
        rebuildOrderedBones();
        _subBonesDirty = false;
    }
    if (_subBonesOrderDirty) {
        sortOrderedBones();
        _subBonesOrderDirty = false;
    }
}

// Walks the tree with an explicit stack. A hidden bone is never pushed, so its whole subtree drops
// out, even children that are visible themselves. The last one pushed is popped first: with top
// bones A and B, and C under A, the list comes out as B, A, C, and the drawing order is left to
// sortOrderedBones.
void SkeletonNode::rebuildOrderedBones() {
    _subOrderedAllBones.clear();
    std::vector<BoneNode*> stack;
    for (BoneNode* bone : _childBones) {
        if (bone->isVisible()) stack.push_back(bone);
    }
    while (!stack.empty()) {
        BoneNode* top = stack.back();
        stack.pop_back();
        _subOrderedAllBones.pushBack(top);
        for (BoneNode* child : top->getChildBoneList()) {
            if (child->isVisible()) stack.push_back(child);
        }
    }
}

void SkeletonNode::sortOrderedBones() {
    std::stable_sort(_subOrderedAllBones.begin(), _subOrderedAllBones.end(), quillon::nodeComparisonLess);
}

void SkeletonNode::drawBatchedRacks(const quillon::Mat4& transform) {
    // This runs as a queued command, so bones may have changed since visit; the list is brought up
    // to date again.
    refreshOrderedBones();
    // Starting the count again lets the batch arrays be refilled from the front on each draw.
    _batchedVerticesCount = 0;
    for (BoneNode* bone : _subOrderedAllBones) batchBoneDrawToSkeleton(bone);
    quillon::GLProgram* program = getGLProgram();
    if (!program || _batchedVerticesCount == 0) return;
    program->use();
    program->setUniformsForBuiltins(transform);
    quillon::GL::enableVertexAttribs(quillon::GL::VERTEX_ATTRIB_FLAG_POSITION | quillon::GL::VERTEX_ATTRIB_FLAG_COLOR);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(quillon::GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, 0, _batchedBoneVertices.data());
    glVertexAttribPointer(quillon::GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, 0, _batchedBoneColors.data());
    quillon::GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    // Each rack takes four consecutive vertices and is its own fan: a count of 12 gives fans
    // starting at 0, 4 and 8.
    for (int i = 0; i < _batchedVerticesCount; i += 4) glDrawArrays(GL_TRIANGLE_FAN, i, 4);
    if (quillon::Renderer* renderer = quillon::Director::getInstance()->getRenderer()) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(static_cast<ssize_t>(_batchedVerticesCount));
    }
}

// Joins the visible skin rectangles of the root and its bones in the root's own space, then
// converts the result to its parent's space. Boxes from (10, 10) to (15, 15) and from (20, 0) to
// (30, 10) join as origin (10, 0), size 20 by 15.
quillon::Rect SkeletonNode::getBoundingBox() const {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    auto widen = [&](const quillon::Rect& box) {
        // An empty rectangle means nothing to show; counting it would stretch the box to the
        // origin.
        if (box.equals(quillon::Rect::ZERO)) return;
        // The first real box replaces the zero starting values, which would otherwise act as a
        // point at the origin.
        if (first) {
            minX = box.getMinX();
            minY = box.getMinY();
            maxX = box.getMaxX();
            maxY = box.getMaxY();
            first = false;
            return;
        }
        minX = std::min(minX, box.getMinX());
        minY = std::min(minY, box.getMinY());
        maxX = std::max(maxX, box.getMaxX());
        maxY = std::max(maxY, box.getMaxY());
    };
    widen(getVisibleSkinsRect());
    for (BoneNode* bone : collectSubBones()) {
        const quillon::Rect skins = bone->getVisibleSkinsRect();
        if (skins.equals(quillon::Rect::ZERO)) continue;
        widen(quillon::RectApplyAffineTransform(skins, bone->getNodeToParentAffineTransform(bone->getRootSkeletonNode())));
    }
    const quillon::Rect box(minX, minY, maxX - minX, maxY - minY);
    return quillon::RectApplyAffineTransform(box, getNodeToParentAffineTransform());
}

}  // namespace quillwork::timeline
