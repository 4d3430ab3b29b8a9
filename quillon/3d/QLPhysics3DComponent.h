#pragma once
// quillon::Physics3DComponent: ties one physics object to the node that owns the component and
// keeps their poses in step around each physics step: before it the node's pose can be pushed
// into the object, after it the object's pose pulled back into the node (scale never crosses).
#include "quillon/2d/QLComponent.h"
#include "quillon/math/QLMat4.h"
#include "quillon/math/QLQuaternion.h"

NS_QL_BEGIN

class Physics3DWorldObject;

class Physics3DComponent : public Component {
public:
    enum PhysicsSyncFlag { NONE = 0, NODE_TO_PHYSICS = 1, PHYSICS_TO_NODE = 2, NODE_AND_NODE = 3 };

    static Physics3DComponent* create(Physics3DWorldObject* physicsObj, const Vec3& translateInPhysics = Vec3(),
                                      const Quaternion& rotInPhysics = Quaternion());
    ~Physics3DComponent() override;

    void setPhysics3DObject(Physics3DWorldObject* physicsObj);
    Physics3DWorldObject* getPhysics3DObject() const { return _physicsObject; }
    // Where the object sits in the node's frame (rotation and translation only); keeps the two
    // matrices each other's inverse.
    void setTransformInPhysics(const Vec3& translateInPhysics, const Quaternion& rotInPhysics);
    void setSyncFlag(unsigned int syncFlag) { _syncFlags = syncFlag; }
    unsigned int getSyncFlag() const { return _syncFlags; }

    void preSimulate();
    void postSimulate();
    void syncNodeToPhysics();
    void syncPhysicsToNode();

protected:
    friend struct CreateAccess;
    Physics3DComponent() = default;

    Mat4 _nodeInPhysics;  // the node's pose in the object's frame
    Mat4 _physicsInNode;  // the object's pose in the node's unscaled frame
    Physics3DWorldObject* _physicsObject = nullptr;  // retained
    unsigned int _syncFlags = NODE_AND_NODE;
};

NS_QL_END
