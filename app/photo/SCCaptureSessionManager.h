#pragma once
// Everything of the camera that talks to the capture and motion services: the session with its
// preview layer, the camera input (front or back), the still output, flash, zoom, tap-to-focus
// and exposure, and the making of the picture: a centred square twice the screen width on a
// side, turned upright from one accelerometer reading taken at the shutter press.
// Configuration, flash, switching and zoom on the main thread; focus on the "session queue";
// the picture's block on a background queue.
#include <functional>
#include <memory>

#include "phone/foundation/DispatchQueue.h"
#include "phone/foundation/Error.h"
#include "phone/graphics/Image.h"
#include "phone/media/CaptureSession.h"
#include "phone/sensors/MotionManager.h"
#include "phone/ui/Button.h"
#include "phone/ui/GestureRecognizer.h"
#include "phone/ui/View.h"

class SCCaptureSessionManagerDelegate {
public:
    virtual ~SCCaptureSessionManagerDelegate() = default;
    virtual void didCapturePhoto(const phone::ImagePtr& image) { (void)image; }
    virtual void didCapturePhotoWithError(const phone::Error& error) { (void)error; }
};

class SCCaptureSessionManager {
public:
    SCCaptureSessionManager();
    ~SCCaptureSessionManager();

    bool isBackCamera = false;
    double scaleNum = 1.0;
    double preScaleNum = 1.0;
    std::weak_ptr<SCCaptureSessionManagerDelegate> delegate;  // not retained

    void configureWithParentLayer(phone::View& parent, const phone::Rect& previewRect);
    void addVideoInputFrontCamera(bool front);
    void switchCamera(bool front);
    // `block` gets the finished square (on a background queue); a failed capture goes to the delegate.
    void takePicture(std::function<void(phone::ImagePtr)> block);
    void switchFlashMode(phone::Button* button);
    void focusInPoint(phone::Point devicePoint);
    void focusWithMode(phone::CaptureFocusMode focus, phone::CaptureExposureMode exposure, phone::Point point,
                       bool monitorSubjectAreaChange);
    phone::Point convertToPointOfInterestFromViewCoordinates(phone::Point viewCoordinates) const;
    // Whether the preview follows the session's frames; while the camera's screen is covered it
    // holds none.
    void setPreviewShown(bool shown);
    void pinchCameraViewWithScalNum(double scale);
    void pinchCameraView(phone::GestureRecognizer& pinch);
    void doPinch();
    std::shared_ptr<phone::CaptureConnection> findVideoConnection() const;

    // Orientation (the platform's device orientations) from one accelerometer sample.
    static int orientationFromAcceleration(double x, double y, double z);
    // The turn of the picture in degrees for an orientation and camera.
    static double degreesForOrientation(int orientation, bool backCamera);
    // The square cut of a decoded capture: D = 2W filled, then the rect under the preview. Moving
    // the capture in lets it go before the square is made.
    static phone::ImagePtr squareCut(phone::ImagePtr image, double screenWidth, double previewHeight);
    // The cut square turned by the orientation's angle; portrait keeps the square as cut.
    static phone::ImagePtr turnedUpright(const phone::ImagePtr& cut, int orientation, bool backCamera);

    const std::shared_ptr<phone::CaptureSession>& session() const { return session_; }
    const std::shared_ptr<phone::CaptureVideoPreviewLayer>& previewLayer() const { return previewLayer_; }
    const std::shared_ptr<phone::CaptureDeviceInput>& inputDevice() const { return inputDevice_; }
    phone::MotionManager& motionManager() { return *motionManager_; }
    phone::DispatchQueue* sessionQueue() const { return sessionQueue_.get(); }

private:
    phone::View* preview_ = nullptr;
    std::unique_ptr<phone::DispatchQueue> sessionQueue_;
    std::shared_ptr<phone::CaptureSession> session_;
    std::shared_ptr<phone::CaptureVideoPreviewLayer> previewLayer_;
    std::shared_ptr<phone::CaptureDeviceInput> inputDevice_;
    std::shared_ptr<phone::CaptureStillImageOutput> stillImageOutput_;
    std::unique_ptr<phone::MotionManager> motionManager_;
};
