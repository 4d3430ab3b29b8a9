#pragma once
// quillon::Scene: the root of a running scene graph. It owns a default camera and renders its
// tree once per visible camera that joined it.
#include <vector>

#include "quillon/2d/QLNode.h"

NS_QL_BEGIN

class BaseLight;
class Camera;
class EventCustom;
class EventListenerCustom;
class NavMesh;
class Physics3DWorld;

class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithSize(const Size& size);

    Scene();
    ~Scene() override;

    bool init() override;
    bool initWithSize(const Size& size);
    std::string getDescription() const override;
    void removeAllChildren() override;

    // The cameras that joined, sorted by render order (stable) when the order changed.
    const std::vector<Camera*>& getCameras();
    Camera* getDefaultCamera() const { return _defaultCamera; }
    void setCameraOrderDirty() { _cameraOrderDirty = true; }
    std::vector<BaseLight*>& getLights() { return _lights; }

    // Draws the tree once per visible camera, each pass drawn by the renderer at once.
    virtual void render(Renderer* renderer);
    // Once a frame before rendering: steps the 3D physics world, then the navigation mesh, when set.
    void stepWorlds(float dt);

    // A 3D physics world and a navigation mesh the scene steps and can debug-draw (each retained);
    // the debug cameras are not retained.
    void setPhysics3DWorld(Physics3DWorld* world);
    Physics3DWorld* getPhysics3DWorld() const { return _physics3DWorld; }
    void setPhysics3DDebugCamera(Camera* camera) { _physics3dDebugCamera = camera; }
    void setNavMesh(NavMesh* navMesh);
    NavMesh* getNavMesh() const { return _navMesh; }
    void setNavMeshDebugCamera(Camera* camera) { _navMeshDebugCamera = camera; }

protected:
    friend class Camera;
    void onProjectionChanged(EventCustom* event);

    std::vector<Camera*> _cameras;  // not retained: the tree owns them
    std::vector<Camera*> _camerasInRender;  // render's copy, kept for its capacity
    Camera* _defaultCamera = nullptr;
    bool _cameraOrderDirty = true;
    EventListenerCustom* _event = nullptr;
    std::vector<BaseLight*> _lights;
    Physics3DWorld* _physics3DWorld = nullptr;
    Camera* _physics3dDebugCamera = nullptr;
    NavMesh* _navMesh = nullptr;
    Camera* _navMeshDebugCamera = nullptr;
};

NS_QL_END
