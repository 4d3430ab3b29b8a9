// The obtain-photo container with its camera child: a shot becomes a 2W square on the beautify
// screen, the shutter rests until the shot is handled, the flash cycles, the tabs swap the
// children, and the card detail's camera button opens the container.
#include <gtest/gtest.h>

#include <memory>

#include "app/photo/SCCaptureCameraController.h"
#include "app/photo/ZRBeautifyImageViewController.h"
#include "app/photo/ZRObtainImageByPhoneVC.h"
#include "app/photo/ZRObtainImageVC.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/media/CaptureSession.h"
#include "phone/ui/ImageNamed.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/photo/HeldBackgroundQueue.h"
#include "tests/app/photo/PhotoScreensFixture.h"

using zestrel::testing::HeldBackgroundQueue;
using zestrel::testing::PhotoScreensTest;

namespace {

class ZRObtainImageVCTest : public PhotoScreensTest {
protected:
    void SetUp() override {
        PhotoScreensTest::SetUp();
        phone::CaptureDevice::setFrameSource(
            phone::CaptureFrameSource::still(phone::Image::withColor(phone::Color(0, 0.5, 1, 1), phone::Size(600, 800))));
        obtain = std::make_shared<ZRObtainImageVC>();
        nav = show(obtain);
    }
    SCCaptureCameraController& camera() { return *obtain->obtainImageByCameraVC; }
    // Waits for the capture on its thread and its hop back.
    void waitForShot() {
        for (int i = 0; i < 20 && !dynamic_cast<ZRBeautifyImageViewController*>(nav->topViewController()); ++i) {
            phone::RunLoop::main().runUntil([&] { return dynamic_cast<ZRBeautifyImageViewController*>(nav->topViewController()) != nullptr; }, 0.2);
            advance(0.1);
        }
    }
    std::shared_ptr<ZRObtainImageVC> obtain;
    std::shared_ptr<phone::NavigationController> nav;
};

TEST_F(ZRObtainImageVCTest, AShotBecomesTheSquareOnTheBeautifyScreenAndTheShutterRests) {
    EXPECT_EQ(obtain->currentVC, obtain->obtainImageByCameraVC);
    EXPECT_EQ(camera().bottomContainerView()->frame(), phone::Rect(0, 60 + 375, 375, 667 - 435 - 50));
    tapView(*camera().shutterButton());
    EXPECT_FALSE(camera().shutterButton()->isUserInteractionEnabled());
    waitForShot();
    auto* beautify = dynamic_cast<ZRBeautifyImageViewController*>(nav->topViewController());
    ASSERT_TRUE(beautify);
    ASSERT_TRUE(beautify->tailoredImage);
    EXPECT_EQ(beautify->tailoredImage->pixelWidth(), 750);
    EXPECT_EQ(beautify->tailoredImage->pixelHeight(), 750);
    phone::Color c = beautify->tailoredImage->pixelColor(375, 375);
    EXPECT_NEAR(c.blue, 1, 0.02) << "what the camera saw";
    EXPECT_FALSE(camera().shutterButton()->isUserInteractionEnabled()) << "a second press takes no second shot";
    advance(2.1);
    EXPECT_TRUE(camera().shutterButton()->isUserInteractionEnabled());
    EXPECT_DOUBLE_EQ(camera().doneCameraUpView()->frame().size.height, 0) << "the curtains open again";
}

// The camera stands portrait: it offers every orientation, prefers portrait, never turns by
// itself, and each question is told to the screen's orientation observers.
TEST_F(ZRObtainImageVCTest, TheCameraAnswersForPortraitAndTellsEachQuestion) {
    using C = SCCaptureCameraController;
    int told = 0;
    auto token = phone::NotificationCenter::defaultCenter().addObserver(
        C::kOrientationChangeNotification, [&](const phone::Notification&) { ++told; });
    EXPECT_FALSE(camera().shouldAutorotate());
    const struct {
        long orientation;
        bool answer;
    } cases[] = {{C::kInterfaceOrientationPortrait, true},
                 {C::kInterfaceOrientationPortraitUpsideDown, false},
                 {C::kInterfaceOrientationLandscapeLeft, false},
                 {C::kInterfaceOrientationLandscapeRight, false}};
    for (const auto& c : cases) EXPECT_EQ(camera().shouldAutorotateToInterfaceOrientation(c.orientation), c.answer);
    EXPECT_EQ(told, 5);
    EXPECT_EQ(camera().supportedInterfaceOrientations(), 30u);
    EXPECT_EQ(camera().preferredInterfaceOrientationForPresentation(), C::kInterfaceOrientationPortrait);
    phone::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(ZRObtainImageVCTest, TheFlashCyclesFromAutomaticThroughOnAndOff) {
    auto device = phone::CaptureDevice::defaultVideoDevice();
    EXPECT_EQ(device->flashMode(), phone::CaptureFlashMode::Auto);
    const std::pair<phone::CaptureFlashMode, const char*> steps[] = {
        {phone::CaptureFlashMode::On, "sg_k.png"}, {phone::CaptureFlashMode::Off, "sg_g.png"}, {phone::CaptureFlashMode::Auto, "sg_zd.png"}};
    for (const auto& [mode, image] : steps) {
        tapView(*camera().flashButton());
        EXPECT_EQ(device->flashMode(), mode);
        EXPECT_EQ(camera().flashButton()->imageForState(phone::ControlStateNormal), phone::imageNamed(image));
    }
}

TEST_F(ZRObtainImageVCTest, TheTabsSwapTheChildrenAndTheAlbumKeepsItsPhoto) {
    for (int round = 0; round < 2; ++round) {
        tap(phone::Point(375 * 3 / 4.0, 667 - 25));  // "相册"
        settle();
        EXPECT_EQ(obtain->currentVC, obtain->obainImageByPhoneVC);
        EXPECT_EQ(obtain->childViewControllers().size(), 1u);
        ASSERT_TRUE(obtain->obainImageByPhoneVC->originalImageView());
        const phone::ImagePtr shown = obtain->obainImageByPhoneVC->originalImageView()->image();
        tap(phone::Point(375 / 4.0, 667 - 25));  // "拍照"
        settle();
        EXPECT_EQ(obtain->currentVC, obtain->obtainImageByCameraVC);
        EXPECT_EQ(obtain->childViewControllers().size(), 1u);
        EXPECT_EQ(obtain->view()->subviews().size(), 1u);
        EXPECT_EQ(obtain->obainImageByPhoneVC->originalImageView()->image(), shown);
    }
}

TEST_F(ZRObtainImageVCTest, AFailedShotSaysSoAndCloses) {
    camera().captureManager()->session()->stopRunning();  // the capture then fails
    auto other = std::make_shared<phone::ViewController>();
    nav->setViewControllers({other, obtain}, false);
    tapView(*camera().shutterButton());
    for (int i = 0; i < 20 && nav->topViewController() != other.get(); ++i) {
        phone::RunLoop::main().runUntil([&] { return nav->topViewController() == other.get(); }, 0.2);
        advance(0.1);
    }
    EXPECT_EQ(zestrel::testing::lastToastText(), "获取照片失败,请重试");
    EXPECT_EQ(nav->topViewController(), other.get());
}

// Its workers wake after the hold has gone, and every one comes back to the pool: a hold made
// next has them all.
TEST(HeldBackgroundQueueTest, ReleasedWorkersOutliveTheHoldAndComeBackToThePool) {
    for (int round = 0; round < 3; ++round) {
        auto hold = std::make_unique<HeldBackgroundQueue>();
        ASSERT_TRUE(hold->held());
        hold.reset();
        HeldBackgroundQueue next;
        ASSERT_TRUE(next.held()) << "round " << round;
    }
}

// A shot that fails after the camera closed finds no screen to tell: nothing is shown, nothing
// calls into the closed screen.
TEST_F(ZRObtainImageVCTest, AShotThatFailsAfterTheCameraClosedTellsNoOne) {
    zestrel::testing::forgetToastText();
    camera().captureManager()->session()->stopRunning();  // the capture then fails
    std::weak_ptr<phone::ViewController> closed = obtain->obtainImageByCameraVC;
    {
        HeldBackgroundQueue hold;
        ASSERT_TRUE(hold.held());
        tapView(*camera().shutterButton());
        advance(0.05);  // the accelerometer's sample: the capture is asked for, and waits
        ASSERT_EQ(phone::CaptureStillImageOutput::pendingCaptures(), 1);
        window->setRootViewController(std::make_shared<phone::ViewController>());  // the camera closes
        nav.reset();
        obtain.reset();
        ASSERT_TRUE(closed.expired());
    }
    ASSERT_TRUE(phone::RunLoop::main().runUntil([] { return phone::CaptureStillImageOutput::pendingCaptures() == 0; }, 20));
    advance(0.5);
    EXPECT_NE(zestrel::testing::lastToastText(), "获取照片失败,请重试");
}

}  // namespace

// The camera's preview holds no frame while a screen covers it (the test pattern's frames are
// 4.9 MB, and nothing else keeps them), and shows the running session's frames again on return.
TEST_F(ZRObtainImageVCTest, ACoveredCameraHoldsNoFrameAndShowsTheSessionsOnReturn) {
    phone::CaptureDevice::setFrameSource(phone::CaptureFrameSource::testPattern());
    auto& preview = *camera().captureManager()->previewLayer();
    preview.refresh();
    std::weak_ptr<phone::Image> shown = preview.contents();
    ASSERT_FALSE(shown.expired());
    nav->pushViewController(std::make_shared<phone::ViewController>(), true);
    settle();
    EXPECT_FALSE(preview.contents());
    EXPECT_TRUE(shown.expired()) << "the frame is let go";
    nav->popViewControllerAnimated(true);
    EXPECT_TRUE(preview.contents()) << "from the start of the way back";
    settle();
    EXPECT_TRUE(preview.contents()) << "and follows the frames again";
}
