#pragma once
// quillon::Camera: a node that gives a scene a projection and a point of view. While a scene
// renders, each visible camera in turn becomes the visiting camera.
#include <cstdint>

#include "quillon/2d/QLNode.h"
#include "quillon/platform/QLViewFrustum.h"
#include "quillon/renderer/QLFrameBuffer.h"

NS_QL_BEGIN

class CameraBackgroundBrush;
class Scene;

enum class CameraFlag {
    DEFAULT = 1,
    USER1 = 1 << 1,
    USER2 = 1 << 2,
    USER3 = 1 << 3,
    USER4 = 1 << 4,
};

class Camera : public Node {
public:
    enum class Type { PERSPECTIVE = 1, ORTHOGRAPHIC = 2 };

    // A camera set up from the window size and the Director's projection, depth 0.
    static Camera* create();
    static Camera* createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    static Camera* createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);
    static const Camera* getVisitingCamera() { return s_visitingCamera; }
    // Each call starts a new visit (its serial changes), even for the same camera: what a visit
    // derived from the camera (the renderer's culling view) is taken again.
    static void setVisitingCamera(const Camera* camera) {
        s_visitingCamera = camera;
        ++s_visitSerial;
    }
    static uint32_t getVisitSerial() { return s_visitSerial; }
    static Camera* getDefaultCamera();
    static const experimental::Viewport& getDefaultViewport() { return s_defaultViewport; }
    static void setDefaultViewport(const experimental::Viewport& vp) { s_defaultViewport = vp; }

    Camera();
    ~Camera() override;

    bool initDefault();
    bool initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    bool initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);

    Type getType() const { return _type; }
    CameraFlag getCameraFlag() const { return static_cast<CameraFlag>(_cameraFlag); }
    void setCameraFlag(CameraFlag flag) { _cameraFlag = static_cast<unsigned short>(flag); }

    virtual void lookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));
    const Mat4& getProjectionMatrix() const { return _projection; }
    const Mat4& getViewMatrix() const;
    const Mat4& getViewProjectionMatrix() const;
    void setAdditionalProjection(const Mat4& mat);

    // World point to GL window points (origin bottom left). Contract: clip w is not 0.
    Vec2 projectGL(const Vec3& src) const;
    Vec3 unprojectGL(const Vec3& src) const;
    void unprojectGL(const Size& size, const Vec3* src, Vec3* dst) const;
    float getDepthInView(const Mat4& transform) const;
    // False only when the box lies wholly outside one of the six planes of what the camera sees
    // (the planes are rebuilt when the camera moved or its projection changed).
    bool isVisibleInFrustum(const AABB* aabb) const;

    void setDepth(int8_t depth);
    int8_t getDepth() const { return _depth; }
    int getRenderOrder() const { return 127 * 256 + _depth; }
    float getFarPlane() const { return _farPlane; }
    float getNearPlane() const { return _nearPlane; }

    void setScene(Scene* scene);
    bool isViewProjectionUpdated() const { return _viewProjectionUpdated; }

    void setBackgroundBrush(CameraBackgroundBrush* brush);
    CameraBackgroundBrush* getBackgroundBrush() const { return _clearBrush; }
    void clearBackground();
    // Binds the default frame buffer and sets the viewport from the default viewport.
    void apply();

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    Scene* _scene = nullptr;
    Mat4 _projection;
    mutable Mat4 _view;
    mutable Mat4 _viewInv;
    mutable Mat4 _viewProjection;
    float _fieldOfView = 0, _zoom[2] = {0, 0}, _aspectRatio = 0, _nearPlane = 0, _farPlane = 0;
    mutable bool _viewProjectionDirty = true;
    bool _viewProjectionUpdated = false;
    unsigned short _cameraFlag = 1;
    mutable ViewFrustum _frustum;
    mutable bool _frustumDirty = true;
    int8_t _depth = -1;
    Type _type = Type::PERSPECTIVE;
    CameraBackgroundBrush* _clearBrush = nullptr;

    static const Camera* s_visitingCamera;
    static uint32_t s_visitSerial;
    static experimental::Viewport s_defaultViewport;
};

NS_QL_END
