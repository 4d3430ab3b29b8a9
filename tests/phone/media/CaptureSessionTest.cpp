// The camera stand-in: devices and their locks, frames from the chosen source, a still capture
// that is a real JPEG, permissions.
#include "phone/media/CaptureSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "phone/foundation/RunLoop.h"
#include "phone/media/ImagePickerController.h"
#include "phone/media/PhotoImageReader.h"

using namespace phone;

namespace {

class CaptureSessionTest : public ::testing::Test {
protected:
    // The virtual clock goes in after the loop is reset, and from then on time moves through
    // advance() instead of real waiting, which makes the frame steps below repeatable.
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().useVirtualClock(1'000'000);
        ImagePickerController::reset();
        CaptureDevice::reset();
    }
    void TearDown() override {
        CaptureDevice::reset();
        ImagePickerController::reset();
        RunLoop::main().reset();
    }
    // A session running the camera at `position`, with a still output.
    std::shared_ptr<CaptureSession> running(CaptureDevicePosition position) {
        // Builds a session from the device at that position, adds a fresh still output and starts
        // it. With no matching device the session would run without an input.
        auto session = std::make_shared<CaptureSession>();
        for (auto& d : CaptureDevice::devices()) {
            if (d->position() == position) {
                EXPECT_TRUE(session->addInput(CaptureDeviceInput::create(d)));
            }
        }
        // Each call replaces the member, so capture() and the zoom settings act on the session
        // started last.
        output = std::make_shared<CaptureStillImageOutput>();
        session->addOutput(output);
        session->startRunning();
        return session;
    }
    // Turns the asynchronous capture into a plain call: it asks for a shot, then spins the main
    // loop until the answer has been posted back. Bytes and error are returned together, so a
    // failed shot is an empty string plus an error.
    std::pair<std::string, std::optional<Error>> capture() {
        std::string jpeg;
        std::optional<Error> error;
        bool done = false;
        // As callers do: the answer comes on a background queue and hops to the main one.
        output->captureStillImageAsynchronously([&](const std::string& bytes, const Error* e) {
            // The posted block runs after this callback has returned, so it takes the error by
            // value instead of keeping a pointer that belongs to the caller.
            std::optional<Error> copy;
            if (e) copy = *e;
            RunLoop::main().post([&, bytes, copy] {
                jpeg = bytes;
                error = copy;
                done = true;
            });
        });
        // The blocks write to this function's locals by reference, so it has to wait for done
        // before it returns them.
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return done; }, 10));
        return {jpeg, error};
    }
    std::shared_ptr<CaptureStillImageOutput> output;
};

TEST_F(CaptureSessionTest, AStillCaptureIsAJpegOfWhatTheCameraSeesCutByTheZoom) {
    auto picture = Image::withColor(Color(0, 0, 1, 1), Size(400, 300));
    CaptureDevice::setFrameSource(CaptureFrameSource::still(picture));
    auto session = running(CaptureDevicePosition::Back);
    auto preview = CaptureVideoPreviewLayer::create(session);
    ASSERT_TRUE(preview->contents());
    EXPECT_EQ(preview->contents()->pixelWidth(), 400);

    auto [jpeg, error] = capture();
    ASSERT_FALSE(error);
    auto info = PhotoImageReader::readInfo(jpeg);
    ASSERT_TRUE(info) << "a real JPEG";
    EXPECT_EQ(info->pixelWidth, 400);
    // The zoom cuts the picture instead of enlarging it: 400 pixels across at factor 2 leave 200.
    // A factor under 1 is raised to 1, as the 0.5 below shows.
    output->connectionWithVideo()->setVideoScaleAndCropFactor(2);
    EXPECT_EQ(PhotoImageReader::readInfo(capture().first)->pixelWidth, 200);
    output->connectionWithVideo()->setVideoScaleAndCropFactor(0.5);
    EXPECT_EQ(output->connectionWithVideo()->videoScaleAndCropFactor(), 1);

    // The output stays attached to the stopped session, yet a shot still answers, with
    // CaptureFailed and no bytes, so callers waiting on the callback are not left hanging.
    session->stopRunning();
    auto stopped = capture();
    EXPECT_TRUE(stopped.first.empty());
    ASSERT_TRUE(stopped.second);
    EXPECT_EQ(stopped.second->code, CaptureDevice::CaptureFailed);
}

TEST_F(CaptureSessionTest, TheFrontAndBackCamerasSeeThePatternDifferently) {
    auto back = running(CaptureDevicePosition::Back);
    ImagePtr backFrame = back->currentFrame();
    ASSERT_TRUE(backFrame);
    EXPECT_EQ(backFrame->pixelWidth(), 960);
    auto front = running(CaptureDevicePosition::Front);
    ImagePtr frontFrame = front->currentFrame();
    EXPECT_NE(backFrame->pixelColor(10, 10), frontFrame->pixelColor(10, 10));
    // The front pattern is the back one mirrored: column 10 from the left matches column 960 - 1 -
    // 10 = 949 on the other side. Row 10 in column 10 is clear of the marker and the dark band, so
    // the bars alone are compared.
    EXPECT_EQ(backFrame->pixelColor(10, 10), frontFrame->pixelColor(949, 10));
    RunLoop::main().advance(0.35);
    // This compares image pointers, so it shows that a new frame object was made.
    EXPECT_NE(back->currentFrame(), backFrame) << "the marker moves";
}

// The test pattern as the user has always seen it, worked out pixel by pixel: seven bars (the
// front camera's the other way), a dark band at the bottom, and a dark 80 × 80 marker that moves
// down 64 rows a frame.
std::vector<uint8_t> capturePatternReference(int step, bool front) {
    const int w = 960, h = 1280;
    static const uint8_t bars[7][3] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                                       {235, 16, 235}, {235, 16, 16}, {16, 16, 235}};
    std::vector<uint8_t> px(size_t(w) * h * 4);
    // The marker's top row wraps at 1200 so that all 80 rows fit in the picture. Step 3 gives 192
    // and step 15 gives 960.
    const int markerY = (step * 64) % (h - 80);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer division picks the bar: x = 480 gives 3360 / 960 = 3, the green one, and x =
            // 959 gives 6.
            int bar = std::min(6, x * 7 / w);
            if (front) bar = 6 - bar;
            // The marker covers columns 440 to 519. The band starts below row 1280 * 9 / 10 =
            // 1152, so 1153 is its first row. Both paint over the bars.
            bool dark = (y >= markerY && y < markerY + 80 && x >= w / 2 - 40 && x < w / 2 + 40) || y > h * 9 / 10;
            uint8_t* p = px.data() + (size_t(y) * w + x) * 4;
            for (int c = 0; c < 3; ++c) p[c] = dark ? 20 : bars[bar][c];
            p[3] = 255;
        }
    return px;
}

// Frames and shots keep their pixels and bytes however the frames are made: each step of both
// cameras, a frame drawn again after another one (whose bitmap it may take), and the JPEG of a
// shot at both zooms.
TEST_F(CaptureSessionTest, ThePatternsFramesAndShotsKeepTheirPixels) {
    const CaptureFrameSource pattern = CaptureFrameSource::testPattern();
    for (bool front : {false, true}) {
        // Step 16 shows the pattern starting over, and going back to 3 after it shows that a frame
        // depends on its time and not on the frame drawn before.
        for (int step : {0, 1, 7, 15, 16, 3}) {
            SCOPED_TRACE(::testing::Message() << (front ? "front" : "back") << " step " << step);
            // A step lasts a tenth of a second. The extra 0.05 aims at its middle, so rounding
            // cannot tip the time into a neighbouring step: step 7 is asked for at 0.75.
            ImagePtr frame = pattern.frameAt(step / 10.0 + 0.05, front ? CaptureDevicePosition::Front : CaptureDevicePosition::Back);
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->pixelWidth(), 960);
            EXPECT_EQ(frame->pixelHeight(), 1280);
            EXPECT_TRUE(frame->isOpaque());
            EXPECT_EQ(frame->orientation(), ImageOrientation::Up);
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing two vectors of 960 *
            // 1280 * 4 = 4,915,200 bytes.
            EXPECT_TRUE(frame->rgbaPixels() == capturePatternReference(step % 16, front));
        }
    }

    // The preview's frames, one after another while the session runs.
    auto session = running(CaptureDevicePosition::Back);
    auto preview = CaptureVideoPreviewLayer::create(session);
    for (int tick = 0; tick < 20; ++tick) {
        RunLoop::main().advance(0.1);
        ASSERT_TRUE(preview->contents());
        const std::vector<uint8_t> shown = preview->contents()->rgbaPixels();
        int markerY = 0;  // the frame's step, read from where its marker is
        while (markerY < 1200 && shown[(size_t(markerY) * 960 + 480) * 4] != 20) ++markerY;
        SCOPED_TRACE(::testing::Message() << "tick " << tick << ", marker at " << markerY);
        ASSERT_EQ(markerY % 64, 0);
        EXPECT_TRUE(shown == capturePatternReference(markerY / 64, false));
    }

    preview.reset();
    // Frames count from the session's own start, so 0.35 seconds into this new session the step is
    // 3, whatever the loop above has added to the clock.
    session = running(CaptureDevicePosition::Back);
    RunLoop::main().advance(0.35);
    ImagePtr expected = Image::fromRGBA(960, 1280, capturePatternReference(3, false).data());
    auto [jpeg, error] = capture();
    ASSERT_FALSE(error);
    // Equal bytes need the same pixels and the same 0.9 quality, so a change of either in the
    // still output breaks this.
    EXPECT_TRUE(jpeg == expected->jpegData(0.9)) << "the shot's bytes";
    output->connectionWithVideo()->setVideoScaleAndCropFactor(2);
    // Factor 2 keeps the middle: half of 960 x 1280 is 480 x 640, and the margins are (960 - 480)
    // / 2 = 240 and (1280 - 640) / 2 = 320.
    EXPECT_TRUE(capture().first == expected->cropped(Rect(240, 320, 480, 640))->jpegData(0.9));
}

TEST_F(CaptureSessionTest, ModesNeedTheLockAndFollowWhatTheDeviceHas) {
    auto devices = CaptureDevice::devices();
    ASSERT_EQ(devices.size(), 2u);
    auto back = devices[0], front = devices[1];
    EXPECT_EQ(back->position(), CaptureDevicePosition::Back);
    // Setting a mode without holding the lock throws; it is not silently dropped.
    EXPECT_THROW(back->setFlashMode(CaptureFlashMode::On), Exception);
    ASSERT_TRUE(back->lockForConfiguration());
    back->setFlashMode(CaptureFlashMode::Auto);
    back->setFocusPointOfInterest(Point(2, -1));
    // Each coordinate is held to 0..1 on its own, so (2, -1) becomes (1, 0).
    EXPECT_EQ(back->focusPointOfInterest(), Point(1, 0));
    back->unlockForConfiguration();
    // The mode outlives the lock; unlocking does not undo it.
    EXPECT_EQ(back->flashMode(), CaptureFlashMode::Auto);
    EXPECT_FALSE(front->hasFlash());
    EXPECT_FALSE(front->isFocusPointOfInterestSupported());
    CaptureDevice::setBackCameraHasFlash(false);
    // The switch reaches a device object fetched earlier, so callers should ask hasFlash() again
    // and not remember the answer.
    EXPECT_FALSE(back->hasFlash());

    CaptureDevice::setLockFails(true);
    Error error;
    EXPECT_FALSE(back->lockForConfiguration(&error));
    EXPECT_EQ(error.code, CaptureDevice::LockFailed);
}

TEST_F(CaptureSessionTest, NoCameraOrNoPermissionGivesNoInput) {
    ImagePickerController::setCameraAuthorizationStatus(CameraAuthorizationStatus::Denied);
    Error error;
    // A denied permission leaves the device listed but yields no input, and the reason goes into
    // the error argument.
    EXPECT_FALSE(CaptureDeviceInput::create(CaptureDevice::defaultVideoDevice(), &error));
    EXPECT_EQ(error.code, CaptureDevice::NotAuthorized);
    ImagePickerController::setCameraAvailable(false);
    EXPECT_TRUE(CaptureDevice::devices().empty());
    EXPECT_FALSE(CaptureDeviceInput::create(CaptureDevice::defaultVideoDevice(), &error));
    // Permission is still denied here, so NoCamera shows that a missing camera is reported ahead
    // of a missing permission.
    EXPECT_EQ(error.code, CaptureDevice::NoCamera);
}

}  // namespace
