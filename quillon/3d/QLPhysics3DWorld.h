#pragma once
// quillon::Physics3DWorld: a Bullet dynamics world that a scene steps once a frame. Around each
// step its node components copy poses in and out; after it, contacts go to the objects'
// listeners. quillon::Physics3DDebugDrawer draws Bullet's debug lines through one command.
#include <vector>

#include "quillon/3d/QLPhysics3DObject.h"
#include "quillon/renderer/QLCustomCommand.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btGhostPairCallback;
class btSequentialImpulseConstraintSolver;

NS_QL_BEGIN

class GLProgram;
class Physics3DComponent;
class Physics3DDebugDrawer;
class Renderer;

class Physics3DWorld : public Ref {
public:
    // A world with gravity (0, -9.8, 0); with a debug drawer when asked.
    static Physics3DWorld* create(const Vec3& gravity = Vec3(0, -9.8f, 0), bool debugDrawer = false);
    ~Physics3DWorld() override;

    // Objects and components are retained while in the world.
    void addPhysics3DObject(Physics3DWorldObject* physicsObj);
    void removePhysics3DObject(Physics3DWorldObject* physicsObj);
    void addPhysics3DComponent(Physics3DComponent* component);
    const std::vector<Physics3DWorldObject*>& getPhysicsObjects() const { return _objects; }

    // Components push node poses, Bullet steps (at most 3 sub-steps of 1/60 s), components pull
    // the poses back, and contacts reach the listeners.
    void step(float dt);
    bool hasDebugDrawer() const;
    void drawDebug(Renderer* renderer);
    // Listeners changed: the next step looks again whether any contact must be dispatched.
    void setContactDispatchDirty() { _contactDispatchDirty = true; }

    btDiscreteDynamicsWorld* getBtWorld() const { return _engineWorld; }

protected:
    friend struct CreateAccess;
    Physics3DWorld() = default;
    bool init(const Vec3& gravity, bool debugDrawer);
    void updateGhostPairCallback();
    bool needsContactDispatch();
    void dispatchContacts();
    Physics3DWorldObject* findObject(const btCollisionObject* btObj) const;

    std::vector<Physics3DWorldObject*> _objects;
    std::vector<Physics3DComponent*> _components;
    bool _contactDispatchNeeded = false;
    bool _contactDispatchDirty = true;
    bool _ghostCallbackDirty = true;
    btDiscreteDynamicsWorld* _engineWorld = nullptr;
    btDefaultCollisionConfiguration* _collisionConfiguration = nullptr;
    btCollisionDispatcher* _dispatcher = nullptr;
    btBroadphaseInterface* _broadphase = nullptr;
    btSequentialImpulseConstraintSolver* _solver = nullptr;
    btGhostPairCallback* _ghostPairCallback = nullptr;
    Physics3DDebugDrawer* _debugDrawer = nullptr;
};

NS_QL_END
