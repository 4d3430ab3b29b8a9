#pragma once
// The part of space a camera sees, as six planes taken from its view-projection matrix, and the
// test whether an axis-aligned box lies wholly outside it. A true answer is certain; false
// means only that no single plane has the whole box in front of it.
#include "quillon/3d/QLAABB.h"
#include "quillon/3d/QLPlane.h"

NS_QL_BEGIN

class Camera;

class ViewFrustum {
public:
    ViewFrustum();
    ~ViewFrustum();

    // Marks the frustum initialised and rebuilds the planes from the camera. Always true.
    bool initWithCamera(const Camera* camera);

    // True when the whole box is in front of one of the tested planes (all six, or left, right,
    // bottom and top without near/far clipping); false while not initialised.
    bool isBoxOutside(const AABB& aabb) const;
    void setClipNearFar(bool clipNearFar) { _clipNearFar = clipNearFar; }
    bool isClipNearFar() const { return _clipNearFar; }

protected:
    // Planes 0 left, 1 right, 2 bottom, 3 top, 4 near, 5 far, each normal pointing out, from
    // the camera's view-projection (the only thing of the camera it reads).
    void buildPlanes(const Camera* camera);

    Plane _planes[6];
    bool _clipNearFar = true;
    bool _initialized = false;
};

NS_QL_END
