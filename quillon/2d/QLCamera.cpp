/*
 * Derives view and projection matrices for a camera node, then uses them to convert points between
 * world and window and to cull boxes. The init methods set the projection, while the view is the
 * inverse of the node's world transform, refreshed on demand by getViewMatrix. Two dirty flags
 * delay rebuilding the combined matrix and the frustum planes until they are asked for. Entering
 * and leaving a scene adds the camera to that scene's list and takes it out again.
 */
#include "quillon/2d/QLCamera.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "quillon/2d/QLCameraBackgroundBrush.h"
#include "quillon/2d/QLScene.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"

NS_QL_BEGIN

const Camera* Camera::s_visitingCamera = nullptr;
uint32_t Camera::s_visitSerial = 0;
experimental::Viewport Camera::s_defaultViewport;

Camera::Camera() {
    _clearBrush = CameraBackgroundBrush::createDepthBrush(1.0f);
    // This reference is the one that the destructor or setBackgroundBrush gives up.
    QL_SAFE_RETAIN(_clearBrush);
}

Camera::~Camera() { QL_SAFE_RELEASE_NULL(_clearBrush); }

Camera* Camera::create() {
    return createAutoreleased<Camera>([&](Camera* camera) {
        camera->initDefault();
        // A new camera's depth is -1; the perspective and orthographic factories leave it there.
        camera->setDepth(0);
        return true;
    });
}

Camera* Camera::createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    return createAutoreleased<Camera>([&](Camera* camera) {
        camera->initPerspective(fieldOfView, aspectRatio, nearPlane, farPlane);
        return true;
    });
}

Camera* Camera::createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    return createAutoreleased<Camera>([&](Camera* camera) {
        camera->initOrthographic(zoomX, zoomY, nearPlane, farPlane);
        return true;
    });
}

Camera* Camera::getDefaultCamera() {
    Director* director = Director::getInstanceIfExists();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    return scene ? scene->getDefaultCamera() : nullptr;
}

bool Camera::initDefault() {
    Director* director = Director::getInstance();
    const Size size = director->getWinSize();
    switch (director->getProjection()) {
        case Director::Projection::_2D:
            // The view spans 0 to the window size on both axes, so with the camera at the origin,
            // world x and y match window points.
            initOrthographic(size.width, size.height, -1024, 1024);
            setPosition3D(Vec3(0.0f, 0.0f, 0.0f));
            setRotation3D(Vec3(0.f, 0.f, 0.f));
            break;
        case Director::Projection::_3D: {
            const float zeye = director->getEyeDistance();
            // The far plane lies half a window height beyond z = 0: with an eye distance of 500
            // and a height of 600 it is at 800.
            initPerspective(60, size.width / size.height, 10, zeye + size.height / 2.0f);
            const Vec3 eye(size.width / 2, size.height / 2.0f, zeye), center(size.width / 2, size.height / 2, 0.0f),
                up(0.0f, 1.0f, 0.0f);
            // The position must be set before lookAt, which computes its direction from it.
            setPosition3D(eye);
            lookAt(center, up);
            break;
        }
        default:
            log("unrecognized projection");
            break;
    }
    return true;
}

bool Camera::initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    _fieldOfView = fieldOfView;
    _aspectRatio = aspectRatio;
    _nearPlane = nearPlane;
    _farPlane = farPlane;
    Mat4::createPerspective(_fieldOfView, _aspectRatio, _nearPlane, _farPlane, &_projection);
    // getViewMatrix notices only movement, so a new projection has to raise both flags itself.
    _viewProjectionDirty = true;
    _frustumDirty = true;
    _type = Type::PERSPECTIVE;
    return true;
}

bool Camera::initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    _zoom[0] = zoomX;
    _zoom[1] = zoomY;
    _nearPlane = nearPlane;
    _farPlane = farPlane;
    // The zooms are the width and height of the visible area, with the camera's own origin at the
    // bottom left. Halving both makes things appear twice as large.
    Mat4::createOrthographicOffCenter(0, _zoom[0], 0, _zoom[1], _nearPlane, _farPlane, &_projection);
    _viewProjectionDirty = true;
    _frustumDirty = true;
    _type = Type::ORTHOGRAPHIC;
    return true;
}

void Camera::lookAt(const Vec3& lookAtPos, const Vec3& up) {
    Vec3 upv = up;
    upv.normalize();
    // The z axis points from the target back to the camera, because a camera looks along its
    // negative z. The position must differ from the target, and up must not be parallel to the
    // line between them, or a cross product becomes zero. From (0, 0, 10) towards the origin with
    // up (0, 1, 0), the axes come out as x, y and z unchanged, which is no rotation.
    Vec3 zaxis = getPosition3D() - lookAtPos;
    zaxis.normalize();
    Vec3 xaxis;
    Vec3::cross(upv, zaxis, &xaxis);
    xaxis.normalize();
    Vec3 yaxis;
    Vec3::cross(zaxis, xaxis, &yaxis);
    yaxis.normalize();
    Mat4 rotation;
    // The axes fill the first three columns of the matrix, which is stored column by column.
    rotation.m[0] = xaxis.x;
    rotation.m[1] = xaxis.y;
    rotation.m[2] = xaxis.z;
    rotation.m[3] = 0;
    rotation.m[4] = yaxis.x;
    rotation.m[5] = yaxis.y;
    rotation.m[6] = yaxis.z;
    rotation.m[7] = 0;
    rotation.m[8] = zaxis.x;
    rotation.m[9] = zaxis.y;
    rotation.m[10] = zaxis.z;
    rotation.m[11] = 0;
    Quaternion quaternion;
    Quaternion::createFromRotationMatrix(rotation, &quaternion);
    quaternion.normalize();
    setRotationQuat(quaternion);
}

const Mat4& Camera::getViewMatrix() const {
    Mat4 viewInv(getNodeToWorldTransform());
    // Comparing with the transform last used catches a move of the camera or of a parent without
    // any notification, and the inverse is computed only after such a change.
    if (std::memcmp(viewInv.m, _viewInv.m, sizeof(viewInv.m)) != 0) {
        _viewProjectionDirty = true;
        _frustumDirty = true;
        _viewInv = viewInv;
        _view = viewInv.getInversed();
    }
    return _view;
}

const Mat4& Camera::getViewProjectionMatrix() const {
    // This goes first because it may raise the dirty flag tested next.
    getViewMatrix();
    if (_viewProjectionDirty) {
        _viewProjectionDirty = false;
        Mat4::multiply(_projection, _view, &_viewProjection);
    }
    return _viewProjection;
}

void Camera::setAdditionalProjection(const Mat4& mat) {
    _projection = mat * _projection;
    getViewProjectionMatrix();
}

Vec2 Camera::projectGL(const Vec3& src) const {
    const Size& viewport = Director::getInstance()->getWinSize();
    Vec4 clipPos;
    getViewProjectionMatrix().transformVector(Vec4(src.x, src.y, src.z, 1.0f), &clipPos);
    QLASSERT(clipPos.w != 0.0f, "clipPos.w can't be 0.0f!");
    if (clipPos.w == 0.0f) return Vec2::ZERO;
    // Dividing by w gives -1 to 1 across the view, which is then stretched to the window: 0 at a
    // width of 800 becomes 400.
    const float ndcX = clipPos.x / clipPos.w;
    const float ndcY = clipPos.y / clipPos.w;
    return Vec2((ndcX + 1.0f) * 0.5f * viewport.width, (ndcY + 1.0f) * 0.5f * viewport.height);
}

Vec3 Camera::unprojectGL(const Vec3& src) const {
    Vec3 dst;
    unprojectGL(Director::getInstance()->getWinSize(), &src, &dst);
    return dst;
}

void Camera::unprojectGL(const Size& viewport, const Vec3* src, Vec3* dst) const {
    QLASSERT(src && dst, "vec3 can not be null");
    if (!src || !dst) return;
    // Reverses the mapping of projectGL: x = 600 at a width of 800 becomes 0.5. A source z of 0
    // stands for the near plane and 1 for the far plane.
    Vec4 screen(src->x / viewport.width * 2.0f - 1.0f, src->y / viewport.height * 2.0f - 1.0f, src->z * 2.0f - 1.0f,
                1.0f);
    getViewProjectionMatrix().getInversed().transformVector(&screen);
    // When w is 0 the point is passed on undivided.
    if (screen.w != 0.0f) {
        screen.x /= screen.w;
        screen.y /= screen.w;
        screen.z /= screen.w;
    }
    dst->set(screen.x, screen.y, screen.z);
}

float Camera::getDepthInView(const Mat4& transform) const {
    Mat4 camWorldMat = getNodeToWorldTransform();
    const Mat4& viewMat = camWorldMat.getInversed();
    // Only the view-space z of the transform's translation is computed. It is negated so that
    // points in front count as positive: 10 units ahead gives 10.
    return -(viewMat.m[2] * transform.m[12] + viewMat.m[6] * transform.m[13] + viewMat.m[10] * transform.m[14] +
             viewMat.m[14]);
}

bool Camera::isVisibleInFrustum(const AABB* aabb) const {
    if (aabb == nullptr) return false;
    // Reading the view-projection notices a move since the last query and marks the planes dirty.
    getViewProjectionMatrix();
    if (_frustumDirty) {
        _frustum.initWithCamera(this);
        _frustumDirty = false;
    }
    return !_frustum.isBoxOutside(*aabb);
}

void Camera::setDepth(int8_t depth) {
    if (_depth == depth) return;
    _depth = depth;
    // A camera without a scene needs no mark here, since setScene marks the order when it adds the
    // camera.
    if (_scene) _scene->setCameraOrderDirty();
}

void Camera::setScene(Scene* scene) {
    if (_scene == scene) return;
    if (_scene) {
        // The camera leaves the old list before joining another, so it is not listed by both
        // scenes. Removal keeps the others in order, so the old scene needs no new sort.
        auto& cameras = _scene->_cameras;
        auto it = std::find(cameras.begin(), cameras.end(), this);
        if (it != cameras.end()) cameras.erase(it);
        _scene = nullptr;
    }
    if (scene) {
        _scene = scene;
        auto& cameras = _scene->_cameras;
        if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) {
            cameras.push_back(this);
            _scene->setCameraOrderDirty();
        }
    }
}

void Camera::setBackgroundBrush(CameraBackgroundBrush* brush) {
    // Retaining first allows the current brush to be passed again. Null is accepted and makes
    // clearBackground do nothing.
    QL_SAFE_RETAIN(brush);
    QL_SAFE_RELEASE(_clearBrush);
    _clearBrush = brush;
}

void Camera::clearBackground() {
    if (_clearBrush) _clearBrush->drawBackground(this);
}

void Camera::apply() {
    Director* director = Director::getInstance();
    director->applyDefaultFrameBuffer();
    // The viewport is sent to GL only while there is a context to receive it.
    if (director->hasGLContext()) {
        glViewport(static_cast<GLint>(s_defaultViewport._left), static_cast<GLint>(s_defaultViewport._bottom),
                   static_cast<GLsizei>(s_defaultViewport._width), static_cast<GLsizei>(s_defaultViewport._height));
    }
}

void Camera::onEnter() {
    // A scene assigned earlier through setScene is kept, not replaced by the one found in the
    // tree.
    if (_scene == nullptr) {
        if (Scene* scene = getScene()) setScene(scene);
    }
    Node::onEnter();
}

void Camera::onExit() {
    // Taking the camera off the list here keeps the scene from holding a pointer to a camera that
    // has left it.
    setScene(nullptr);
    Node::onExit();
}

void Camera::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Copied before the base visit, so it records the flag as it stood when this visit began.
    _viewProjectionUpdated = _transformUpdated;
    Node::visit(renderer, parentTransform, parentFlags);
}

NS_QL_END
