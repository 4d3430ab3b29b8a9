/*
 * Builds the camera screen in code and ties its controls to SCCaptureSessionManager, which runs
 * the capture session and the preview layer. viewDidLoad has to run first, since it creates that
 * manager and the views the other handlers use. A shutter press closes the curtains and waits for
 * one of two answers: an image, passed on to the beautify screen, or an error through the
 * delegate, which leaves the camera. Pinch and slider both change the manager's scaleNum. Blocks
 * posted to the main queue hold the controller weakly and do nothing once it has gone.
 */
#include "app/photo/SCCaptureCameraController.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Foundation/ZRHUD.h"
#include "app/photo/ZRBeautifyImageViewController.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/RunLoop.h"
#include "phone/media/CaptureSession.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Application.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/PinchGestureRecognizer.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Touch.h"

namespace {

// Turns a controller call into a button action. The controller owns the views that own the
// buttons, so a strong pointer in the action would close a cycle and keep the controller alive for
// good. While f runs, the locked pointer holds the controller, which matters when f dismisses the
// screen.
template <typename F>
std::function<void()> cameraAction(const std::weak_ptr<phone::ViewController>& weak, F f) {
    return [weak, f] {
        if (auto s = std::static_pointer_cast<SCCaptureCameraController>(weak.lock())) f(*s);
    };
}

}  // namespace

SCCaptureCameraController::~SCCaptureCameraController() {
    phone::NotificationCenter::defaultCenter().removeObserver(this);
}

// iPads count as small too. A true answer shrinks the tab bar from 50 to 40, the tab font from 18
// to 14 and the shutter from 94 to 40.
bool SCCaptureCameraController::smallScreen() const { return DeviceHelper::iPhone4() || DeviceHelper::iPad(); }

bool SCCaptureCameraController::shouldAutorotate() {
    phone::NotificationCenter::defaultCenter().post(kOrientationChangeNotification);
    return false;
}

bool SCCaptureCameraController::shouldAutorotateToInterfaceOrientation(long orientation) {
    phone::NotificationCenter::defaultCenter().post(kOrientationChangeNotification);
    return orientation == kInterfaceOrientationPortrait;
}

// A null or empty image name leaves that state without an image of its own. The button joins
// parent here, so the returned pointer is needed only to change it later.
std::shared_ptr<phone::Button> SCCaptureCameraController::buildButton(const phone::Rect& frame, const char* normal,
                                                                      const char* highlighted, const char* selected,
                                                                      std::function<void()> action, phone::View& parent) {
    auto b = std::make_shared<phone::Button>(frame);
    if (normal && *normal) b->setImage(phone::imageNamed(normal), phone::ControlStateNormal);
    if (highlighted && *highlighted) b->setImage(phone::imageNamed(highlighted), phone::ControlStateHighlighted);
    if (selected && *selected) b->setImage(phone::imageNamed(selected), phone::ControlStateSelected);
    b->addAction(phone::ControlEventTouchUpInside, [action](phone::Control&) { action(); });
    parent.addSubview(b);
    return b;
}

void SCCaptureCameraController::viewDidLoad() {
    const double W = phone::Screen::main().bounds().size.width;
    const double H = phone::Screen::main().bounds().size.height;
    const phone::Rect S = phone::Screen::main().bounds();
    const double B = smallScreen() ? 40 : 50;
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    view()->setBackgroundColor(phone::Color(0, 0, 0, 1));
    if (auto* nav = navigationController(); nav && !nav->isNavigationBarHidden()) nav->setNavigationBarHidden(true);
    phone::Application::shared().setStatusBarHidden(true, phone::StatusBarAnimation::Slide);
    auto& center = phone::NotificationCenter::defaultCenter();
    center.removeObserver(this);
    center.addObserver(kOrientationChangeNotification, [weak](const phone::Notification&) {
        if (auto self = std::dynamic_pointer_cast<SCCaptureCameraController>(weak.lock())) self->orientationDidChange();
    }, nullptr, this);

    // The session.
    captureManager_ = std::make_unique<SCCaptureSessionManager>();
    // Only a rect with all four fields zero counts as unset. With W = 320 the preview then becomes
    // (0, 60, 320, 320), right under the top bar.
    if (previewRect.size.width == 0 && previewRect.size.height == 0 && previewRect.origin.x == 0 && previewRect.origin.y == 0)
        previewRect = phone::Rect(0, kTopBarHeight, W, W);
    // Has to come before the subviews: the preview layer enters the view's layer here, and
    // whatever is added later lies over it. The opaque bars thus hide the part of the preview that
    // outgrows previewRect when doPinch scales it.
    captureManager_->configureWithParentLayer(*view(), previewRect);
    // This pointer shares the controller's reference count but points at its delegate base, so the
    // weak copy made in takePicture expires together with the controller.
    if (auto self = std::static_pointer_cast<SCCaptureCameraController>(weak.lock()))
        captureManager_->delegate = std::shared_ptr<SCCaptureSessionManagerDelegate>(self, self.get());

    // Top bar.
    topContainerView_ = std::make_shared<phone::View>(phone::Rect(0, 0, W, kTopBarHeight));
    topContainerView_->setBackgroundColor(phone::Color(0, 0, 0, 0));
    auto black = std::make_shared<phone::View>(phone::Rect(0, 0, W, kTopBarHeight));
    black->setBackgroundColor(phone::Color(0, 0, 0, 1));
    topContainerView_->addSubview(black);
    auto title = std::make_shared<phone::Label>(phone::Rect((W - 100) / 2, 0, 100, kTopBarHeight));
    title->setText("拍照");
    title->setFont(phone::Font::systemFont(18));
    title->setTextColor(phone::Color(1, 1, 1, 0.6));
    title->setTextAlignment(phone::TextAlignment::Center);
    topContainerView_->addSubview(title);
    view()->addSubview(topContainerView_);
    auto close = std::make_shared<ZRExpandButton>(phone::Rect(15, 21, 18, 18));
    close->setImage(phone::imageNamed("gb"));
    close->setExpandMargin(20);
    close->setAccessibilityLabel("关闭");
    auto closeAction = cameraAction(weak, [](SCCaptureCameraController& c) { c.dismissBtnPressed(); });
    close->addAction(phone::ControlEventTouchUpInside, [closeAction](phone::Control&) { closeAction(); });
    view()->addSubview(close);

    // The band under the preview.
    const double bandTop = kTopBarHeight + W;
    const double hc = H - bandTop - B;
    bottomContainerView_ = std::make_shared<phone::View>(phone::Rect(0, bandTop, W, hc));
    bottomContainerView_->setBackgroundColor(phone::Color(0, 0, 0, 1));
    view()->addSubview(bottomContainerView_);

    // Tab bar.
    auto tabs = std::make_shared<phone::View>(phone::Rect(0, S.size.height - B, S.size.width, B));
    tabs->setBackgroundColor(ColorHelper::colorWithHexString("#191a1c"));
    const double fontSize = smallScreen() ? 14 : 18;
    auto cameraTab = std::make_shared<phone::Button>(phone::Rect(0, 0, S.size.width / 2, B));
    cameraTab->setTitle("拍照");
    cameraTab->setTitleColor(ColorHelper::colorWithHexString("ffaf23", 1));
    cameraTab->titleLabel()->setFont(phone::Font::systemFont(fontSize));
    auto albumTab = std::make_shared<phone::Button>(phone::Rect(S.size.width / 2, 0, S.size.width / 2, B));
    albumTab->setTitle("相册");
    albumTab->setTitleColor(ColorHelper::colorWithHexString("ffffff", 0.6f));
    albumTab->titleLabel()->setFont(phone::Font::systemFont(fontSize));
    auto albumAction = cameraAction(weak, [](SCCaptureCameraController& c) { c.phoneBtnClick(); });
    albumTab->addAction(phone::ControlEventTouchUpInside, [albumAction](phone::Control&) { albumAction(); });
    auto underline = std::make_shared<phone::View>(phone::Rect(0, B - 4, S.size.width / 2, 3));
    underline->setBackgroundColor(ColorHelper::colorWithHexString("#feb022"));
    tabs->addSubview(cameraTab);
    tabs->addSubview(albumTab);
    tabs->addSubview(underline);
    view()->addSubview(tabs);

    // Camera buttons.
    const double K = smallScreen() ? 40 : 94;
    // Frames here are relative to the band. With W = 320, hc = 138 and K = 94 the shutter sits at
    // (113, 22), the flash is centred in the 113 points to its left at x = 43.5, and the switch in
    // the 113 to its right at 47 + 160 + 41 = 248.
    shutter_ = buildButton(phone::Rect((W - K) / 2, (hc - K) / 2, K, K), "pzan.png", "pzan_az.png", "",
                           cameraAction(weak, [](SCCaptureCameraController& c) { c.takePictureBtnPressed(); }),
                           *bottomContainerView_);
    shutter_->setAccessibilityLabel("拍摄");
    // The first picture is the one switchFlashMode uses for Auto, the mode
    // configureWithParentLayer has just set on a device with a flash, so icon and device start in
    // step.
    flash_ = buildButton(phone::Rect(((W - K) / 2 - 26) / 2, (hc - 26) / 2, 26, 26), "sg_zd.png", "", "",
                         cameraAction(weak, [](SCCaptureCameraController& c) { c.flashBtnPressed(); }), *bottomContainerView_);
    flash_->setAccessibilityLabel("闪光灯");
    switch_ = buildButton(phone::Rect(K / 2 + W / 2 + ((W - K) / 2 - 31) / 2, (hc - 26) / 2, 31, 26), "zhjt.png",
                          "zhjt_click.png", "", cameraAction(weak, [](SCCaptureCameraController& c) { c.switchCameraBtnPressed(); }),
                          *bottomContainerView_);
    switch_->setAccessibilityLabel("切换摄像头");

    // Focus ring and curtains.
    focusImageView_ = std::make_shared<phone::ImageView>(phone::Rect(0, 0, 60, 60));
    focusImageView_->setImage(phone::imageNamed("touch_focus_x.png"));
    focusImageView_->setAlpha(0);
    view()->addSubview(focusImageView_);
    // Zero height keeps the curtains unseen until showCameraCover stretches them. Added after the
    // bars, they cover the top bar as well.
    doneCameraUpView_ = std::make_shared<phone::View>(phone::Rect(0, 0, W, 0));
    doneCameraDownView_ = std::make_shared<phone::View>(phone::Rect(0, bandTop, W, 0));
    doneCameraUpView_->setBackgroundColor(phone::Color(0, 0, 0, 1));
    doneCameraDownView_->setBackgroundColor(phone::Color(0, 0, 0, 1));
    view()->addSubview(doneCameraUpView_);
    view()->addSubview(doneCameraDownView_);

    // Pinch and the zoom slider.
    auto pinch = std::make_shared<phone::PinchGestureRecognizer>([weak](phone::GestureRecognizer& g) {
        if (auto s = std::static_pointer_cast<SCCaptureCameraController>(weak.lock())) s->handlePinch(g);
    });
    phone::addGestureRecognizer(*view(), pinch);
    const double ph = previewRect.size.height;
    // A strip 40 wide at the preview's right edge, 100 shorter than the preview. A 320 square
    // preview gives (280, 72, 40, 220).
    scSlider_ = std::make_shared<SCSlider>(phone::Rect(previewRect.size.width - 40, (ph + 44 - (ph - 100)) / 2, 40, ph - 100), 0);
    scSlider_->setAlpha(0);
    scSlider_->setMinValue(1);
    scSlider_->setMaxValue(3);
    SCCaptureSessionManager* manager = captureManager_.get();
    scSlider_->buildDidChangeValueBlock([manager](double v) { manager->pinchCameraViewWithScalNum(v); });
    scSlider_->buildTouchEndBlock([weak](bool ended, double) {
        if (auto s = std::static_pointer_cast<SCCaptureCameraController>(weak.lock())) s->setSliderAlpha(ended);
    });
    view()->addSubview(scSlider_);

    captureManager_->session()->startRunning();
    // A listed device isn't enough: without a front camera, or when the session refuses it, no
    // input is set, and takePictureBtnPressed then stops at its first check.
    hasCamera_ = !phone::CaptureDevice::devices().empty() && captureManager_->inputDevice();
    if (!hasCamera_) phone::ProgressHUD::showErrorWithStatus("设备不支持拍照功能");
}

void SCCaptureCameraController::viewWillAppear(bool animated) {
    phone::ViewController::viewWillAppear(animated);
    phone::Application::shared().setStatusBarHidden(true, phone::StatusBarAnimation::Slide);
    captureManager_->setPreviewShown(true);
}

void SCCaptureCameraController::viewWillDisappear(bool animated) {
    phone::ViewController::viewWillDisappear(animated);
    phone::Application::shared().setStatusBarHidden(false, phone::StatusBarAnimation::Slide);
}

void SCCaptureCameraController::viewDidDisappear(bool animated) {
    phone::ViewController::viewDidDisappear(animated);
    // The preview stops following the session only once the screen has fully gone, so it stays
    // live during the transition out.
    captureManager_->setPreviewShown(false);
}

void SCCaptureCameraController::takePictureBtnPressed() {
    if (!hasCamera_) {
        phone::ProgressHUD::showErrorWithStatus("设备不支持拍照功能T_T");
        return;
    }
    // Blocks a second press while a shot is on its way. handleCapturedImage lifts the block after
    // kShutterRestSeconds; an error leaves the screen instead.
    shutter_->setUserInteractionEnabled(false);
    showCameraCover(true);
    indicator_ = std::make_shared<phone::SpinnerView>(18, 3);
    phone::Point c = view()->center();
    indicator_->setCenter(phone::Point(c.x, c.y - 60));
    view()->addSubview(indicator_);
    indicator_->startAnimating();
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    captureManager_->takePicture([weak](phone::ImagePtr image) {
        phone::DispatchQueue::main().async([weak, image] {
            if (auto s = std::static_pointer_cast<SCCaptureCameraController>(weak.lock())) s->handleCapturedImage(image);
        });
    });
}

void SCCaptureCameraController::handleCapturedImage(const phone::ImagePtr& image) {
    if (indicator_) {
        indicator_->stopAnimating();
        indicator_->removeFromSuperview();
        indicator_.reset();
    }
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    // The delay lets the pushed screen cover the camera before the curtains open, so the user
    // comes back to a working shutter and a clear preview.
    phone::DispatchQueue::main().after(kShutterRestSeconds, [weak] {
        auto s = std::static_pointer_cast<SCCaptureCameraController>(weak.lock());
        if (!s) return;
        s->shutter_->setUserInteractionEnabled(true);
        s->showCameraCover(false);
    });
    auto beautify = std::make_shared<ZRBeautifyImageViewController>();
    beautify->shareRunningData = shareRunningData;
    beautify->calendarCard = calendarCard;
    beautify->tailoredImage = image;
    beautify->imageBlock = [weak](phone::ImagePtr finalImage) {
        auto s = std::static_pointer_cast<SCCaptureCameraController>(weak.lock());
        if (s && s->getImage) s->getImage(finalImage);
    };
    phone::ViewController* parent = parentViewController() ? parentViewController() : this;
    if (auto* nav = parent->navigationController()) nav->pushViewController(beautify, true);
}

// Closed, the curtains meet at the middle of the default preview: with W = 320 the upper one
// covers 0 to 220 and the lower one 220 to 380, which is bandTop. Opening returns them to the zero
// heights viewDidLoad gave them.
void SCCaptureCameraController::showCameraCover(bool close) {
    const double W = phone::Screen::main().bounds().size.width;
    phone::View* up = doneCameraUpView_.get();
    phone::View* down = doneCameraDownView_.get();
    const double bandTop = bottomContainerView_->frame().origin.y;
    phone::animateWithDuration(kCurtainSeconds, [up, down, close, W, bandTop] {
        if (close) {
            phone::Rect u = up->frame();
            up->setFrame(phone::Rect(u.origin.x, u.origin.y, u.size.width, W / 2 + 60));
            phone::Rect d = down->frame();
            down->setFrame(phone::Rect(d.origin.x, W / 2 + 60, d.size.width, W / 2));
        } else {
            phone::Rect u = up->frame();
            up->setFrame(phone::Rect(u.origin.x, u.origin.y, u.size.width, 0));
            phone::Rect d = down->frame();
            down->setFrame(phone::Rect(d.origin.x, bandTop, d.size.width, 0));
        }
    });
}

void SCCaptureCameraController::flashBtnPressed() { captureManager_->switchFlashMode(flash_.get()); }

void SCCaptureCameraController::switchCameraBtnPressed() {
    // Unselected means the front camera, the one configureWithParentLayer opens. The first press
    // selects the button and so calls switchCamera(false) for the back camera; the next press
    // returns to the front.
    switch_->setSelected(!switch_->isSelected());
    captureManager_->switchCamera(!switch_->isSelected());
}

// Without a navigation controller the holder itself is dismissed. A lone controller on the stack
// can't be popped, so there the whole navigation controller is dismissed; with more on the stack,
// one pop is enough.
void SCCaptureCameraController::dismissBtnPressed() {
    phone::ViewController* holder = parentViewController() ? parentViewController() : this;
    auto* nav = holder->navigationController();
    if (!nav) holder->dismissViewControllerAnimated(true);
    else if (nav->viewControllers().size() == 1) nav->dismissViewControllerAnimated(true);
    else nav->popViewControllerAnimated(true);
}

void SCCaptureCameraController::phoneBtnClick() {
    if (changeToPhone) changeToPhone();
}

void SCCaptureCameraController::touchesBegan(const phone::TouchSet& touches, const phone::Event* event) {
    phone::ViewController::touchesBegan(touches, event);
    if (touches.empty()) return;
    currTouchPoint_ = touches.front()->locationInView(view().get());
    if (!previewRect.contains(currTouchPoint_)) return;
    // The preview layer's own coordinates: the tap less the preview's origin.
    captureManager_->focusInPoint(phone::Point(currTouchPoint_.x - previewRect.origin.x, currTouchPoint_.y - previewRect.origin.y));
    focusImageView_->setCenter(currTouchPoint_);
    // The ring starts at double size, shrinks to its 60 points while appearing over 0.3 seconds,
    // waits 0.5 seconds and then fades over another 0.5.
    focusImageView_->setTransform(phone::AffineTransform::scale(2, 2));
    phone::ImageView* ring = focusImageView_.get();
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    phone::animateWithDuration(
        0.3, 0, phone::AnimationOptionAllowUserInteraction,
        [ring] {
            ring->setAlpha(1);
            ring->setTransform(phone::AffineTransform::scale(1, 1));
        },
        [weak, ring](bool) {
            // ring is a raw pointer to a view the controller holds, so the fade starts only if the
            // controller still exists.
            if (!weak.lock()) return;
            phone::animateWithDuration(0.5, 0.5, phone::AnimationOptionAllowUserInteraction, [ring] { ring->setAlpha(0); },
                                       nullptr);
        });
}

void SCCaptureCameraController::handlePinch(phone::GestureRecognizer& pinch) {
    captureManager_->pinchCameraView(pinch);
    if (!scSlider_) return;
    if (scSlider_->alpha() != 1) {
        SCSlider* slider = scSlider_.get();
        phone::animateWithDuration(0.3, [slider] { slider->setAlpha(1); });
    }
    // Read after pinchCameraView, which has by now clamped scaleNum and capped it to what the
    // connection allows, so the slider shows the zoom in force.
    scSlider_->setValue(captureManager_->scaleNum, false);
    auto s = pinch.state();
    // Moving fingers pass false, which marks the slider as in use; lifting them passes true and
    // starts the hide timer.
    setSliderAlpha(s == phone::GestureRecognizerState::Ended || s == phone::GestureRecognizerState::Cancelled);
}

// Serves both the pinch and the slider's own touches. The end of a touch starts a timer of
// kSliderHideDelay, and the state is read again when it fires: a slider in use at that moment, or
// already hidden, is left alone.
void SCCaptureCameraController::setSliderAlpha(bool touchEnded) {
    scSlider_->isSliding = !touchEnded;
    if (scSlider_->alpha() != 0 && !scSlider_->isSliding) {
        std::weak_ptr<phone::ViewController> weak = weak_from_this();
        phone::DispatchQueue::main().after(kSliderHideDelay, [weak] {
            auto s = std::static_pointer_cast<SCCaptureCameraController>(weak.lock());
            if (!s || s->scSlider_->alpha() == 0 || s->scSlider_->isSliding) return;
            SCSlider* slider = s->scSlider_.get();
            phone::animateWithDuration(0.3, [slider] { slider->setAlpha(0); });
        });
    }
}

// The failure answer to a shutter press, which the manager posts to the main run loop.
// handleCapturedImage doesn't run in this case, so the spinner has to be removed here too.
void SCCaptureCameraController::didCapturePhotoWithError(const phone::Error&) {
    if (indicator_) {
        indicator_->stopAnimating();
        indicator_->removeFromSuperview();
        indicator_.reset();
    }
    ZRHUD::showWithStatus("获取照片失败,请重试");
    dismissBtnPressed();
}
