#pragma once
// quillon::MeshSkin: the bones of the skeleton one skinned mesh names, with their inverse bind
// poses, and the matrix palette (three rows per bone) the skinned shaders read.
#include <string>
#include <vector>

#include "quillon/3d/QLSkeleton3D.h"
#include "quillon/math/QLVec4.h"

NS_QL_BEGIN

class MeshSkin : public Ref {
public:
    // The skinned shaders take this many bones (three palette rows each).
    static const int MAX_SKIN_BONES = 60;
    static const int PALETTE_ROWS = 3;

    // Null, with a log line, when the lists differ in length, a name is not a bone of the
    // skeleton, or there are more bones than the shaders take: such a skin would shift or
    // overrun the palette the vertices index.
    static MeshSkin* create(Skeleton3D* skeleton, const std::vector<std::string>& boneNames,
                            const std::vector<Mat4>& invBindPose);
    ~MeshSkin() override;

    // Appends a skin bone (retained): bone index getBoneCount() - 1 of the vertex data.
    void addBone(Bone3D* bone) { _skinBones.pushBack(bone); }
    ssize_t getBoneCount() const { return _skinBones.size(); }
    Bone3D* getBoneByIndex(unsigned int index) const { return _skinBones.at(index); }
    int getBoneIndex(Bone3D* bone) const { return static_cast<int>(_skinBones.getIndex(bone)); }
    // The inverse bind pose of a skin bone (its first position); identity for any other bone.
    const Mat4& getInvBindPose(const Bone3D* bone) const;
    // Rows of the palette: bones x 3.
    ssize_t getMatrixPaletteSize() const { return _skinBones.size() * PALETTE_ROWS; }
    // Recomputes the palette from the bones' world matrices; the first row.
    Vec4* updateMatrixPalette();
    // The skin's root: the first bone, walked up through parents that are skin bones.
    Bone3D* getRootBone() const;

protected:
    friend struct CreateAccess;
    MeshSkin() = default;

    Vector<Bone3D*> _skinBones;
    std::vector<Mat4> _invBindPoses;
    Skeleton3D* _skeleton = nullptr;  // retained
    std::vector<Vec4> _matrixPalette;
};

NS_QL_END
