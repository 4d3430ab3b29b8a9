/*
 * Carries a pose from a node to its physics object before a step and back after it, for rigid
 * bodies and colliders. _physicsInNode serves the way in and its inverse _nodeInPhysics the way
 * out, so the two directions cancel: an unrotated root node at x = 10 with an offset of 2 puts the
 * object at 12, and 12 - 2 gives the node 10 again. The sync methods use the object and the owner
 * unchecked; preSimulate and postSimulate test both, along with the direction flag.
 */
#include "quillon/3d/QLPhysics3DComponent.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "quillon/2d/QLNode.h"
#include "quillon/3d/QLPhysics3DObject.h"
#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

namespace physics3d_component {
// Divides each of the first three columns by its length, which leaves the rotation, and does not
// touch the translation in m[12] to m[14]. A column (0, 2, 0) has f = 0.5 and becomes (0, 1, 0).
void removeScale(Mat4& m) {
    for (int column = 0; column < 3; ++column) {
        float* c = &m.m[column * 4];
        const float f = 1.0f / std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        c[0] *= f;
        c[1] *= f;
        c[2] *= f;
    }
}
}  // namespace physics3d_component

Physics3DComponent* Physics3DComponent::create(Physics3DWorldObject* physicsObj, const Vec3& translateInPhysics,
                                               const Quaternion& rotInPhysics) {
    return createAutoreleased<Physics3DComponent>([&](Physics3DComponent* component) {
        if (!component->init()) return false;
        component->setName("Physics3DComponent");
        component->setPhysics3DObject(physicsObj);
        component->setTransformInPhysics(translateInPhysics, rotInPhysics);
        return true;
    });
}

Physics3DComponent::~Physics3DComponent() { QL_SAFE_RELEASE(_physicsObject); }

void Physics3DComponent::setPhysics3DObject(Physics3DWorldObject* physicsObj) {
    // Retaining first means that setting the object already held cannot drop its last reference.
    QL_SAFE_RETAIN(physicsObj);
    QL_SAFE_RELEASE(_physicsObject);
    _physicsObject = physicsObj;
}

void Physics3DComponent::setTransformInPhysics(const Vec3& translateInPhysics, const Quaternion& rotInPhysics) {
    Mat4::createRotation(rotInPhysics, &_physicsInNode);
    _physicsInNode.m[12] = translateInPhysics.x;
    _physicsInNode.m[13] = translateInPhysics.y;
    _physicsInNode.m[14] = translateInPhysics.z;
    _nodeInPhysics = _physicsInNode.getInversed();
}

void Physics3DComponent::preSimulate() {
    if ((_syncFlags & NODE_TO_PHYSICS) && _physicsObject && getOwner()) syncNodeToPhysics();
}

void Physics3DComponent::postSimulate() {
    if ((_syncFlags & PHYSICS_TO_NODE) && _physicsObject && getOwner()) syncPhysicsToNode();
}

void Physics3DComponent::syncNodeToPhysics() {
    const Physics3DWorldObject::PhysicsObjType type = _physicsObject->getObjType();
    if (type != Physics3DWorldObject::PhysicsObjType::RIGID_BODY && type != Physics3DWorldObject::PhysicsObjType::COLLIDER) return;
    Mat4 mat = getOwner()->getNodeToWorldTransform();
    physics3d_component::removeScale(mat);
    mat = mat * _physicsInNode;
    if (type == Physics3DWorldObject::PhysicsObjType::RIGID_BODY) {
        btRigidBody* body = static_cast<Physics3DRigidBody*>(_physicsObject)->getRigidBody();
        btMotionState* motionState = body->getMotionState();
        motionState->setWorldTransform(convertMat4ToBtTransform(mat));
        // Handing the same motion state back makes Bullet read the new pose from it into the body
        // at once.
        body->setMotionState(motionState);
    } else {
        static_cast<Physics3DCollider*>(_physicsObject)->getGhostObject()->setWorldTransform(convertMat4ToBtTransform(mat));
    }
}

void Physics3DComponent::syncPhysicsToNode() {
    const Physics3DWorldObject::PhysicsObjType type = _physicsObject->getObjType();
    if (type != Physics3DWorldObject::PhysicsObjType::RIGID_BODY && type != Physics3DWorldObject::PhysicsObjType::COLLIDER) return;
    Node* owner = getOwner();
    Mat4 parentMat;
    if (owner->getParent()) parentMat = owner->getParent()->getNodeToWorldTransform();
    // The parent's inverse also undoes the parent's scale: under a parent scaled by 2, an object
    // at x = 10 gets a local x of 5.
    Mat4 mat = parentMat.getInversed() * _physicsObject->getWorldTransform();
    physics3d_component::removeScale(mat);
    mat = mat * _nodeInPhysics;
    Vec3 scale, translation;
    Quaternion rotation;
    mat.decompose(&scale, &rotation, &translation);
    // The decomposed scale is left unused, so the node keeps its own.
    owner->setPosition3D(translation);
    rotation.normalize();
    owner->setRotationQuat(rotation);
}

NS_QL_END
