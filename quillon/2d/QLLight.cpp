/*
 * Keeps each scene's light list in step with the lights running inside it, and turns direction
 * vectors into node rotations and back. A direction is not stored as such: the setters write it as
 * a 3D rotation, and the getters read it off the third column of a transform, so it follows later
 * turns of the node and, in world space, of its ancestors. The create functions only fill in a
 * light; it joins a list when it enters a scene.
 */
#include "quillon/2d/QLLight.h"

#include <algorithm>
#include <cmath>

#include "quillon/2d/QLScene.h"
#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

namespace {
// The rotation that turns the light's -Z axis towards the direction.
void rotationFromDirection(Node* node, const Vec3& dir) {
    // Length of the direction in the XZ plane, against which the pitch is measured. The vector
    // need not be normalised, as atan2 depends on ratios only.
    const float projLen = static_cast<float>(std::sqrt(static_cast<double>(dir.x * dir.x + dir.z * dir.z)));
    // Yaw in degrees: direction (-1, 0, 0) gives atan2(1, 0), so 90, and turning -Z by 90 about Y
    // gives -X.
    const float rotY = std::atan2(-dir.x, -dir.z) * 57.29578f;
    // Pitch in degrees: direction (0, -1, 0) has projLen 0 and gives -90, which turns -Z to -Y.
    const float rotX = -(std::atan2(-dir.y, projLen) * 57.29578f);
    node->setRotation3D(Vec3(rotX, rotY, 0.0f));
}

Vec3 worldDirection(const Node* node) {
    // Column three is where the local +Z axis lands, hence the minus signs. Scale in the chain
    // stays in the result, so its length need not be 1.
    const Mat4 mat = node->getNodeToWorldTransform();
    return Vec3(-mat.m[8], -mat.m[9], -mat.m[10]);
}
}  // namespace

void BaseLight::setIntensity(float intensity) {
    QLASSERT(intensity >= 0, "intensity should be non-negative");
    _intensity = intensity;
}

void BaseLight::onEnter() {
    if (Scene* scene = getScene()) {
        auto& lights = scene->getLights();
        // The search keeps a light from being listed twice.
        if (std::find(lights.begin(), lights.end(), this) == lights.end()) lights.push_back(this);
    }
    Node::onEnter();
}

void BaseLight::onExit() {
    // The parent link must still be there, as getScene() climbs through it; Node::unlinkChild()
    // clears it only after this call.
    if (Scene* scene = getScene()) {
        auto& lights = scene->getLights();
        auto it = std::find(lights.begin(), lights.end(), this);
        if (it != lights.end()) lights.erase(it);
    }
    Node::onExit();
}

DirectionLight* DirectionLight::create(const Vec3& direction, const Color3B& color) {
    return createAutoreleased<DirectionLight>([&](DirectionLight* light) {
        light->setDirection(direction);
        light->setColor(color);
        return true;
    });
}

void DirectionLight::setDirection(const Vec3& dir) { rotationFromDirection(this, dir); }

Vec3 DirectionLight::getDirection() const {
    const Mat4& mat = getNodeToParentTransform();
    return Vec3(-mat.m[8], -mat.m[9], -mat.m[10]);
}

Vec3 DirectionLight::getDirectionInWorld() const { return worldDirection(this); }

PointLight* PointLight::create(const Vec3& position, const Color3B& color, float range) {
    return createAutoreleased<PointLight>([&](PointLight* light) {
        light->setPosition3D(position);
        light->setColor(color);
        light->_range = range;
        return true;
    });
}

SpotLight* SpotLight::create(const Vec3& direction, const Vec3& position, const Color3B& color, float innerAngle,
                             float outerAngle, float range) {
    return createAutoreleased<SpotLight>([&](SpotLight* light) {
        light->setDirection(direction);
        light->setPosition3D(position);
        light->setColor(color);
        light->setInnerAngle(innerAngle);
        light->setOuterAngle(outerAngle);
        light->_range = range;
        return true;
    });
}

void SpotLight::setDirection(const Vec3& dir) { rotationFromDirection(this, dir); }

Vec3 SpotLight::getDirectionInWorld() const { return worldDirection(this); }

void SpotLight::setInnerAngle(float angle) {
    // In radians, as std::cos expects. Angle and cosine change together, so the cosine getter
    // needs no trigonometry.
    _innerAngle = angle;
    _cosInnerAngle = std::cos(angle);
}

void SpotLight::setOuterAngle(float angle) {
    _outerAngle = angle;
    _cosOuterAngle = std::cos(angle);
}

AmbientLight* AmbientLight::create(const Color3B& color) {
    return createAutoreleased<AmbientLight>([&](AmbientLight* light) {
        light->setColor(color);
        return true;
    });
}

NS_QL_END
