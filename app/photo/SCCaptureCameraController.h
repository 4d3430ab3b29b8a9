#pragma once
// The app's own full-screen camera: a square live preview under a black top bar, the shutter,
// the flash and front/back switches, a zoom slider shown while pinching, a focus ring where the
// preview is tapped, and a two-tab bar ("拍照", "相册") whose album tab hands control back to the
// host. A picture taken goes as a square to the beautify screen with the host's run data and
// card. Main thread only (the capture's answer comes back here).
#include <functional>
#include <memory>
#include <optional>

#include "app/Records/ZRShareRunningData.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/photo/SCCaptureSessionManager.h"
#include "app/photo/SCSlider.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/SpinnerView.h"
#include "phone/ui/ViewController.h"

class SCCaptureCameraController : public phone::ViewController, public SCCaptureSessionManagerDelegate {
public:
    static constexpr double kTopBarHeight = 60;
    static constexpr double kCurtainSeconds = 0.38;
    static constexpr double kShutterRestSeconds = 2;
    static constexpr double kSliderHideDelay = 3.88;
    static constexpr const char* kOrientationChangeNotification = "kNotificationOrientationChange";

    ~SCCaptureCameraController() override;

    phone::Rect previewRect;
    std::function<void(phone::ImagePtr)> getImage;
    std::function<void()> changeToPhone;
    std::optional<ZRShareRunningData> shareRunningData;
    std::shared_ptr<ZRCalendarCard> calendarCard;

    bool prefersStatusBarHidden() const override { return true; }
    // The interface orientations, numbered as the platform's, and the mask of all four.
    enum InterfaceOrientation : long {
        kInterfaceOrientationPortrait = 1,
        kInterfaceOrientationPortraitUpsideDown = 2,
        kInterfaceOrientationLandscapeRight = 3,
        kInterfaceOrientationLandscapeLeft = 4,
    };
    static constexpr unsigned long kInterfaceOrientationMaskAll = (1ul << kInterfaceOrientationPortrait) |
                                                                  (1ul << kInterfaceOrientationPortraitUpsideDown) |
                                                                  (1ul << kInterfaceOrientationLandscapeRight) |
                                                                  (1ul << kInterfaceOrientationLandscapeLeft);
    // The screen stands portrait: it never turns by itself. Both questions post
    // kOrientationChangeNotification each time they are asked.
    bool shouldAutorotate();
    bool shouldAutorotateToInterfaceOrientation(long orientation);
    unsigned long supportedInterfaceOrientations() const { return kInterfaceOrientationMaskAll; }
    long preferredInterfaceOrientationForPresentation() const { return kInterfaceOrientationPortrait; }
    // The handler of kOrientationChangeNotification: it would turn the screen's set of camera
    // buttons after the device, and that set stays empty.
    void orientationDidChange() {}

    void takePictureBtnPressed();
    void flashBtnPressed();
    void switchCameraBtnPressed();
    void dismissBtnPressed();
    void phoneBtnClick();
    void handlePinch(phone::GestureRecognizer& pinch);
    void setSliderAlpha(bool touchEnded);
    void showCameraCover(bool close);
    void didCapturePhotoWithError(const phone::Error& error) override;
    void touchesBegan(const phone::TouchSet& touches, const phone::Event* event) override;

    SCCaptureSessionManager* captureManager() const { return captureManager_.get(); }
    phone::Button* shutterButton() const { return shutter_.get(); }
    phone::Button* flashButton() const { return flash_.get(); }
    phone::Button* switchButton() const { return switch_.get(); }
    phone::View* bottomContainerView() const { return bottomContainerView_.get(); }
    phone::View* doneCameraUpView() const { return doneCameraUpView_.get(); }
    phone::View* doneCameraDownView() const { return doneCameraDownView_.get(); }
    phone::ImageView* focusImageView() const { return focusImageView_.get(); }
    SCSlider* scSlider() const { return scSlider_.get(); }
    phone::Point currTouchPoint() const { return currTouchPoint_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    std::shared_ptr<phone::Button> buildButton(const phone::Rect& frame, const char* normal, const char* highlighted,
                                               const char* selected, std::function<void()> action, phone::View& parent);
    void handleCapturedImage(const phone::ImagePtr& image);
    bool smallScreen() const;

    std::unique_ptr<SCCaptureSessionManager> captureManager_;
    std::shared_ptr<phone::View> topContainerView_, bottomContainerView_;
    std::shared_ptr<phone::View> doneCameraUpView_, doneCameraDownView_;
    std::shared_ptr<phone::ImageView> focusImageView_;
    std::shared_ptr<SCSlider> scSlider_;
    std::shared_ptr<phone::Button> shutter_, flash_, switch_;
    std::shared_ptr<phone::SpinnerView> indicator_;
    phone::Point currTouchPoint_;
    bool hasCamera_ = true;
};
