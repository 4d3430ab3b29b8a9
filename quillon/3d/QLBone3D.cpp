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
        if (child->_parent == this) child->_parent = nullptr;
    }
    _children.clear();
}

void Bone3D::resetToRestPose() {
    _local = _restPose;
    for (Bone3D* child : _children) child->resetToRestPose();
}

void Bone3D::setWorldDirty(bool dirty) {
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

void Bone3D::setBlendState(const float* trans, const float* rot, const float* scale, void* tag, float weight) {
    for (BlendState& state : _blendStates) {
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
    _blendStates.push_back(state);
}

void Bone3D::updateLocalMatrix() {
    if (_blendStates.empty()) return;
    Vec3 translate(0, 0, 0), scale(0, 0, 0);
    Quaternion quat(0, 0, 0, 0);
    float total = 0;
    for (const BlendState& state : _blendStates) total += state.weight;
    if (total != 0.0f) {
        if (_blendStates.size() == 1) {
            translate = _blendStates[0].translation;
            scale = _blendStates[0].scale;
            quat = _blendStates[0].rotation;
        } else {
            const float invTotal = 1.0f / total;
            for (const BlendState& state : _blendStates) {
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
            quat.normalize();
        }
    }
    Mat4::createTranslation(translate, &_local);
    _local.rotate(quat);
    _local.scale(scale);
    _blendStates.clear();
}

NS_QL_END
