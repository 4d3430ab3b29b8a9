/*
 * Simulates a camera: frames come from a picture, a folder or a drawn test pattern, and pass
 * through a session to a preview layer and to still captures. The session's timer ticks ten times
 * a second and calls its observer; the preview then asks the session for the frame that belongs to
 * the time since the start. A still capture takes the same current frame on the caller's thread
 * and encodes it on a background queue. The frame source, the two devices and the failure switches
 * are process-wide state, which CaptureDevice::reset() restores.
 */
#include "phone/media/CaptureSession.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>

#include "phone/foundation/DispatchQueue.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/Timer.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/media/ImagePickerController.h"

namespace phone {
namespace {

constexpr double kFramesPerSecond = 10;
// Captures begun whose handler has not yet returned.
std::atomic<int> gPendingCaptures{0};

struct CaptureDeviceState {
    CaptureFrameSource source = CaptureFrameSource::testPattern();
    bool backHasFlash = true;
    bool lockFails = false;
    std::shared_ptr<CaptureDevice> back, front;
    std::mutex mutex;  // the source, read by captures on other threads
};

CaptureDeviceState& captureDeviceState() {
    // Never deleted, so a capture still running on another thread while the process exits can go
    // on using it.
    static CaptureDeviceState* state = new CaptureDeviceState();
    return *state;
}

// Returns the pattern for a step, 0 to 15, of one camera. If the step has not changed and someone
// still holds its frame, that same image comes back; the caller's own spent counts as such a
// holder.
ImagePtr patternFrame(int step, bool front, ImagePtr spent) {
    // The last frame of each camera is shared while anyone holds it, the one the preview shows and
    // a still capture takes; keeping every step's (4.9 MB each, up to 32 of them) held 74 MB in a
    // day of photos, and keeping the last one held it under the screens the camera opens, where
    // drawing the next one takes a few milliseconds ten times a second.
    static std::mutex mutex;
    // Weak, so the cache itself keeps no bitmap alive. The -1 below matches no step, which makes
    // the first call draw.
    static std::weak_ptr<Image> last[2];
    static int lastStep[2] = {-1, -1};
    std::lock_guard<std::mutex> lock(mutex);
    const int camera = front ? 1 : 0;
    if (lastStep[camera] == step)
        if (ImagePtr kept = last[camera].lock()) return kept;
    // The frame is drawn straight into its bitmap, and into the bitmap of the frame it replaces
    // where the caller held the last reference to that one (not a capture still encoding it), so
    // the camera never has a frame in the making beside the frame it shows. The lock keeps a
    // caller of another thread from taking the spent frame back from `last` meanwhile.
    const int w = 960, h = 1280;
    static const uint8_t bars[7][3] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                                       {235, 16, 235}, {235, 16, 16}, {16, 16, 235}};
    std::unique_ptr<GraphicsContext> ctx = GraphicsContext::reusing(std::move(spent), Size(w, h), 1.0, true);
    auto fill = [&ctx](const uint8_t* c, int x, int y, int width, int height) {
        ctx->setFillColor(Color(c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, 1));
        ctx->fillRect(Rect(x, y, width, height));
    };
    // Bar b covers the columns x with x * 7 / w == b; the front camera's run the other way.
    for (int b = 0; b < 7; ++b) {
        // Both edges are rounded up: bar 1 starts at (960 + 6) / 7 = 138, the first x with x * 7 /
        // 960 == 1, and bar 6 ends at exactly 960. Each bar starts where the one before it ends,
        // so no column is left undrawn in a reused bitmap.
        const int x0 = (b * w + 6) / 7, x1 = ((b + 1) * w + 6) / 7;
        fill(bars[front ? 6 - b : b], x0, 0, x1 - x0, h);
    }
    static const uint8_t dark[3] = {20, 20, 20};
    fill(dark, 0, h * 9 / 10 + 1, w, h - (h * 9 / 10 + 1));  // which way is up
    // Moves down 64 pixels a step, from 0 to 960 at step 15. Its lower edge then is 1040, still
    // above the dark strip that starts at 1153.
    fill(dark, w / 2 - 40, (step * 64) % (h - 80), 80, 80);  // the marker
    ImagePtr img = ctx->takeImage();
    last[camera] = img;
    lastStep[camera] = step;
    return img;
}

// Availability is checked before permission, so a machine without a camera reports NoCamera
// whatever the permission is. error may be null.
bool cameraUsable(Error* error) {
    if (!ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera)) {
        if (error) *error = Error(CaptureDevice::kErrorDomain, CaptureDevice::NoCamera, "没有摄像头");
        return false;
    }
    if (ImagePickerController::cameraAuthorizationStatus() != CameraAuthorizationStatus::Authorized) {
        if (error) *error = Error(CaptureDevice::kErrorDomain, CaptureDevice::NotAuthorized, "没有使用相机的权限");
        return false;
    }
    return true;
}

}  // namespace

// --- frame sources ---

CaptureFrameSource CaptureFrameSource::still(ImagePtr picture) {
    CaptureFrameSource s;
    // No picture means the test pattern, so the source always has something to show.
    if (picture) s.frames_.push_back(picture->normalized());
    else s.pattern_ = true;
    return s;
}

std::optional<CaptureFrameSource> CaptureFrameSource::stillFile(const std::string& path) {
    ImagePtr img = Image::fromFile(path, 1);
    if (!img) return std::nullopt;
    return still(img);
}

std::optional<CaptureFrameSource> CaptureFrameSource::folder(const std::string& path) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields no entries instead of throwing,
    // and ends as nullopt below.
    for (const auto& e : fs::directory_iterator(path, ec))
        if (e.is_regular_file(ec)) files.push_back(e.path().string());
    // The iterator's order is unspecified, so the paths are sorted. They compare as plain strings:
    // "10.png" comes before "2.png", and numbered frames need leading zeros.
    std::sort(files.begin(), files.end());
    CaptureFrameSource s;
    // Files that do not load as images are skipped; the folder fails only if none is left.
    for (const auto& f : files)
        if (ImagePtr img = Image::fromFile(f, 1)) s.frames_.push_back(img->normalized());
    if (s.frames_.empty()) return std::nullopt;
    return s;
}

CaptureFrameSource CaptureFrameSource::testPattern() {
    CaptureFrameSource s;
    s.pattern_ = true;
    return s;
}

ImagePtr CaptureFrameSource::frameAt(double seconds, CaptureDevicePosition position, ImagePtr spent) const {
    // Time becomes a frame number: 1.25 s is step 12, which in a folder of five frames shows index
    // 12 % 5 = 2. Times below zero, as after the clock was set back, count as 0.
    int step = static_cast<int>(std::floor(std::max(0.0, seconds) * kFramesPerSecond));
    // The pattern repeats after 16 steps, 1.6 s. Only this branch uses spent; stored frames are
    // shared, not redrawn.
    if (pattern_ || frames_.empty())
        return patternFrame(step % 16, position == CaptureDevicePosition::Front, std::move(spent));
    return frames_[size_t(step) % frames_.size()];
}

Size CaptureFrameSource::frameSize() const {
    if (pattern_ || frames_.empty()) return Size(960, 1280);
    // The first frame speaks for the whole folder, even if later ones differ in size.
    return Size(frames_[0]->pixelWidth(), frames_[0]->pixelHeight());
}

// --- devices ---

std::vector<std::shared_ptr<CaptureDevice>> CaptureDevice::devices() {
    if (!ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera)) return {};
    auto& st = captureDeviceState();
    // Created once and kept until reset(), so every caller shares one device per camera with its
    // lock and modes. The back camera comes first, which makes it the default device.
    if (!st.back) st.back = std::make_shared<CaptureDevice>(CaptureDevicePosition::Back, "Back Camera");
    if (!st.front) st.front = std::make_shared<CaptureDevice>(CaptureDevicePosition::Front, "Front Camera");
    return {st.back, st.front};
}

std::shared_ptr<CaptureDevice> CaptureDevice::defaultVideoDevice() {
    auto all = devices();
    return all.empty() ? nullptr : all.front();
}

void CaptureDevice::setFrameSource(CaptureFrameSource source) {
    auto& st = captureDeviceState();
    std::lock_guard<std::mutex> lock(st.mutex);
    st.source = std::move(source);
}

const CaptureFrameSource& CaptureDevice::frameSource() { return captureDeviceState().source; }

void CaptureDevice::setBackCameraHasFlash(bool hasFlash) { captureDeviceState().backHasFlash = hasFlash; }
void CaptureDevice::setLockFails(bool fails) { captureDeviceState().lockFails = fails; }

void CaptureDevice::reset() {
    auto& st = captureDeviceState();
    {
        std::lock_guard<std::mutex> lock(st.mutex);
        st.source = CaptureFrameSource::testPattern();
    }
    st.backHasFlash = true;
    st.lockFails = false;
    // Only the shared references go: whoever still holds an old device keeps it, while devices()
    // makes new ones.
    st.back.reset();
    st.front.reset();
}

bool CaptureDevice::lockForConfiguration(Error* error) {
    // A simulated failure leaves locked_ alone, so a lock taken earlier still holds.
    if (captureDeviceState().lockFails) {
        if (error) *error = Error(kErrorDomain, LockFailed, "相机正被占用，无法设置");
        return false;
    }
    locked_ = true;
    return true;
}

// Guards the setters below, which throw before changing anything if lockForConfiguration() has not
// succeeded.
void CaptureDevice::requireLock() const {
    if (!locked_) throw Exception(kErrorDomain, LockFailed, "the device is not locked for configuration");
}

bool CaptureDevice::hasFlash() const { return position_ == CaptureDevicePosition::Back && captureDeviceState().backHasFlash; }

void CaptureDevice::setFlashMode(CaptureFlashMode mode) {
    requireLock();
    if (!isFlashModeSupported(mode)) throw Exception(kErrorDomain, LockFailed, "flash mode not supported");
    flash_ = mode;
}

bool CaptureDevice::isFocusModeSupported(CaptureFocusMode mode) const {
    // The front camera has fixed focus: Locked is the only mode it supports.
    return position_ == CaptureDevicePosition::Back || mode == CaptureFocusMode::Locked;
}

void CaptureDevice::setFocusMode(CaptureFocusMode mode) {
    requireLock();
    focus_ = mode;
}

void CaptureDevice::setFocusPointOfInterest(Point p) {
    requireLock();
    // Points are fractions of the picture, kept within 0 to 1: (1.4, -0.2) becomes (1, 0).
    focusPoint_ = Point(std::clamp(p.x, 0.0, 1.0), std::clamp(p.y, 0.0, 1.0));
}

void CaptureDevice::setExposureMode(CaptureExposureMode mode) {
    requireLock();
    exposure_ = mode;
}

void CaptureDevice::setExposurePointOfInterest(Point p) {
    requireLock();
    exposurePoint_ = Point(std::clamp(p.x, 0.0, 1.0), std::clamp(p.y, 0.0, 1.0));
}

void CaptureDevice::setSubjectAreaChangeMonitoringEnabled(bool enabled) {
    requireLock();
    monitoring_ = enabled;
}

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::create(const std::shared_ptr<CaptureDevice>& device, Error* error) {
    if (!device) {
        if (error) *error = Error(CaptureDevice::kErrorDomain, CaptureDevice::NoCamera, "没有摄像头");
        return nullptr;
    }
    if (!cameraUsable(error)) return nullptr;
    return std::make_shared<CaptureDeviceInput>(device);
}

Size CaptureDeviceInput::cleanAperture() const {
    Size s = CaptureDevice::frameSource().frameSize();
    // Given in landscape, the longer side as width, however the frames stand: 960 x 1280 gives
    // 1280 x 960.
    return Size(std::max(s.width, s.height), std::min(s.width, s.height));
}

void CaptureConnection::setVideoScaleAndCropFactor(double factor) {
    scale_ = std::clamp(factor, 1.0, videoMaxScaleAndCropFactor());
}

// --- session ---

CaptureSession::~CaptureSession() {
    if (timer_) timer_->invalidate();
    // Outputs point back at the session without owning it. Cleared here, an output that outlives
    // the session reports a failed capture instead of following a dead pointer.
    for (auto& o : outputs_) o->session_ = nullptr;
}

bool CaptureSession::canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const {
    return input && inputs_.empty();  // one camera at a time
}

bool CaptureSession::addInput(const std::shared_ptr<CaptureDeviceInput>& input) {
    if (!canAddInput(input)) return false;
    inputs_.push_back(input);
    if (observer_) observer_();
    return true;
}

void CaptureSession::removeInput(const std::shared_ptr<CaptureDeviceInput>& input) {
    // Frees the single input slot, so switching cameras means removing the old input before adding
    // the new one. The observer is not called here; the next tick or addInput() does that.
    inputs_.erase(std::remove(inputs_.begin(), inputs_.end(), input), inputs_.end());
}

bool CaptureSession::canAddOutput(const std::shared_ptr<CaptureStillImageOutput>& output) const {
    // An output belongs to one session at a time; addOutput() ignores one that is already
    // attached.
    return output && !output->session_;
}

void CaptureSession::addOutput(const std::shared_ptr<CaptureStillImageOutput>& output) {
    if (!canAddOutput(output)) return;
    output->session_ = this;
    outputs_.push_back(output);
}

void CaptureSession::startRunning() {
    if (running_) return;
    running_ = true;
    // Frame time starts at 0 with each start, so a folder begins again at its first picture.
    started_ = Date::now().timeIntervalSince1970();
    // Weak, so that the timer does not keep the session alive. The session must be owned by a
    // shared_ptr, or the ticks find nothing to call.
    std::weak_ptr<CaptureSession> weak = weak_from_this();
    // A folder of frames moves; a still picture or the pattern's marker too, so one timer serves.
    timer_ = Timer::scheduled(1.0 / kFramesPerSecond, true, [weak](Timer&) {
        if (auto self = weak.lock())
            if (self->observer_) self->observer_();
    });
    // Shows the first frame at once instead of after the first tenth of a second.
    if (observer_) observer_();
}

void CaptureSession::stopRunning() {
    running_ = false;
    if (timer_) timer_->invalidate();
    timer_.reset();
    // Called with running_ already false: the preview asks for a frame, gets none and goes blank.
    if (observer_) observer_();
}

ImagePtr CaptureSession::currentFrame(ImagePtr spent) const {
    if (!running_ || inputs_.empty()) return nullptr;
    auto& st = captureDeviceState();
    // Held while the frame is made, and patternFrame() takes its own mutex inside it. Code that
    // needs both must take them in this order.
    std::lock_guard<std::mutex> lock(st.mutex);
    return st.source.frameAt(Date::now().timeIntervalSince1970() - started_, inputs_.front()->device()->position(),
                             std::move(spent));
}

int CaptureStillImageOutput::pendingCaptures() { return gPendingCaptures.load(); }

std::shared_ptr<CaptureConnection> CaptureStillImageOutput::connectionWithVideo() const {
    return session_ && !session_->inputs().empty() ? connection_ : nullptr;
}

void CaptureStillImageOutput::captureStillImageAsynchronously(
    std::function<void(const std::string& jpeg, const Error* error)> handler) {
    // Taken now, on the caller's thread, so the photo shows the moment of the call however long
    // the queue is. Without a running session and an input it is null, and the handler gets the
    // error.
    ImagePtr frame = session_ ? session_->currentFrame() : nullptr;
    double factor = connection_->videoScaleAndCropFactor();
    // The shared flag is captured instead of the output, so the output may be destroyed before the
    // job ends.
    auto capturing = capturing_;
    *capturing = true;
    ++gPendingCaptures;
    DispatchQueue::global().async([capturing, frame, factor, handler]() mutable {
        std::string jpeg;
        std::optional<Error> error;
        if (!frame) {
            error = Error(CaptureDevice::kErrorDomain, CaptureDevice::CaptureFailed, "相机没有在运行");
        } else {
            ImagePtr cut = frame;
            if (factor > 1) {
                // Zoom keeps the centre: factor 2 on 960 x 1280 cuts 480 x 640 from (240, 320).
                double w = frame->pixelWidth() / factor, h = frame->pixelHeight() / factor;
                cut = frame->cropped(Rect((frame->pixelWidth() - w) / 2, (frame->pixelHeight() - h) / 2, w, h));
            }
            // Only the bytes go on: the frame is no longer the capture's while the handler decodes
            // them (the preview may take its bitmap for the next one).
            frame.reset();
            if (cut) jpeg = cut->jpegData(0.9);
            // Without zoom, cut is a second reference to the same frame, so it has to go as well
            // before the handler runs.
            cut.reset();
            if (jpeg.empty()) error = Error(CaptureDevice::kErrorDomain, CaptureDevice::CaptureFailed, "拍照失败");
        }
        *capturing = false;
        // Runs on the background queue, not the main thread. The capturing flag is already down,
        // so the handler can start another capture.
        if (handler) handler(jpeg, error ? &*error : nullptr);
        // Lowered after the handler returns, so a count of zero also means that the handlers are
        // done.
        --gPendingCaptures;
    });
}

// --- preview ---

CaptureVideoPreviewLayer::CaptureVideoPreviewLayer(std::shared_ptr<CaptureSession> session) : session_(std::move(session)) {
    setVideoGravity(gravity_);
    setBackgroundColor(Color(0, 0, 0, 1));
}

// Following needs shared_from_this(), which does not work inside the constructor, hence this
// second step.
std::shared_ptr<CaptureVideoPreviewLayer> CaptureVideoPreviewLayer::create(std::shared_ptr<CaptureSession> session) {
    auto layer = std::make_shared<CaptureVideoPreviewLayer>(session);
    layer->setFollowsSession(true);
    return layer;
}

void CaptureVideoPreviewLayer::setFollowsSession(bool follows) {
    if (!follows) {
        // The session has a single observer slot, so this clears whatever observer is in it.
        if (session_) session_->setFrameObserver(nullptr);
        setContents(nullptr);
        return;
    }
    // The layer owns the session and the session owns the observer; a strong pointer here would
    // close a cycle and neither would be freed.
    std::weak_ptr<CaptureVideoPreviewLayer> weak = std::static_pointer_cast<CaptureVideoPreviewLayer>(shared_from_this());
    if (session_)
        session_->setFrameObserver([weak] {
            if (auto l = weak.lock()) l->refresh();
        });
    refresh();
}

void CaptureVideoPreviewLayer::setVideoGravity(VideoGravity gravity) {
    gravity_ = gravity;
    setContentsGravity(gravity == VideoGravity::ResizeAspectFill ? ContentsGravity::ResizeAspectFill
                       : gravity == VideoGravity::Resize         ? ContentsGravity::Resize
                                                                 : ContentsGravity::ResizeAspect);
}

void CaptureVideoPreviewLayer::refresh() {
    // The frame shown goes before the next is made, and lends it its bitmap where nobody else
    // holds it; nothing is drawn in between, so the user sees the one frame follow the other.
    ImagePtr spent = contents();
    // Drops the layer's own reference, which leaves spent as the last one unless a capture holds
    // the frame too. Within the same step the pattern returns this very image, and it is simply
    // set again.
    setContents(nullptr);
    setContents(session_ ? session_->currentFrame(std::move(spent)) : nullptr);
}

}  // namespace phone
