/*
 * Maintains a second child list beside the one in Node and repeats for it what Node does for its
 * own: linking, lifecycle events, camera masks, colour and opacity. Adding or reordering only
 * marks the list dirty; sorting waits until the next visit, which needs both lists in Z order to
 * split them around the node's own draw. Overrides that call the Node version handle ordinary
 * children there and then loop over the protected ones.
 */
#include "quillon/2d/QLProtectedNode.h"

#include <algorithm>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"

NS_QL_BEGIN

ProtectedNode* ProtectedNode::create() { return createAutoreleased<ProtectedNode>(); }

ProtectedNode::~ProtectedNode() {
    // As for ordinary children: no events, only the back pointer cleared before the release.
    for (Node* child : _protectedChildren) child->setParent(nullptr);
    // Drops the list's references, which may destroy children, so no child may still point back to
    // this node by then.
    _protectedChildren.clear();
}

// --- children ---

void ProtectedNode::addProtectedChild(Node* child) {
    QLASSERT(child != nullptr, "Argument must be non-nil");
    if (!child) return;
    addProtectedChild(child, child->getLocalZOrder(), child->getTag());
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder) {
    QLASSERT(child != nullptr, "Argument must be non-nil");
    if (!child) return;
    addProtectedChild(child, localZOrder, child->getTag());
}

// The other two overloads end here after filling in the child's own values. A child that already
// has a parent is refused, even if that parent is this node.
void ProtectedNode::addProtectedChild(Node* child, int localZOrder, int tag) {
    QLASSERT(child != nullptr, "Argument must be non-nil");
    if (!child) return;
    QLASSERT(child->getParent() == nullptr, "child already added. It can't be added again");
    if (child->getParent()) return;
    if (_protectedChildren.empty()) _protectedChildren.reserve(4);
    insertProtectedChild(child, localZOrder);
    child->setTag(tag);
    // Linking comes last, once the child is in the list with its final Z order and tag.
    linkChild(child);
}

void ProtectedNode::insertProtectedChild(Node* child, int z) {
    // The child goes to the end whatever its Z order, so the list is out of order until the next
    // sort.
    _reorderProtectedChildDirty = true;
    _protectedChildren.pushBack(child);
    // Not yet a child: the setter only stores the value (and tells the event dispatcher).
    child->setLocalZOrder(z);
}

Node* ProtectedNode::getProtectedChildByTag(int tag) {
    QLASSERT(tag != Node::INVALID_TAG, "Invalid tag");
    // With duplicate tags the result depends on the current list order, which a sort can change.
    for (Node* child : _protectedChildren) {
        if (child->getTag() == tag) return child;
    }
    return nullptr;
}

void ProtectedNode::removeProtectedChild(Node* child, bool cleanup) {
    if (_protectedChildren.empty()) return;
    const ssize_t index = _protectedChildren.getIndex(child);
    if (index == -1) return;
    // Unlinking precedes the erase because the list may hold the last reference, and erasing first
    // could destroy the child while it is still needed.
    unlinkChild(child, cleanup);
    _protectedChildren.erase(index);
}

void ProtectedNode::removeProtectedChildByTag(int tag, bool cleanup) {
    QLASSERT(tag != Node::INVALID_TAG, "Invalid tag");
    Node* child = getProtectedChildByTag(tag);
    if (child == nullptr) {
        log("quillon: removeChildByTag(tag = %d): child not found!", tag);
    } else {
        removeProtectedChild(child, cleanup);
    }
}

void ProtectedNode::removeAllProtectedChildren() { removeAllProtectedChildrenWithCleanup(true); }

void ProtectedNode::removeAllProtectedChildrenWithCleanup(bool cleanup) {
    // The list is left intact while children are unlinked, and their references are dropped
    // together afterwards.
    for (Node* child : _protectedChildren) unlinkChild(child, cleanup);
    _protectedChildren.clear();
}

void ProtectedNode::reorderProtectedChild(Node* child, int localZOrder) {
    QLASSERT(child != nullptr, "Child must be non-nil");
    if (!child) return;
    _reorderProtectedChildDirty = true;
    // A fresh arrival number makes the child the newest among those with the same Z order.
    // Membership is not checked, so the caller must pass a protected child of this node.
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    child->setLocalZOrder(localZOrder);
}

void ProtectedNode::sortAllProtectedChildren() {
    if (!_reorderProtectedChildDirty) return;
    // std::sort does not keep the order of elements that compare equal, so any tie has to be
    // settled by the comparison itself.
    std::sort(_protectedChildren.begin(), _protectedChildren.end(), nodeComparisonLess);
    _reorderProtectedChildDirty = false;
}

// --- visiting ---

void ProtectedNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // An invisible node skips its whole subtree, protected children included, and leaves its
    // parent flags unprocessed.
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    Director* director = Director::getInstance();
    QLASSERT(director != nullptr, "Director is null when setting matrix stack");
    // Must be matched by the pop below, or later nodes would find the wrong matrix on the stack.
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    visitChildrenAroundDraw(renderer, flags, isVisitableByVisitingCamera());
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void ProtectedNode::visitChildrenAroundDraw(Renderer* renderer, uint32_t flags, bool drawSelf) {
    sortAllChildren();
    sortAllProtectedChildren();
    // Both indices carry on after the draw from where the first loops stopped. With ordinary
    // children at -1 and 2 and protected ones at -3 and 0, the order is -1, -3, the node, 0, 2:
    // the lists are not merged by Z.
    ssize_t i = 0, j = 0;
    for (; i < _children.size(); ++i) {
        Node* node = _children.at(i);
        if (node->getLocalZOrder() >= 0) break;
        node->visit(renderer, _modelViewTransform, flags);
    }
    for (; j < _protectedChildren.size(); ++j) {
        Node* node = _protectedChildren.at(j);
        if (node->getLocalZOrder() >= 0) break;
        node->visit(renderer, _modelViewTransform, flags);
    }
    // When drawSelf is false only the node's own drawing is skipped; its children are still
    // visited.
    if (drawSelf) this->draw(renderer, _modelViewTransform, flags);
    for (; j < _protectedChildren.size(); ++j) _protectedChildren.at(j)->visit(renderer, _modelViewTransform, flags);
    for (; i < _children.size(); ++i) _children.at(i)->visit(renderer, _modelViewTransform, flags);
}

// --- lifecycle: the node and its ordinary children first, then the protected ones ---

void ProtectedNode::onEnter() {
    Node::onEnter();
    for (Node* child : _protectedChildren) child->onEnter();
}

void ProtectedNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    for (Node* child : _protectedChildren) child->onEnterTransitionDidFinish();
}

void ProtectedNode::onExitTransitionDidStart() {
    Node::onExitTransitionDidStart();
    for (Node* child : _protectedChildren) child->onExitTransitionDidStart();
}

void ProtectedNode::onExit() {
    Node::onExit();
    for (Node* child : _protectedChildren) child->onExit();
}

void ProtectedNode::cleanup() {
    Node::cleanup();
    for (Node* child : _protectedChildren) child->cleanup();
}

void ProtectedNode::setCameraMask(unsigned short mask, bool applyChildren) {
    Node::setCameraMask(mask, applyChildren);
    if (applyChildren) {
        // Passes true so that the mask reaches the whole subtree below each protected child.
        for (Node* child : _protectedChildren) child->setCameraMask(mask, true);
    }
}

// --- colour and opacity: protected children follow whether the node cascades or not ---

void ProtectedNode::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Scales by the parent: 128 under 128 gives 64.25, stored as 64. It must be set before the
    // children are updated, since they scale by it in turn.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255.0);
    updateColor();
    if (_cascadeOpacityEnabled) {
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
    }
    for (Node* child : _protectedChildren) child->updateDisplayedOpacity(_displayedOpacity);
}

void ProtectedNode::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled separately and truncated, so 200 under 100 becomes 78.
    _displayedColor.r = static_cast<uint8_t>(_realColor.r * parentColor.r / 255.0);
    _displayedColor.g = static_cast<uint8_t>(_realColor.g * parentColor.g / 255.0);
    _displayedColor.b = static_cast<uint8_t>(_realColor.b * parentColor.b / 255.0);
    updateColor();
    if (_cascadeColorEnabled) {
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
    }
    for (Node* child : _protectedChildren) child->updateDisplayedColor(_displayedColor);
}

void ProtectedNode::disableCascadeOpacity() {
    _displayedOpacity = _realOpacity;
    // A parent opacity of 255 is the neutral factor, so children return to their own opacity.
    for (Node* child : _children) child->updateDisplayedOpacity(255);
    for (Node* child : _protectedChildren) child->updateDisplayedOpacity(255);
}

void ProtectedNode::disableCascadeColor() {
    // White is the neutral parent colour, as it multiplies each channel by 255/255.
    for (Node* child : _children) child->updateDisplayedColor(Color3B::WHITE);
    for (Node* child : _protectedChildren) child->updateDisplayedColor(Color3B::WHITE);
}

NS_QL_END
