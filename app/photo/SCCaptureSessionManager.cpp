/*
 * Runs the capture session behind the camera screen: preview, camera choice, flash, focus, zoom
 * and the still shot. configureWithParentLayer comes first, since it creates the session, preview
 * layer and output the rest works on. A shot takes one accelerometer sample for the device's
 * orientation, captures a JPEG, cuts it to a square and turns it upright before handing it over.
 * scaleNum is shared state: the zoom methods set it, doPinch applies it to the preview and
 * takePicture applies it to the photo.
 */
#include "app/photo/SCCaptureSessionManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "app/Category/ImageHelper.h"
#include "app/Category/ZRTextFormat.h"
#include "phone/foundation/DateFormatter.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/RunLoop.h"
#include "phone/media/PhotoImageReader.h"
#include "phone/ui/AlertView.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/PinchGestureRecognizer.h"
#include "phone/ui/Screen.h"

namespace {

void scShowAlert(const std::string& message, const std::string& cancel) {
    phone::AlertView::create("提示信息", message, nullptr, cancel)->show();
}

}  // namespace

SCCaptureSessionManager::SCCaptureSessionManager() : motionManager_(std::make_unique<phone::MotionManager>()) {}

SCCaptureSessionManager::~SCCaptureSessionManager() {
    // The accelerometer handler set up in takePicture captures this, so updates must stop before
    // the object goes.
    if (motionManager_) motionManager_->stopAccelerometerUpdates();
    if (session_) session_->stopRunning();
    if (session_) session_->setFrameObserver(nullptr);
    if (previewLayer_) previewLayer_->removeFromSuperlayer();
}

// Under the screens the camera opens the preview would keep its frame and draw a new one thirty
// times a second unseen. The session runs on, so the frame shown on return is the one it would
// have shown.
void SCCaptureSessionManager::setPreviewShown(bool shown) {
    if (previewLayer_) previewLayer_->setFollowsSession(shown);
}

// Keeps only a raw pointer to parent, which must therefore stay alive while pinches are handled.
// The session is created before the layer and the inputs that use it, and the front camera is the
// one opened.
void SCCaptureSessionManager::configureWithParentLayer(phone::View& parent, const phone::Rect& previewRect) {
    preview_ = &parent;
    sessionQueue_ = std::make_unique<phone::DispatchQueue>("session queue");
    session_ = std::make_shared<phone::CaptureSession>();
    session_->sessionPreset = phone::CaptureSession::kPresetHigh;
    previewLayer_ = phone::CaptureVideoPreviewLayer::create(session_);
    // Aspect fill covers the whole frame and crops the overflow.
    // convertToPointOfInterestFromViewCoordinates counts on this when it adds the cropped part
    // back.
    previewLayer_->setVideoGravity(phone::CaptureVideoPreviewLayer::VideoGravity::ResizeAspectFill);
    previewLayer_->setMasksToBounds(true);
    previewLayer_->setFrame(previewRect);
    parent.layer()->addSublayer(previewLayer_);
    addVideoInputFrontCamera(true);
    stillImageOutput_ = std::make_shared<phone::CaptureStillImageOutput>();
    stillImageOutput_->setOutputSettingsCodecJPEG();
    if (session_->canAddOutput(stillImageOutput_)) session_->addOutput(stillImageOutput_);
    switchFlashMode(nullptr);
}

// A device that isn't at the back counts as front, and the last match in the list wins. If no
// input can be created or the session refuses it, inputDevice_ is left as it was; after
// switchCamera's reset that means empty.
void SCCaptureSessionManager::addVideoInputFrontCamera(bool front) {
    std::shared_ptr<phone::CaptureDevice> backDevice, frontDevice;
    auto& log = phone::Logger::shared();
    for (const auto& d : phone::CaptureDevice::devices()) {
        log.debug("Device name: " + d->localizedName());
        if (d->position() == phone::CaptureDevicePosition::Back) {
            log.debug("Device position : back");
            backDevice = d;
        } else {
            log.debug("Device position : front");
            frontDevice = d;
        }
    }
    phone::Error error;
    auto input = phone::CaptureDeviceInput::create(front ? frontDevice : backDevice, &error);
    if (!input) return;
    if (session_->canAddInput(input)) {
        session_->addInput(input);
        inputDevice_ = input;
    } else {
        log.warn(front ? "Couldn't add front facing video input" : "Couldn't add back facing video input");
    }
}

void SCCaptureSessionManager::switchCamera(bool front) {
    if (!inputDevice_) return;
    // Begin and commit make the exchange one change to the running session. The old input leaves
    // first, so canAddInput judges the new camera without it.
    session_->beginConfiguration();
    session_->removeInput(inputDevice_);
    inputDevice_.reset();
    addVideoInputFrontCamera(front);
    session_->commitConfiguration();
    // takePicture reads this to choose the direction of the sideways turn, which differs between
    // the two cameras.
    isBackCamera = !front;
}

// With a button, steps the mode and shows the matching picture: from Auto the first press gives
// On, the second Off, the third Auto again. With null, as at configuration, it sets Auto and
// touches no button. The mode may be changed only while the device's configuration lock is held.
void SCCaptureSessionManager::switchFlashMode(phone::Button* button) {
    auto device = phone::CaptureDevice::defaultVideoDevice();
    if (!device) {
        scShowAlert("您的设备没有拍照功能", "确定");
        return;
    }
    if (!device->hasFlash()) {
        scShowAlert("您的设备没有闪光灯功能", "噢T_T");
        return;
    }
    if (!device->lockForConfiguration()) return;
    if (button) {
        phone::CaptureFlashMode next = phone::CaptureFlashMode::Auto;
        const char* image = "sg_zd.png";
        switch (device->flashMode()) {
            case phone::CaptureFlashMode::Off: next = phone::CaptureFlashMode::Auto; image = "sg_zd.png"; break;
            case phone::CaptureFlashMode::On: next = phone::CaptureFlashMode::Off; image = "sg_g.png"; break;
            case phone::CaptureFlashMode::Auto: next = phone::CaptureFlashMode::On; image = "sg_k.png"; break;
        }
        device->setFlashMode(next);
        button->setImage(phone::imageNamed(image));
    } else {
        device->setFlashMode(phone::CaptureFlashMode::Auto);
    }
    device->unlockForConfiguration();
}

// Finds the orientation from gravity, with the codes of the platform's interface orientations. A z
// beyond 0.6 means the device lies too flat to tell, so the answer is 0. Otherwise theta is the
// turn away from upright, brought into the range above -pi up to pi: gravity (0, -1) gives 0 and
// code 1, (-1, 0) gives 3 pi / 2, wrapped to -pi / 2 and code 3, and (1, 0) gives pi / 2 and code
// 4.
int SCCaptureSessionManager::orientationFromAcceleration(double x, double y, double z) {
    if (std::fabs(z) > 0.6f) return 0;
    double theta = M_PI / 2 - std::atan2(-y, x);
    if (theta > M_PI) theta -= 2 * M_PI;
    if (theta > -M_PI / 4 && theta < M_PI / 4) return 1;
    if (theta > -3 * M_PI / 4 && theta < -M_PI / 4) return 3;
    if (theta > M_PI / 4 && theta < 3 * M_PI / 4) return 4;
    return 2;
}

// Sideways turns change sign between the cameras: code 3 gives -90 for the back and 90 for the
// front. Codes 0 and 1 need no turn.
double SCCaptureSessionManager::degreesForOrientation(int orientation, bool backCamera) {
    switch (orientation) {
        case 2: return 180;
        case 3: return backCamera ? -90 : 90;
        case 4: return backCamera ? 90 : -90;
        default: return 0;
    }
}

namespace {

std::string scSizeText(phone::Size s) { return zrTextFormat("{%g, %g}", s.width, s.height); }

std::string scImageText(const phone::ImagePtr& image) {
    return image ? zrTextFormat("<Image: %p>, %s", static_cast<const void*>(image.get()), scSizeText(image->size()).c_str())
                 : std::string("(null)");
}

// The EXIF facts the shot's bytes carry, or nothing when they carry none.
std::optional<std::string> scAttachments(const std::string& jpeg) {
    auto info = phone::PhotoImageReader::readInfo(jpeg);
    // Text for the log only. An upright picture without a date counts as having nothing to report.
    if (!info || (info->orientation == phone::ImageOrientation::Up && !info->creationDate)) return std::nullopt;
    std::string text = zrTextFormat("{Orientation = %d; PixelXDimension = %d; PixelYDimension = %d;",
                                    int(info->orientation) + 1, info->pixelWidth, info->pixelHeight);
    if (info->creationDate)
        text += " DateTimeOriginal = \"" +
                phone::DateFormatter("yyyy:MM:dd HH:mm:ss", phone::Locale("en_US_POSIX"), phone::TimeZone("UTC"))
                    .stringFromDate(*info->creationDate) + "\";";
    return text + "}";
}

}  // namespace

// Scales the shot to cover a square of twice the screen width, then cuts that square from its
// middle. With a screen width and preview height of 375, a 1500 by 2000 shot becomes 750 by 1000
// and the cut is (0, 125, 750, 750). A preview taller than the screen is wide moves the cut down
// by the difference.
phone::ImagePtr SCCaptureSessionManager::squareCut(phone::ImagePtr image, double screenWidth, double previewHeight) {
    if (!image) return nullptr;
    const double d = 2 * screenWidth;
    const double w = image->size().width, h = image->size().height;
    if (w <= 0 || h <= 0) return nullptr;
    auto& log = phone::Logger::shared();
    phone::ImagePtr scaled = ImageHelper::resizedImageWithContentMode(*image, ImageHelper::kContentModeScaleAspectFill,
                                                                      phone::Size(d, d), phone::InterpolationQuality::High);
    // The decoded shot (4.9 MB for the camera's frames) goes before the square is cut, where the
    // caller handed it over.
    image.reset();
    if (!scaled) return nullptr;
    log.debug("scaledImage:" + scImageText(scaled));
    const phone::Rect crop((scaled->size().width - d) / 2, (previewHeight - screenWidth) + (scaled->size().height - d) / 2, d, d);
    log.debug(zrTextFormat("cropFrame:{{%g, %g}, {%g, %g}}", crop.origin.x, crop.origin.y, crop.size.width, crop.size.height));
    phone::ImagePtr cropped = ImageHelper::croppedImage(*scaled, crop);
    log.debug("croppedImage:" + scImageText(cropped));
    return cropped;
}

// Code 1 returns the same image without a copy. Code 0, a device lying flat, still passes through
// the rotation, by 0 degrees.
phone::ImagePtr SCCaptureSessionManager::turnedUpright(const phone::ImagePtr& cut, int orientation, bool backCamera) {
    if (!cut || orientation == 1) return cut;
    return ImageHelper::rotatedByDegrees(*cut, degreesForOrientation(orientation, backCamera));
}

// Camera side, zoom and sizes are read at the press, so a change made while the shot is under way
// doesn't affect it. The first accelerometer sample starts the capture, and the shared flag
// ignores later ones. A failed capture or cut goes to the delegate, and block isn't called then.
void SCCaptureSessionManager::takePicture(std::function<void(phone::ImagePtr)> block) {
    auto used = std::make_shared<bool>(false);
    const double screenWidth = phone::Screen::main().bounds().size.width;
    const double previewHeight = previewLayer_ ? previewLayer_->bounds().size.height : screenWidth;
    const bool back = isBackCamera;
    auto output = stillImageOutput_;
    auto connection = findVideoConnection();
    const double zoom = scaleNum;
    // The camera's screen may close while the shot is on its way: its failure goes to it only if
    // it is still there.
    std::weak_ptr<SCCaptureSessionManagerDelegate> weakDelegate = delegate;
    auto fail = [weakDelegate](const phone::Error& e) {
        phone::RunLoop::main().post([weakDelegate, e] {
            if (auto del = weakDelegate.lock()) del->didCapturePhotoWithError(e);
        });
    };
    motionManager_->startAccelerometerUpdates([this, used, block, screenWidth, previewHeight, back, output, connection,
                                               zoom, fail](const phone::AccelerometerData& data, const std::optional<phone::Error>&) {
        if (*used) return;
        *used = true;
        // One sample is all a press needs.
        motionManager_->stopAccelerometerUpdates();
        const int orientation = orientationFromAcceleration(data.x, data.y, data.z);
        // The preview shows zoom only as a scaled layer, so the same factor has to be set on the
        // connection for the photo to match it.
        if (connection) connection->setVideoScaleAndCropFactor(zoom);
        phone::Logger::shared().debug(zrTextFormat("about to request a capture from: <StillImageOutput: %p>",
                                                   static_cast<const void*>(output.get())));
        if (!output) return;
        output->captureStillImageAsynchronously([=](const std::string& jpeg, const phone::Error* error) {
            if (error || jpeg.empty()) {
                fail(error ? *error
                           : phone::Error(phone::CaptureDevice::kErrorDomain, phone::CaptureDevice::CaptureFailed, "拍照失败"));
                return;
            }
            auto& log = phone::Logger::shared();
            if (auto attachments = scAttachments(jpeg)) log.debug("attachements: " + *attachments);
            else log.debug("no attachments");
            phone::ImagePtr origin = phone::PhotoImageReader::decode(jpeg);
            if (origin) log.debug("originImage:" + scSizeText(origin->size()));
            phone::ImagePtr cut = squareCut(std::move(origin), screenWidth, previewHeight);
            if (!cut) {
                fail(phone::Error(phone::CaptureDevice::kErrorDomain, phone::CaptureDevice::CaptureFailed, "拍照失败"));
                return;
            }
            phone::ImagePtr turned = turnedUpright(cut, orientation, back);
            cut.reset();
            if (block) block(std::move(turned));
        });
    });
}

void SCCaptureSessionManager::focusInPoint(phone::Point devicePoint) {
    // Focus is found once for the tap, while exposure goes on adapting around the same point.
    focusWithMode(phone::CaptureFocusMode::AutoFocus, phone::CaptureExposureMode::ContinuousAutoExposure,
                  convertToPointOfInterestFromViewCoordinates(devicePoint), true);
}

void SCCaptureSessionManager::focusWithMode(phone::CaptureFocusMode focus, phone::CaptureExposureMode exposure,
                                            phone::Point point, bool monitor) {
    if (!inputDevice_ || !sessionQueue_) return;
    auto device = inputDevice_->device();
    // Waiting for the device lock happens on the session queue, away from the caller. The block
    // holds the device itself, not this object.
    sessionQueue_->async([device, focus, exposure, point, monitor] {
        phone::Error error;
        if (!device->lockForConfiguration(&error)) {
            phone::Logger::shared().error(error.message);
            return;
        }
        if (device->isFocusPointOfInterestSupported() && device->isFocusModeSupported(focus)) {
            device->setFocusMode(focus);
            device->setFocusPointOfInterest(point);
        }
        if (device->isExposurePointOfInterestSupported() && device->isExposureModeSupported(exposure)) {
            device->setExposureMode(exposure);
            device->setExposurePointOfInterest(point);
        }
        device->setSubjectAreaChangeMonitoringEnabled(monitor);
        device->unlockForConfiguration();
    });
}

// Maps a tap to the 0 to 1 coordinates of the sensor, which lies on its side: view y becomes x,
// and view x, reversed, becomes y. s is the filled picture's length along the side that overflows,
// and half the overflow is added back. For a 360 by 360 preview and a 1280 by 720 aperture, s is
// 640, and the tap (90, 20) gives ((20 + 140) / 640, 270 / 360) = (0.25, 0.75). Missing sizes give
// the centre.
phone::Point SCCaptureSessionManager::convertToPointOfInterestFromViewCoordinates(phone::Point p) const {
    if (!previewLayer_ || !session_ || session_->inputs().empty()) return phone::Point(0.5, 0.5);
    const phone::Size frame = previewLayer_->bounds().size;
    const phone::Size aperture = session_->inputs().back()->cleanAperture();
    const double w = frame.width, h = frame.height, aw = aperture.width, ah = aperture.height;
    if (w <= 0 || h <= 0 || aw <= 0 || ah <= 0) return phone::Point(0.5, 0.5);
    if (w / h > ah / aw) {
        double s = aw * w / ah;
        return phone::Point((p.y + (s - h) / 2) / s, (w - p.x) / w);
    }
    double s = ah * h / aw;
    return phone::Point(p.y / h, 1 - (p.x + (s - w) / 2) / s);
}

void SCCaptureSessionManager::pinchCameraViewWithScalNum(double scale) {
    scaleNum = std::clamp(scale, 1.0, 3.0);
    doPinch();
    preScaleNum = scale;
}

void SCCaptureSessionManager::pinchCameraView(phone::GestureRecognizer& g) {
    auto& pinch = static_cast<phone::PinchGestureRecognizer&>(g);
    bool allInside = true;
    if (previewLayer_ && preview_) {
        for (size_t i = 0; i < pinch.numberOfTouches(); ++i) {
            phone::Point p = pinch.locationOfTouch(i, preview_);
            if (!previewLayer_->frame().contains(p)) allInside = false;
        }
    }
    if (allInside) {
        // The recognizer's scale counts from the start of the gesture, so it multiplies the zoom
        // saved when the last one ended: 1.5 times 1.6 gives 2.4, and a following pinch of 2 gives
        // 4.8, held to 3. A finger outside the preview freezes the zoom for that update.
        scaleNum = std::clamp(preScaleNum * pinch.scale(), 1.0, 3.0);
        doPinch();
    }
    auto s = pinch.state();
    if (s == phone::GestureRecognizerState::Ended || s == phone::GestureRecognizerState::Cancelled ||
        s == phone::GestureRecognizerState::Failed) {
        preScaleNum = scaleNum;
        phone::Logger::shared().debug("final scale: " + std::to_string(scaleNum));
    }
}

// Writes the capped value back, so the slider and the next shot use the zoom really applied: with
// a connection limit of 2, a request for 2.4 ends as 2. Without a connection there is no cap.
void SCCaptureSessionManager::doPinch() {
    if (auto c = findVideoConnection()) scaleNum = std::min(scaleNum, c->videoMaxScaleAndCropFactor());
    if (previewLayer_) previewLayer_->setTransform(phone::AffineTransform::scale(scaleNum, scaleNum));
}

std::shared_ptr<phone::CaptureConnection> SCCaptureSessionManager::findVideoConnection() const {
    return stillImageOutput_ ? stillImageOutput_->connectionWithVideo() : nullptr;
}
