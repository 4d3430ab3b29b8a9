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
    _ghostCallback = new btGhostPairCallback();
    _btPhyiscsWorld = new btDiscreteDynamicsWorld(_dispatcher, _broadphase, _solver, _collisionConfiguration);
    _btPhyiscsWorld->setGravity(btVector3(gravity.x, gravity.y, gravity.z));
    if (debugDrawer) {
        _debugDrawer = new Physics3DDebugDrawer();
        _btPhyiscsWorld->setDebugDrawer(_debugDrawer);
    }
    return true;
}

Physics3DWorld::~Physics3DWorld() {
    for (Physics3DObject* object : std::vector<Physics3DObject*>(_objects)) removePhysics3DObject(object);
    for (Physics3DComponent* component : _physicsComponents) component->release();
    if (_broadphase) _broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(nullptr);
    delete _btPhyiscsWorld;
    delete _ghostCallback;
    delete _solver;
    delete _broadphase;
    delete _dispatcher;
    delete _collisionConfiguration;
    delete _debugDrawer;
}

void Physics3DWorld::addPhysics3DObject(Physics3DObject* physicsObj) {
    if (!physicsObj || std::find(_objects.begin(), _objects.end(), physicsObj) != _objects.end()) return;
    physicsObj->retain();
    _objects.push_back(physicsObj);
    if (physicsObj->getObjType() == Physics3DObject::PhysicsObjType::RIGID_BODY) {
        _btPhyiscsWorld->addRigidBody(static_cast<Physics3DRigidBody*>(physicsObj)->getRigidBody());
    } else if (physicsObj->getObjType() == Physics3DObject::PhysicsObjType::COLLIDER) {
        _btPhyiscsWorld->addCollisionObject(static_cast<Physics3DCollider*>(physicsObj)->getGhostObject(),
                                            btBroadphaseProxy::SensorTrigger,
                                            btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::SensorTrigger);
    }
    _collisionCheckingFlag = true;
    _needGhostPairCallbackChecking = true;
}

void Physics3DWorld::removePhysics3DObject(Physics3DObject* physicsObj) {
    auto it = std::find(_objects.begin(), _objects.end(), physicsObj);
    if (it == _objects.end()) return;
    if (physicsObj->getObjType() == Physics3DObject::PhysicsObjType::RIGID_BODY) {
        _btPhyiscsWorld->removeRigidBody(static_cast<Physics3DRigidBody*>(physicsObj)->getRigidBody());
    } else if (physicsObj->getObjType() == Physics3DObject::PhysicsObjType::COLLIDER) {
        _btPhyiscsWorld->removeCollisionObject(static_cast<Physics3DCollider*>(physicsObj)->getGhostObject());
    }
    _objects.erase(it);
    physicsObj->release();
    _collisionCheckingFlag = true;
    _needGhostPairCallbackChecking = true;
}

void Physics3DWorld::addPhysics3DComponent(Physics3DComponent* component) {
    if (!component ||
        std::find(_physicsComponents.begin(), _physicsComponents.end(), component) != _physicsComponents.end()) {
        return;
    }
    component->retain();
    _physicsComponents.push_back(component);
    addPhysics3DObject(component->getPhysics3DObject());
}

void Physics3DWorld::updateGhostPairCallback() {
    if (!_needGhostPairCallbackChecking) return;
    bool hasCollider = false;
    for (Physics3DObject* object : _objects) {
        if (object->getObjType() == Physics3DObject::PhysicsObjType::COLLIDER) {
            hasCollider = true;
            break;
        }
    }
    _broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(hasCollider ? _ghostCallback : nullptr);
    _needGhostPairCallbackChecking = false;
}

bool Physics3DWorld::needCollisionChecking() {
    if (_collisionCheckingFlag) {
        _needCollisionChecking = false;
        for (Physics3DObject* object : _objects) {
            if (object->needCollisionCallback()) {
                _needCollisionChecking = true;
                break;
            }
        }
        _collisionCheckingFlag = false;
    }
    return _needCollisionChecking;
}

Physics3DObject* Physics3DWorld::getPhysicsObject(const btCollisionObject* btObj) const {
    for (Physics3DObject* object : _objects) {
        if (object->getObjType() == Physics3DObject::PhysicsObjType::RIGID_BODY &&
            static_cast<Physics3DRigidBody*>(object)->getRigidBody() == btObj) {
            return object;
        }
        if (object->getObjType() == Physics3DObject::PhysicsObjType::COLLIDER &&
            static_cast<Physics3DCollider*>(object)->getGhostObject() == btObj) {
            return object;
        }
    }
    return nullptr;
}

void Physics3DWorld::collisionChecking() {
    const int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points <= 0) continue;
        Physics3DObject* objA = getPhysicsObject(manifold->getBody0());
        Physics3DObject* objB = getPhysicsObject(manifold->getBody1());
        const bool listensA = objA && objA->needCollisionCallback();
        const bool listensB = objB && objB->needCollisionCallback();
        if (!listensA && !listensB) continue;
        Physics3DContactInfo info;
        info.objA = objA;
        info.objB = objB;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = manifold->getContactPoint(j);
            auto v = [](const btVector3& b) { return Vec3(b.x(), b.y(), b.z()); };
            info.points.push_back({v(pt.m_localPointA), v(pt.getPositionWorldOnA()), v(pt.m_localPointB),
                                   v(pt.getPositionWorldOnB()), v(pt.m_normalWorldOnB)});
        }
        if (listensA) objA->getCollisionCallback()(info);
        if (listensB) objB->getCollisionCallback()(info);
    }
}

void Physics3DWorld::step(float dt) {
    if (!_btPhyiscsWorld) return;
    updateGhostPairCallback();
    for (Physics3DComponent* component : _physicsComponents) component->preSimulate();
    _btPhyiscsWorld->stepSimulation(dt, 3, 1.0f / 60.0f);
    for (Physics3DComponent* component : _physicsComponents) component->postSimulate();
    if (needCollisionChecking()) collisionChecking();
}

bool Physics3DWorld::hasDebugDrawer() const { return _btPhyiscsWorld && _btPhyiscsWorld->getDebugDrawer() != nullptr; }

void Physics3DWorld::drawDebug(Renderer* renderer) {
    if (!_debugDrawer) return;
    _debugDrawer->clear();
    _btPhyiscsWorld->debugDrawWorld();
    _debugDrawer->draw(renderer);
}

NS_QL_END
