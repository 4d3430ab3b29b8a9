#pragma once
// The camera, stood in: capture devices (back and front), a session that runs them, a still-image
// output that takes a real JPEG, and a preview layer that shows what the running camera sees.
//
// What the cameras see is the device's frame source, chosen by the host or a test
// (CaptureDevice::setFrameSource): one still picture, a folder of frames played in name order
// at 10 frames a second, or a generated test pattern (the default). Whether the device has a
// camera and the user's permission are ImagePickerController's camera state; the back camera
// has a flash, the front one none (setBackCameraHasFlash). The preview follows the frames on
// the main run loop while the session runs. Still captures answer on a background queue.
// Main thread only, except where a call says otherwise.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/foundation/Error.h"
#include "phone/graphics/Geometry.h"
#include "phone/graphics/Image.h"
#include "phone/ui/Layer.h"

namespace phone {

class Timer;

// The platform's numbers.
enum class CaptureDevicePosition { Unspecified = 0, Back = 1, Front = 2 };
enum class CaptureFlashMode { Off = 0, On = 1, Auto = 2 };
enum class CaptureFocusMode { Locked = 0, AutoFocus = 1, ContinuousAutoFocus = 2 };
enum class CaptureExposureMode { Locked = 0, AutoExpose = 1, ContinuousAutoExposure = 2 };

// Where frames come from; frames are upright pictures.
class CaptureFrameSource {
public:
    static CaptureFrameSource still(ImagePtr picture);
    // nullopt when the file does not decode.
    static std::optional<CaptureFrameSource> stillFile(const std::string& path);
    // The pictures of a folder in name order (nullopt when none decodes).
    static std::optional<CaptureFrameSource> folder(const std::string& path);
    // 960 × 1280 colour bars with a marker that moves; the front camera's bars run the other way.
    static CaptureFrameSource testPattern();

    // The frame at `seconds` after the start, as the given camera sees it. A generated frame is
    // drawn into the bitmap of `spent` (a frame the caller has done with) when the caller held the
    // last reference to it.
    ImagePtr frameAt(double seconds, CaptureDevicePosition position, ImagePtr spent = nullptr) const;
    // The size of its frames in pixels (the sensor's clean aperture).
    Size frameSize() const;

private:
    std::vector<ImagePtr> frames_;
    bool pattern_ = false;
};

class CaptureDevice {
public:
    static constexpr const char* kErrorDomain = "phone.media.capture";
    enum ErrorCode : int64_t { NoCamera = 1, NotAuthorized = 2, LockFailed = 3, CaptureFailed = 4 };

    // The cameras of the device (none without a camera), back first.
    static std::vector<std::shared_ptr<CaptureDevice>> devices();
    static std::shared_ptr<CaptureDevice> defaultVideoDevice();  // the back camera
    static void setFrameSource(CaptureFrameSource source);
    static const CaptureFrameSource& frameSource();
    static void setBackCameraHasFlash(bool hasFlash);
    // Tests: the next lockForConfiguration calls fail.
    static void setLockFails(bool fails);
    // The test pattern, a flash on the back camera, locks that work, modes reset.
    static void reset();

    const std::string& localizedName() const { return name_; }
    CaptureDevicePosition position() const { return position_; }

    // Changing the modes below needs the lock; without it they throw (domain kErrorDomain).
    bool lockForConfiguration(Error* error = nullptr);
    void unlockForConfiguration() { locked_ = false; }

    bool hasFlash() const;
    bool isFlashModeSupported(CaptureFlashMode mode) const { return hasFlash() || mode == CaptureFlashMode::Off; }
    CaptureFlashMode flashMode() const { return flash_; }
    void setFlashMode(CaptureFlashMode mode);

    bool isFocusPointOfInterestSupported() const { return position_ == CaptureDevicePosition::Back; }
    bool isFocusModeSupported(CaptureFocusMode mode) const;
    CaptureFocusMode focusMode() const { return focus_; }
    void setFocusMode(CaptureFocusMode mode);
    Point focusPointOfInterest() const { return focusPoint_; }
    void setFocusPointOfInterest(Point p);
    bool isExposurePointOfInterestSupported() const { return true; }
    bool isExposureModeSupported(CaptureExposureMode) const { return true; }
    CaptureExposureMode exposureMode() const { return exposure_; }
    void setExposureMode(CaptureExposureMode mode);
    Point exposurePointOfInterest() const { return exposurePoint_; }
    void setExposurePointOfInterest(Point p);
    bool isSubjectAreaChangeMonitoringEnabled() const { return monitoring_; }
    void setSubjectAreaChangeMonitoringEnabled(bool enabled);

    CaptureDevice(CaptureDevicePosition position, std::string name) : position_(position), name_(std::move(name)) {}

private:
    void requireLock() const;
    CaptureDevicePosition position_;
    std::string name_;
    bool locked_ = false;
    CaptureFlashMode flash_ = CaptureFlashMode::Off;
    CaptureFocusMode focus_ = CaptureFocusMode::ContinuousAutoFocus;
    CaptureExposureMode exposure_ = CaptureExposureMode::ContinuousAutoExposure;
    Point focusPoint_{0.5, 0.5}, exposurePoint_{0.5, 0.5};
    bool monitoring_ = false;
};

class CaptureDeviceInput {
public:
    // nullptr with the error when the camera may not be used (NotAuthorized) or is missing.
    static std::shared_ptr<CaptureDeviceInput> create(const std::shared_ptr<CaptureDevice>& device, Error* error = nullptr);
    const std::shared_ptr<CaptureDevice>& device() const { return device_; }
    // The sensor's clean aperture (the frame size, landscape first).
    Size cleanAperture() const;
    explicit CaptureDeviceInput(std::shared_ptr<CaptureDevice> device) : device_(std::move(device)) {}

private:
    std::shared_ptr<CaptureDevice> device_;
};

class CaptureSession;

// The link from the session's camera to an output.
class CaptureConnection {
public:
    double videoScaleAndCropFactor() const { return scale_; }
    // Clamped to 1..videoMaxScaleAndCropFactor.
    void setVideoScaleAndCropFactor(double factor);
    double videoMaxScaleAndCropFactor() const { return 16; }

private:
    double scale_ = 1;
};

class CaptureStillImageOutput {
public:
    CaptureStillImageOutput() : connection_(std::make_shared<CaptureConnection>()) {}
    // Only JPEG exists here; kept for callers.
    void setOutputSettingsCodecJPEG() {}
    // The connection once the output is in a session that has a camera, else nullptr.
    std::shared_ptr<CaptureConnection> connectionWithVideo() const;
    // Takes the session's current frame, cut to the connection's scale-and-crop factor, as JPEG
    // (quality 0.9, upright). Answers on a background queue with the
    // bytes, or an empty string and the error (no running session, no camera). Callable from any
    // thread.
    void captureStillImageAsynchronously(std::function<void(const std::string& jpeg, const Error* error)> handler);
    bool isCapturingStillImage() const { return *capturing_; }
    // Captures of every output not yet answered (scenarios wait on it).
    static int pendingCaptures();

private:
    friend class CaptureSession;
    std::shared_ptr<CaptureConnection> connection_;
    CaptureSession* session_ = nullptr;
    std::shared_ptr<std::atomic<bool>> capturing_ = std::make_shared<std::atomic<bool>>(false);
};

class CaptureSession : public std::enable_shared_from_this<CaptureSession> {
public:
    static constexpr const char* kPresetHigh = "AVCaptureSessionPresetHigh";
    CaptureSession() = default;
    ~CaptureSession();

    std::string sessionPreset = kPresetHigh;
    bool canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const;
    bool addInput(const std::shared_ptr<CaptureDeviceInput>& input);
    void removeInput(const std::shared_ptr<CaptureDeviceInput>& input);
    const std::vector<std::shared_ptr<CaptureDeviceInput>>& inputs() const { return inputs_; }
    bool canAddOutput(const std::shared_ptr<CaptureStillImageOutput>& output) const;
    void addOutput(const std::shared_ptr<CaptureStillImageOutput>& output);
    void beginConfiguration() { ++configuring_; }
    void commitConfiguration() { if (configuring_ > 0) --configuring_; }

    void startRunning();
    void stopRunning();
    bool isRunning() const { return running_; }
    // What the camera sees now (nullptr when not running or without a camera), drawn into the
    // bitmap of `spent`, the frame it replaces, where the caller held the last reference to it.
    ImagePtr currentFrame(ImagePtr spent = nullptr) const;
    // Called on the main run loop when the frame changes (the preview layer listens).
    void setFrameObserver(std::function<void()> observer) { observer_ = std::move(observer); }

private:
    friend class CaptureStillImageOutput;
    std::vector<std::shared_ptr<CaptureDeviceInput>> inputs_;
    std::vector<std::shared_ptr<CaptureStillImageOutput>> outputs_;
    int configuring_ = 0;
    bool running_ = false;
    double started_ = 0;
    std::shared_ptr<Timer> timer_;
    std::function<void()> observer_;
};

// Shows the session's frames, filling its bounds (aspect fill) or fitting them.
class CaptureVideoPreviewLayer : public Layer {
public:
    enum class VideoGravity { ResizeAspect, ResizeAspectFill, Resize };
    // Made through create(), which makes it the session's frame observer.
    static std::shared_ptr<CaptureVideoPreviewLayer> create(std::shared_ptr<CaptureSession> session);
    explicit CaptureVideoPreviewLayer(std::shared_ptr<CaptureSession> session);
    const std::shared_ptr<CaptureSession>& session() const { return session_; }
    VideoGravity videoGravity() const { return gravity_; }
    void setVideoGravity(VideoGravity gravity);
    // Shows the current frame (the session calls it as frames change).
    void refresh();
    // Whether the layer follows the session's frames, as it does from create(); while it does
    // not, it holds none (a frame is some 5 MB, and a covered preview would redraw it unseen).
    // Following again shows the session's frame of that moment.
    void setFollowsSession(bool follows);

private:
    std::shared_ptr<CaptureSession> session_;
    VideoGravity gravity_ = VideoGravity::ResizeAspect;
};

}  // namespace phone
