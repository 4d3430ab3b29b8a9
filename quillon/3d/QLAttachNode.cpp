/*
 * Joins a bone's pose to a node's own transform. While a bone is held, the matrix is rebuilt on
 * every request; after detachBone, the last result is returned unchanged.
 */
#include "quillon/3d/QLAttachNode.h"

#include "quillon/3d/QLBone3D.h"
#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

AttachNode* AttachNode::create(Bone3D* attachBone) {
    return createAutoreleased<AttachNode>([&](AttachNode* node) {
        node->_bone = attachBone;
        QL_SAFE_RETAIN(attachBone);
        return node->init();
    });
}

AttachNode::~AttachNode() { QL_SAFE_RELEASE(_bone); }

void AttachNode::detachBone() {
    // Taken before the release, since this is the pose that remains.
    if (_bone) _boneTransform = _bone->getWorldMatrix() * Node::getNodeToParentTransform();
    QL_SAFE_RELEASE_NULL(_bone);
}

const Mat4& AttachNode::getNodeToParentTransform() const {
    // The qualified call reads the node's plain local matrix; an unqualified one would recurse.
    const Mat4& local = Node::getNodeToParentTransform();
    if (_bone) _boneTransform = _bone->getWorldMatrix() * local;
    return _boneTransform;
}

Mat4 AttachNode::getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }

void AttachNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t /*parentFlags*/) {
    // The bone moves under animation without telling the node: recompute every visit.
    Node::visit(renderer, parentTransform, VISIT_DIRTY_MASK);
}

NS_QL_END
