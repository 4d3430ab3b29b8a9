#pragma once
// The objects of the 3D physics world: quillon::Physics3DWorldObject (a rigid body or a collider,
// each wrapping its Bullet object) with an optional contact listener, and the contact records
// handed to listeners.
#include <functional>
#include <vector>

#include "quillon/base/QLRef.h"
#include "quillon/math/QLMat4.h"
#include "quillon/math/QLVec3.h"

class btCollisionShape;
class btPairCachingGhostObject;
class btRigidBody;
class btTransform;
struct btDefaultMotionState;

NS_QL_BEGIN

class Physics3DWorldObject;

struct Physics3DContactPoint {
    Vec3 localPointOnA;
    Vec3 worldPointOnA;
    Vec3 localPointOnB;
    Vec3 worldPointOnB;
    Vec3 worldNormalOnB;
};

struct Physics3DContactInfo {
    Physics3DWorldObject* objectA = nullptr;
    Physics3DWorldObject* objectB = nullptr;
    std::vector<Physics3DContactPoint> points;
};

// The Bullet transform of a pose: basis row i is elements i, i + 4, i + 8 (scale included), origin
// elements 12 to 14.
btTransform convertMat4ToBtTransform(const Mat4& mat);
Mat4 convertBtTransformToMat4(const btTransform& transform);

class Physics3DWorldObject : public Ref {
public:
    enum class PhysicsObjType { UNKNOWN = 0, RIGID_BODY = 1, COLLIDER = 2 };
    using CollisionCallbackFunc = std::function<void(const Physics3DContactInfo&)>;

    virtual PhysicsObjType getObjType() const = 0;
    // The current world pose (rotation and translation).
    virtual Mat4 getWorldTransform() const = 0;

    void setCollisionCallback(CollisionCallbackFunc func) { _collisionCallbackFunc = std::move(func); }
    const CollisionCallbackFunc& getCollisionCallback() const { return _collisionCallbackFunc; }
    bool needCollisionCallback() const { return static_cast<bool>(_collisionCallbackFunc); }

protected:
    CollisionCallbackFunc _collisionCallbackFunc;
};

class Physics3DRigidBody : public Physics3DWorldObject {
public:
    // A body of the shape (owned from here on) at the pose; mass 0 makes it static.
    static Physics3DRigidBody* create(float mass, btCollisionShape* shape, const Mat4& pose);
    ~Physics3DRigidBody() override;

    PhysicsObjType getObjType() const override { return PhysicsObjType::RIGID_BODY; }
    Mat4 getWorldTransform() const override;
    btRigidBody* getRigidBody() const { return _btRigidBody; }

protected:
    friend struct CreateAccess;
    Physics3DRigidBody() = default;
    btRigidBody* _btRigidBody = nullptr;
    btCollisionShape* _shape = nullptr;
    btDefaultMotionState* _motionState = nullptr;
};

class Physics3DCollider : public Physics3DWorldObject {
public:
    // A ghost object of the shape (owned from here on) at the pose: it reports overlaps only.
    static Physics3DCollider* create(btCollisionShape* shape, const Mat4& pose);
    ~Physics3DCollider() override;

    PhysicsObjType getObjType() const override { return PhysicsObjType::COLLIDER; }
    Mat4 getWorldTransform() const override;
    btPairCachingGhostObject* getGhostObject() const { return _btGhostObject; }

protected:
    friend struct CreateAccess;
    Physics3DCollider() = default;
    btPairCachingGhostObject* _btGhostObject = nullptr;
    btCollisionShape* _shape = nullptr;
};

NS_QL_END
