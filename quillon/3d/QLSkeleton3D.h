#pragma once
// quillon::Skeleton3D: the bone trees of a model, built from its skeleton nodes. Every bone is
// listed after all of its descendants; updateBoneMatrices recomputes each bone once, roots first.
#include <string>
#include <vector>

#include "quillon/3d/QLBone3D.h"
#include "quillon/3d/QLBundle3DData.h"

NS_QL_BEGIN

class Skeleton3D : public Ref {
public:
    static Skeleton3D* create(const std::vector<NodeData*>& skeletondata);
    ~Skeleton3D() override;

    ssize_t getBoneCount() const { return _bones.size(); }
    Bone3D* getBoneByIndex(unsigned int index) const { return _bones.at(index); }
    // The first bone (in list order) of exactly that name, or null.
    Bone3D* getBoneByName(const std::string& id) const;
    ssize_t getRootCount() const { return _rootBones.size(); }
    Bone3D* getRootBone(int index) const { return _rootBones.at(index); }
    int getBoneIndex(Bone3D* bone) const;
    void updateBoneMatrices();

protected:
    friend struct CreateAccess;
    Skeleton3D() = default;
    Bone3D* createBone(const NodeData& nodedata);
    void removeAllBones();

    Vector<Bone3D*> _bones;
    Vector<Bone3D*> _rootBones;
};

NS_QL_END
