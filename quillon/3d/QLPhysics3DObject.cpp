/*
 * Wraps Bullet's rigid bodies and ghost objects in reference-counted classes and converts poses
 * between Mat4 and btTransform. Each wrapper owns its Bullet object and the shape, and stores
 * itself as the Bullet object's user pointer, without a reference. getWorldTransform reads the
 * pose from the Bullet object on every call, so nothing is cached here.
 */
#include "quillon/3d/QLPhysics3DObject.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

btTransform convertMat4ToBtTransform(const Mat4& mat) {
    btTransform transform;
    transform.setBasis(btMatrix3x3(mat.m[0], mat.m[4], mat.m[8], mat.m[1], mat.m[5], mat.m[9], mat.m[2], mat.m[6],
                                   mat.m[10]));
    transform.setOrigin(btVector3(mat.m[12], mat.m[13], mat.m[14]));
    return transform;
}

Mat4 convertBtTransformToMat4(const btTransform& transform) {
    Mat4 mat;
    const btMatrix3x3& basis = transform.getBasis();
    for (int row = 0; row < 3; ++row) {
        // Mat4 stores columns one after another, so row 0, column 1 of the basis goes to m[4]. The
        // elements not written here keep their values from the default constructor.
        for (int col = 0; col < 3; ++col) mat.m[col * 4 + row] = static_cast<float>(basis[row][col]);
    }
    mat.m[12] = static_cast<float>(transform.getOrigin().x());
    mat.m[13] = static_cast<float>(transform.getOrigin().y());
    mat.m[14] = static_cast<float>(transform.getOrigin().z());
    return mat;
}

Physics3DRigidBody* Physics3DRigidBody::create(float mass, btCollisionShape* shape, const Mat4& pose) {
    if (!shape) return nullptr;
    return createAutoreleased<Physics3DRigidBody>([&](Physics3DRigidBody* body) {
        body->_shape = shape;
        btVector3 inertia(0, 0, 0);
        // A static body, with mass 0, keeps zero inertia.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        body->_motionState = new btDefaultMotionState(convertMat4ToBtTransform(pose));
        // The body takes its starting pose from the motion state, which therefore has to be filled
        // first.
        body->_btRigidBody = new btRigidBody(mass, body->_motionState, shape, inertia);
        body->_btRigidBody->setUserPointer(body);
        return true;
    });
}

Physics3DRigidBody::~Physics3DRigidBody() {
    // The body points at the motion state and the shape, so it goes before them.
    delete _btRigidBody;
    delete _motionState;
    delete _shape;
}

Mat4 Physics3DRigidBody::getWorldTransform() const {
    return convertBtTransformToMat4(_btRigidBody->getWorldTransform());
}

Physics3DCollider* Physics3DCollider::create(btCollisionShape* shape, const Mat4& pose) {
    if (!shape) return nullptr;
    return createAutoreleased<Physics3DCollider>([&](Physics3DCollider* collider) {
        collider->_shape = shape;
        collider->_btGhostObject = new btPairCachingGhostObject();
        collider->_btGhostObject->setCollisionShape(shape);
        collider->_btGhostObject->setWorldTransform(convertMat4ToBtTransform(pose));
        // Contacts are still detected, but they push neither side. The call replaces the whole
        // flag set rather than adding to it.
        collider->_btGhostObject->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        collider->_btGhostObject->setUserPointer(collider);
        return true;
    });
}

Physics3DCollider::~Physics3DCollider() {
    delete _btGhostObject;
    delete _shape;
}

Mat4 Physics3DCollider::getWorldTransform() const {
    return convertBtTransformToMat4(_btGhostObject->getWorldTransform());
}

NS_QL_END
