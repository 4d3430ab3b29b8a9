/*
 * Builds the root of a scene graph around a camera it adds as its own child, and draws the whole
 * tree once for each visible camera. The camera list is sorted again only after its order was
 * marked dirty, and render works from a copy while each camera in turn is published through
 * Camera::setVisitingCamera. A physics world and a navigation mesh, when set, are retained here,
 * stepped by stepWorlds and drawn as debug overlays inside render. A projection change sets the
 * default camera up again.
 */
#include "quillon/2d/QLScene.h"

#include <algorithm>

#include "quillon/2d/QLCamera.h"
#include "quillon/3d/QLNavMesh.h"
#include "quillon/3d/QLPhysics3DWorld.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventCustom.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventListenerCustom.h"
#include "quillon/renderer/QLRenderer.h"

NS_QL_BEGIN

Scene::Scene() {
    // Scale and rotation turn about the centre, but the position places the lower left corner, so
    // a scene at (0, 0) covers the window from its corner.
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _defaultCamera = Camera::create();
    addChild(_defaultCamera);
    _event = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        Director::EVENT_PROJECTION_CHANGED, [this](EventCustom* event) { onProjectionChanged(event); });
    // Retained so that the pointer still holds in the destructor, even if the dispatcher has
    // dropped the listener by then.
    _event->retain();
    Camera::setVisitingCamera(nullptr);
}

Scene::~Scene() {
    // The listener's lambda captures this, so it has to leave the dispatcher before the scene is
    // gone.
    if (Director* director = Director::getInstanceIfExists()) {
        if (director->getEventDispatcher()) director->getEventDispatcher()->removeEventListener(_event);
    }
    QL_SAFE_RELEASE(_event);
    QL_SAFE_RELEASE(_physics3DWorld);
    QL_SAFE_RELEASE(_navMesh);
}

void Scene::setPhysics3DWorld(Physics3DWorld* world) {
    // Retain comes before release, so that setting the same world again cannot destroy it in
    // between.
    QL_SAFE_RETAIN(world);
    QL_SAFE_RELEASE(_physics3DWorld);
    _physics3DWorld = world;
}

void Scene::setNavMesh(NavMesh* navMesh) {
    QL_SAFE_RETAIN(navMesh);
    QL_SAFE_RELEASE(_navMesh);
    _navMesh = navMesh;
}

void Scene::stepWorlds(float dt) {
    if (_physics3DWorld) _physics3DWorld->step(dt);
    if (_navMesh) _navMesh->update(dt);
}

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

Scene* Scene::createWithSize(const Size& size) {
    return createAutoreleased<Scene>([&](Scene* scene) { return scene->initWithSize(size); });
}

bool Scene::init() { return initWithSize(Director::getInstance()->getWinSize()); }

bool Scene::initWithSize(const Size& size) {
    setContentSize(size);
    return true;
}

std::string Scene::getDescription() const {
    char text[48];
    snprintf(text, sizeof text, "<Scene | tag = %d>", _tag);
    return text;
}

void Scene::removeAllChildren() {
    // The extra reference keeps the camera alive while the tree drops its children; addChild then
    // makes the tree its owner again.
    if (_defaultCamera) _defaultCamera->retain();
    Node::removeAllChildren();
    if (_defaultCamera) {
        addChild(_defaultCamera);
        _defaultCamera->release();
    }
}

const std::vector<Camera*>& Scene::getCameras() {
    if (_cameraOrderDirty) {
        // Stable, so cameras of equal order keep their places: orders 1, 0, 1 become 0, 1, 1 with
        // the two 1s as they stood.
        std::stable_sort(_cameras.begin(), _cameras.end(),
                         [](const Camera* a, const Camera* b) { return a->getRenderOrder() < b->getRenderOrder(); });
        _cameraOrderDirty = false;
    }
    return _cameras;
}

void Scene::onProjectionChanged(EventCustom*) {
    if (_defaultCamera) _defaultCamera->initDefault();
}

void Scene::render(Renderer* renderer) {
    Director* director = Director::getInstance();
    const Mat4 transform = getNodeToParentTransform();
    // Copy: a pass may not change the list, but a camera leaving during a visit must not shift it.
    // The copy's storage is the scene's own, so a steady frame allocates nothing (a render
    // nested in this one takes it empty and makes its own).
    std::vector<Camera*> cameras;
    cameras.swap(_camerasInRender);
    const std::vector<Camera*>& all = getCameras();
    cameras.assign(all.begin(), all.end());
    for (Camera* camera : cameras) {
        if (!camera->isVisible()) continue;
        Camera::setVisitingCamera(camera);
        director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, camera->getViewProjectionMatrix());
        camera->apply();
        camera->clearBackground();
        visit(renderer, transform, 0);
        if (_navMesh && _navMeshDebugCamera == camera && renderer) _navMesh->debugDraw(renderer);
        // The queued commands are drawn while this camera's matrix is still on the stack, before
        // the next camera queues its own.
        if (renderer) renderer->render();
        director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    }
    if (_physics3DWorld && _physics3DWorld->hasDebugDrawer() && renderer) {
        // The debug camera, else the last visited camera that carries the default flag.
        const Camera* physicsCamera = _physics3dDebugCamera;
        for (auto it = cameras.rbegin(); !physicsCamera && it != cameras.rend(); ++it) {
            if ((*it)->isVisible() && (*it)->getCameraFlag() == CameraFlag::DEFAULT) physicsCamera = *it;
        }
        if (physicsCamera) {
            director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
            director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, physicsCamera->getViewProjectionMatrix());
            _physics3DWorld->drawDebug(renderer);
            renderer->render();
            director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        }
    }
    Camera::setVisitingCamera(nullptr);
    director->applyDefaultFrameBuffer();
    cameras.clear();
    // A nested render may have left its own storage in the member, so the larger of the two is
    // kept.
    if (cameras.capacity() > _camerasInRender.capacity()) _camerasInRender.swap(cameras);
}

NS_QL_END
