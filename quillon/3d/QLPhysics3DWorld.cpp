/*
 * Owns a Bullet dynamics world with the parts it is built from, and keeps references to the
 * objects and components put into it. A step copies node poses into the objects, runs the
 * simulation, copies the results back and then calls the contact listeners. Adding or removing an
 * object sets two dirty flags, so the scans for colliders and for listeners are not repeated on
 * each step. For debug drawing, Bullet sends its lines to _debugDrawer, which queues them with the
 * renderer.
 */
#include "quillon/3d/QLPhysics3DWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "quillon/3d/QLPhysics3DComponent.h"
#include "quillon/3d/QLPhysics3DDebugDrawer.h"
#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

Physics3DWorld* Physics3DWorld::create(const Vec3& gravity, bool debugDrawer) {
    return createAutoreleased<Physics3DWorld>([&](Physics3DWorld* world) { return world->init(gravity, debugDrawer); });
}

bool Physics3DWorld::init(const Vec3& gravity, bool debugDrawer) {
    _collisionConfiguration = new btDefaultCollisionConfiguration();
    _dispatcher = new btCollisionDispatcher(_collisionConfiguration);
    _broadphase = new btDbvtBroadphase();
    _solver = new btSequentialImpulseConstraintSolver();
    _ghostPairCallback = new btGhostPairCallback();
    // Bullet keeps plain pointers to these four parts and does not own them, so they are made
    // first and outlive the world.
    _engineWorld = new btDiscreteDynamicsWorld(_dispatcher, _broadphase, _solver, _collisionConfiguration);
    _engineWorld->setGravity(btVector3(gravity.x, gravity.y, gravity.z));
    if (debugDrawer) {
        _debugDrawer = new Physics3DDebugDrawer();
        _engineWorld->setDebugDrawer(_debugDrawer);
    }
    return true;
}

Physics3DWorld::~Physics3DWorld() {
    // Works on a copy of the list because removePhysics3DObject erases from _objects, which would
    // invalidate the loop's iterators.
    for (Physics3DWorldObject* object : std::vector<Physics3DWorldObject*>(_objects)) removePhysics3DObject(object);
    for (Physics3DComponent* component : _components) component->release();
    // The pair cache must not keep pointing at the callback, which is deleted before the
    // broadphase.
    if (_broadphase) _broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(nullptr);
    // The world goes before its parts because its destructor still uses the broadphase and the
    // dispatcher to clean up after remaining objects.
    delete _engineWorld;
    delete _ghostPairCallback;
    delete _solver;
    delete _broadphase;
    delete _dispatcher;
    delete _collisionConfiguration;
    delete _debugDrawer;
}

void Physics3DWorld::addPhysics3DObject(Physics3DWorldObject* physicsObj) {
    // Adding an object twice changes nothing, so one removal is enough to take it out again.
    if (!physicsObj || std::find(_objects.begin(), _objects.end(), physicsObj) != _objects.end()) return;
    physicsObj->retain();
    _objects.push_back(physicsObj);
    if (physicsObj->getObjType() == Physics3DWorldObject::PhysicsObjType::RIGID_BODY) {
        _engineWorld->addRigidBody(static_cast<Physics3DRigidBody*>(physicsObj)->getRigidBody());
    } else if (physicsObj->getObjType() == Physics3DWorldObject::PhysicsObjType::COLLIDER) {
        // Colliders go into the sensor group with a mask of everything but that group, so two
        // colliders do not pair with each other while a collider and an ordinary body do.
        _engineWorld->addCollisionObject(static_cast<Physics3DCollider*>(physicsObj)->getGhostObject(),
                                            btBroadphaseProxy::SensorTrigger,
                                            btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::SensorTrigger);
    }
    _contactDispatchDirty = true;
    _ghostCallbackDirty = true;
}

// Compares by pointer only, so null or an object that is not in this world is ignored.
void Physics3DWorld::removePhysics3DObject(Physics3DWorldObject* physicsObj) {
    auto it = std::find(_objects.begin(), _objects.end(), physicsObj);
    if (it == _objects.end()) return;
    if (physicsObj->getObjType() == Physics3DWorldObject::PhysicsObjType::RIGID_BODY) {
        // Bullet has to let go of the body first, since the release below may delete the wrapper
        // and the body with it.
        _engineWorld->removeRigidBody(static_cast<Physics3DRigidBody*>(physicsObj)->getRigidBody());
    } else if (physicsObj->getObjType() == Physics3DWorldObject::PhysicsObjType::COLLIDER) {
        _engineWorld->removeCollisionObject(static_cast<Physics3DCollider*>(physicsObj)->getGhostObject());
    }
    _objects.erase(it);
    physicsObj->release();
    _contactDispatchDirty = true;
    _ghostCallbackDirty = true;
}

void Physics3DWorld::addPhysics3DComponent(Physics3DComponent* component) {
    if (!component ||
        std::find(_components.begin(), _components.end(), component) != _components.end()) {
        return;
    }
    component->retain();
    _components.push_back(component);
    // Takes the object the component holds at this moment. One that is null or already in the
    // world is ignored there, so several components can name the same object.
    addPhysics3DObject(component->getPhysics3DObject());
}

void Physics3DWorld::updateGhostPairCallback() {
    if (!_ghostCallbackDirty) return;
    bool hasCollider = false;
    for (Physics3DWorldObject* object : _objects) {
        if (object->getObjType() == Physics3DWorldObject::PhysicsObjType::COLLIDER) {
            hasCollider = true;
            break;
        }
    }
    // Bullet fills a ghost object's own list of overlaps through this callback, which is of no use
    // in a world without colliders.
    _broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(hasCollider ? _ghostPairCallback : nullptr);
    _ghostCallbackDirty = false;
}

// Tells whether at least one object has a listener, so that step() can skip the walk over the
// manifolds. The answer is kept until _contactDispatchDirty is set again.
bool Physics3DWorld::needsContactDispatch() {
    if (_contactDispatchDirty) {
        _contactDispatchNeeded = false;
        for (Physics3DWorldObject* object : _objects) {
            if (object->needCollisionCallback()) {
                _contactDispatchNeeded = true;
                break;
            }
        }
        _contactDispatchDirty = false;
    }
    return _contactDispatchNeeded;
}

// Finds the wrapper by comparing Bullet pointers, in time linear in the number of objects. The
// type is tested before each cast because the two wrappers hold different Bullet classes.
Physics3DWorldObject* Physics3DWorld::findObject(const btCollisionObject* btObj) const {
    for (Physics3DWorldObject* object : _objects) {
        if (object->getObjType() == Physics3DWorldObject::PhysicsObjType::RIGID_BODY &&
            static_cast<Physics3DRigidBody*>(object)->getRigidBody() == btObj) {
            return object;
        }
        if (object->getObjType() == Physics3DWorldObject::PhysicsObjType::COLLIDER &&
            static_cast<Physics3DCollider*>(object)->getGhostObject() == btObj) {
            return object;
        }
    }
    return nullptr;
}

// Runs once per step() and not once per substep. Manifolds last for as long as two objects stay
// close, so a listener is called again on each step while the contact goes on, not only when it
// begins.
void Physics3DWorld::dispatchContacts() {
    const int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        // A manifold can exist for a pair that is near but has no contact points.
        if (points <= 0) continue;
        Physics3DWorldObject* objectA = findObject(manifold->getBody0());
        Physics3DWorldObject* objectB = findObject(manifold->getBody1());
        const bool listensA = objectA && objectA->needCollisionCallback();
        const bool listensB = objectB && objectB->needCollisionCallback();
        // Tested before the points are copied, so pairs without a listener cost no allocation.
        if (!listensA && !listensB) continue;
        Physics3DContactInfo info;
        // Either pointer is null when that side is not in _objects, so a listener has to check the
        // other object before using it.
        info.objectA = objectA;
        info.objectB = objectB;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = manifold->getContactPoint(j);
            auto v = [](const btVector3& b) { return Vec3(b.x(), b.y(), b.z()); };
            info.points.push_back({v(pt.m_localPointA), v(pt.getPositionWorldOnA()), v(pt.m_localPointB),
                                   v(pt.getPositionWorldOnB()), v(pt.m_normalWorldOnB)});
        }
        // When both sides listen, both get the same record: A and B are not swapped to put the
        // listener first.
        if (listensA) objectA->getCollisionCallback()(info);
        if (listensB) objectB->getCollisionCallback()(info);
    }
}

void Physics3DWorld::step(float dt) {
    if (!_engineWorld) return;
    updateGhostPairCallback();
    for (Physics3DComponent* component : _components) component->preSimulate();
    // Simulates in fixed steps of 1/60 s, at most 3 per call, and Bullet carries the remainder
    // over. A dt of 0.01 is 0.6 of a step, so nothing is simulated until a second such call makes
    // it 1.2. A dt of 0.125 is 7.5 steps: 3 are run, 4 are dropped and the half is kept, so the
    // simulation falls behind real time on long frames.
    _engineWorld->stepSimulation(dt, 3, 1.0f / 60.0f);
    for (Physics3DComponent* component : _components) component->postSimulate();
    // Comes after postSimulate, so listeners find the nodes already at their new poses.
    if (needsContactDispatch()) dispatchContacts();
}

bool Physics3DWorld::hasDebugDrawer() const { return _engineWorld && _engineWorld->getDebugDrawer() != nullptr; }

void Physics3DWorld::drawDebug(Renderer* renderer) {
    if (!_debugDrawer) return;
    // Without this the lines of earlier frames would pile up. debugDrawWorld then refills the
    // drawer through drawLine, and this has to be finished before the drawer is queued.
    _debugDrawer->clear();
    _engineWorld->debugDrawWorld();
    _debugDrawer->draw(renderer);
}

NS_QL_END
