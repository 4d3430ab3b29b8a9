/*
 * Builds a skin from bone names and turns the bones' current poses into shader rows. The skin
 * bones and the inverse bind poses are parallel lists in the order of the names given, so one
 * index serves both and also places the bone's rows in the palette. The palette is a snapshot: it
 * follows the bones only when it is computed again.
 */
#include "quillon/3d/QLMeshSkin.h"

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

MeshSkin* MeshSkin::create(Skeleton3D* skeleton, const std::vector<std::string>& boneNames,
                           const std::vector<Mat4>& invBindPose) {
    if (!skeleton) return nullptr;
    if (boneNames.size() != invBindPose.size()) {
        log("warning: skin refused: bone names' num should equals to invBindPose's num");
        return nullptr;
    }
    if (boneNames.size() > static_cast<size_t>(MAX_SKIN_BONES)) {
        log("warning: skin refused: %d bones, the skinned shaders take %d", static_cast<int>(boneNames.size()),
            MAX_SKIN_BONES);
        return nullptr;
    }
    return createAutoreleased<MeshSkin>([&](MeshSkin* skin) {
        skin->_skeleton = skeleton;
        skeleton->retain();
        for (const std::string& name : boneNames) {
            Bone3D* bone = skeleton->getBoneByName(name);
            if (!bone) {
                log("warning: skin refused: bone '%s' is not in the skeleton", name.c_str());
                // One unknown name fails the whole skin, since leaving that bone out would move
                // every later bone down an index.
                return false;
            }
            skin->addBone(bone);
        }
        skin->_invBindPoses = invBindPose;
        return true;
    });
}

MeshSkin::~MeshSkin() {
    _skinBones.clear();
    QL_SAFE_RELEASE(_skeleton);
}

const Mat4& MeshSkin::getInvBindPose(const Bone3D* bone) const {
    for (ssize_t i = 0; i < _skinBones.size(); ++i) {
        if (_skinBones.at(i) == bone) return _invBindPoses.at(static_cast<size_t>(i));
    }
    return Mat4::IDENTITY;
}

Vec4* MeshSkin::updateMatrixPalette() {
    _matrixPalette.resize(static_cast<size_t>(getMatrixPaletteSize()));
    for (ssize_t i = 0; i < _skinBones.size(); ++i) {
        // The inverse bind pose applies first, taking a vertex from bind space into bone space;
        // the bone's world matrix then places it.
        const Mat4 m = _skinBones.at(i)->getWorldMatrix() * _invBindPoses[static_cast<size_t>(i)];
        // Bone 2 fills rows 6, 7 and 8.
        Vec4* rows = &_matrixPalette[static_cast<size_t>(i) * PALETTE_ROWS];
        rows[0].set(m.m[0], m.m[4], m.m[8], m.m[12]);
        rows[1].set(m.m[1], m.m[5], m.m[9], m.m[13]);
        rows[2].set(m.m[2], m.m[6], m.m[10], m.m[14]);
    }
    return _matrixPalette.data();
}

Bone3D* MeshSkin::getRootBone() const {
    if (_skinBones.empty()) return nullptr;
    Bone3D* root = _skinBones.at(0);
    while (root->getParent() && _skinBones.contains(root->getParent())) root = root->getParent();
    return root;
}

NS_QL_END
