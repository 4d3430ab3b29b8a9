/*
 * Turns trees of node data into bones, kept in one flat list for lookup and one list of roots for
 * pose updates. Building recurses through the children, and a pose update recurses from each root.
 */
#include "quillon/3d/QLSkeleton3D.h"

#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

Skeleton3D* Skeleton3D::create(const std::vector<NodeData*>& skeletondata) {
    return createAutoreleased<Skeleton3D>([&](Skeleton3D* skeleton) {
        for (const NodeData* node : skeletondata) {
            if (!node) continue;
            Bone3D* root = skeleton->createBone(*node);
            // Runs once the whole subtree is linked and each bone in it has its rest pose.
            root->resetToRestPose();
            skeleton->_rootBones.pushBack(root);
        }
        return true;
    });
}

Skeleton3D::~Skeleton3D() { removeAllBones(); }

void Skeleton3D::removeAllBones() {
    // Bones may outlive the skeleton (attachment nodes and actions hold them): cut the tree so
    // none points at a parent that goes.
    for (Bone3D* bone : _bones) bone->removeAllChildren();
    _bones.clear();
    _rootBones.clear();
}

Bone3D* Skeleton3D::createBone(const NodeData& nodedata) {
    Bone3D* bone = Bone3D::create(nodedata.id);
    for (const NodeData* child : nodedata.children) {
        if (!child) continue;
        Bone3D* childBone = createBone(*child);
        bone->addChild(childBone);
        childBone->_parent = bone;
    }
    // Appended after the recursion, so a root A with one child B is listed as B, A, and A has
    // index 1.
    _bones.pushBack(bone);
    bone->setRestPose(nodedata.transform);
    return bone;
}

Bone3D* Skeleton3D::getBoneByName(const std::string& id) const {
    for (Bone3D* bone : _bones) {
        if (bone->getName() == id) return bone;
    }
    return nullptr;
}

int Skeleton3D::getBoneIndex(Bone3D* bone) const { return static_cast<int>(_bones.getIndex(bone)); }

void Skeleton3D::updateBoneMatrices() {
    for (Bone3D* root : _rootBones) root->recomputeSubtree();
}

NS_QL_END
