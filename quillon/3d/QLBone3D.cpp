/*
 * Mixes the poses that animations push to a bone and chains the results into matrices relative to
 * the model. setBlendState collects one state per tag, updateLocalMatrix turns them into _local
 * and drops them, and the world matrix follows as the parent's world times _local. That last step
 * runs either on demand through the dirty flag or for a whole subtree at once in recomputeSubtree.
 */
#include "quillon/3d/QLBone3D.h"

#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

Bone3D* Bone3D::create(const std::string& id) {
    return createAutoreleased<Bone3D>([&](Bone3D* bone) {
        bone->_name = id;
        return true;
    });
}

Bone3D::~Bone3D() { removeAllChildren(); }

void Bone3D::addChild(Bone3D* bone) {
    if (bone && !_children.contains(bone)) _children.pushBack(bone);
}

void Bone3D::removeAllChildren() {
    for (Bone3D* child : _children) {
        // _parent is not retained, so a child that outlives this bone must not keep pointing at
        // it; one that already has another parent is left alone.
        if (child->_parent == this) child->_parent = nullptr;
    }
    _children.clear();
}

void Bone3D::resetToRestPose() {
    // Touches only the local matrix: world matrices need a dirty mark or a recompute to follow.
    _local = _restPose;
    for (Bone3D* child : _children) child->resetToRestPose();
}

void Bone3D::setWorldDirty(bool dirty) {
    // A child's world matrix contains its parent's, so the flag goes to the whole subtree.
    _worldDirty = dirty;
    for (Bone3D* child : _children) child->setWorldDirty(dirty);
}

const Mat4& Bone3D::getWorldMatrix() {
    if (_worldDirty) {
        updateLocalMatrix();
        _world = _parent ? _parent->getWorldMatrix() * _local : _local;
        _worldDirty = false;
    }
    return _world;
}

void Bone3D::updateWorldMatrix() {
    getWorldMatrix();
    for (Bone3D* child : _children) child->updateWorldMatrix();
}

void Bone3D::recomputeSubtree() {
    updateLocalMatrix();
    // Reads the parent's _world directly, without the dirty check of getWorldMatrix, so the walk
    // must go from parent to child.
    _world = _parent ? _parent->_world * _local : _local;
    _worldDirty = false;
    for (Bone3D* child : _children) child->recomputeSubtree();
}

std::vector<Bone3D::BlendState> Bone3D::getBlendStates() const {
    std::vector<BlendState> states;
    if (_blendCount > 0) states.push_back(_firstBlendState);
    states.insert(states.end(), _moreBlendStates.begin(), _moreBlendStates.end());
    return states;
}

void Bone3D::setBlendState(const float* trans, const float* rot, const float* scale, void* tag, float weight) {
    for (size_t i = 0; i < _blendCount; ++i) {
        BlendState& state = blendState(i);
        if (state.tag == tag) {
            if (trans) state.translation.set(trans);
            if (rot) state.rotation.set(rot);
            if (scale) state.scale.set(scale);
            state.weight = weight;
            return;
        }
    }
    BlendState state;
    if (trans) state.translation.set(trans);
    if (rot) state.rotation.set(rot);
    if (scale) state.scale.set(scale);
    state.weight = weight;
    state.tag = tag;
    // blendState(i) reads index 0 from _firstBlendState and the rest from the vector at i - 1, so
    // the states must be filled in this order.
    if (_blendCount == 0)
        _firstBlendState = state;
    else
        _moreBlendStates.push_back(state);
    ++_blendCount;
}

void Bone3D::updateLocalMatrix() {
    // With nothing pushed since the last update, the bone holds its current local matrix.
    if (_blendCount == 0) return;
    Vec3 translate(0, 0, 0), scale(0, 0, 0);
    Quaternion quat(0, 0, 0, 0);
    float total = 0;
    for (size_t i = 0; i < _blendCount; ++i) total += blendState(i).weight;
    if (total != 0.0f) {
        // A single state counts in full whatever its nonzero weight, since dividing by the total
        // would give 1.
        if (_blendCount == 1) {
            translate = _firstBlendState.translation;
            scale = _firstBlendState.scale;
            quat = _firstBlendState.rotation;
        } else {
            // Weights are scaled to sum to 1: 0.5 and 1.5 become 0.25 and 0.75, so x values of 2
            // and 6 blend to 5.
            const float invTotal = 1.0f / total;
            for (size_t i = 0; i < _blendCount; ++i) {
                const BlendState& state = blendState(i);
                float weight = state.weight * invTotal;
                translate.x += state.translation.x * weight;
                translate.y += state.translation.y * weight;
                translate.z += state.translation.z * weight;
                scale.x += state.scale.x * weight;
                scale.y += state.scale.y * weight;
                scale.z += state.scale.z * weight;
                // q and -q are one rotation: each state joins the running sum's hemisphere, so two
                // poses across a cross-fade blend the short way instead of cancelling out.
                const Quaternion& q = state.rotation;
                if (!quat.isZero() && q.x * quat.x + q.y * quat.y + q.z * quat.z + q.w * quat.w < 0) {
                    weight = -weight;
                }
                quat = Quaternion(q.x * weight + quat.x, q.y * weight + quat.y, q.z * weight + quat.z,
                                  q.w * weight + quat.w);
            }
            // A weighted sum of differing unit quaternions is shorter than 1, and a rotation needs
            // unit length.
            quat.normalize();
        }
    }
    // T x R x S written out: the products with the unit and zero entries left out, the same values
    Mat4 rotation;
    Mat4::createRotation(quat, &rotation);
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) _local.m[4 * c + r] = rotation.m[4 * c + r] * s[c];
        _local.m[4 * c + 3] = 0.0f;
    }
    _local.m[12] = translate.x;
    _local.m[13] = translate.y;
    _local.m[14] = translate.z;
    _local.m[15] = 1.0f;
    clearBlendState();
}

NS_QL_END
