#pragma once
// quillon::AttachNode: a node that follows one bone of its model's skeleton; whatever hangs under
// it moves with the bone. Its node-to-parent transform is the bone's world matrix (in the model
// node's space) times the node's own local transform.
#include "quillon/2d/QLNode.h"

NS_QL_BEGIN

class Bone3D;

class AttachNode : public Node {
public:
    static AttachNode* create(Bone3D* attachBone);
    ~AttachNode() override;

    Bone3D* getBone() const { return _bone; }
    // The model dropped its skeleton: the node stops following the bone and keeps the last pose.
    void detachBone();

    const Mat4& getNodeToParentTransform() const override;
    Mat4 getWorldToNodeTransform() const override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    friend struct CreateAccess;
    AttachNode() = default;

    Bone3D* _bone = nullptr;  // retained, so a node kept by another owner never reads a freed bone
    mutable Mat4 _boneTransform;
};

NS_QL_END
