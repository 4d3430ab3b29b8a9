/*
 * Supplies the shared behaviour of a dimmed popup: the backdrop with its closing tap, the card
 * container, and the way in and out. present wraps the screen in its own navigation controller and
 * shows it from the window's root, with this object supplying the fades. A tap outside the
 * container leads to dismiss, which leaves the popup queue before the fade.
 */
#include "app/cards/ZRDimmedCardViewController.h"

#include "app/Category/DeviceHelper.h"
#include "app/Foundation/ZRAlphaAnimatedTransition.h"
#include "app/Foundation/ZRNavigationController.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Screen.h"
#include "phone/ui/TapGestureRecognizer.h"
#include "phone/ui/Touch.h"
#include "phone/ui/Window.h"

ZRDimmedCardViewController::~ZRDimmedCardViewController() {
    if (tap_) tap_->setDelegate(nullptr);
}

void ZRDimmedCardViewController::setUpDimmedView() {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
    view()->setBackgroundColor(phone::Color(0, 0, 0, 0.8));
    // The screen owns the recognizer, so a strong capture in its handler would be a cycle.
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    tap_ = std::make_shared<phone::TapGestureRecognizer>([weak](phone::GestureRecognizer&) {
        if (auto self = std::static_pointer_cast<ZRDimmedCardViewController>(weak.lock())) self->dismiss();
    });
    tap_->setDelegate(this);
    phone::addGestureRecognizer(*view(), tap_);
}

void ZRDimmedCardViewController::addContainerView(const phone::Color& color) {
    const double s = DeviceHelper::adaptScale();
    const phone::Rect b = phone::Screen::main().bounds();
    // At scale 1 on a 375 by 667 screen the card is 295 wide and 487 high, with 80 points above it
    // and 100 below.
    containerView_ = std::make_shared<phone::ImageView>(phone::Rect(40, s * 80, b.width() - 80, b.height() - s * 180));
    containerView_->setClipsToBounds(true);
    containerView_->setUserInteractionEnabled(true);
    containerView_->setBackgroundColor(color);
    containerView_->setImage(phone::imageNamed("card_bg_zestrel"));
    view()->addSubview(containerView_);
}

bool ZRDimmedCardViewController::gestureRecognizerShouldReceiveTouch(phone::GestureRecognizer&, const phone::Touch& touch) {
    // Frame and touch are both in the coordinates of view(). Until a container is added, every
    // touch counts as outside.
    return !containerView_ || !containerView_->frame().contains(touch.locationInView(view().get()));
}

std::shared_ptr<phone::AnimatedTransitioning> ZRDimmedCardViewController::animationControllerForPresented(
    phone::ViewController&, phone::ViewController&) {
    return std::make_shared<ZRAlphaAnimatedTransition>(false);
}

std::shared_ptr<phone::AnimatedTransitioning> ZRDimmedCardViewController::animationControllerForDismissed(phone::ViewController&) {
    return std::make_shared<ZRAlphaAnimatedTransition>(true);
}

void ZRDimmedCardViewController::present() {
    auto* window = phone::Window::keyWindow();
    // Without a window or root controller nothing is presented, and the caller isn't told.
    if (!window || !window->rootViewController()) return;
    auto nav = std::make_shared<ZRNavigationController>(shared_from_this());
    nav->setModalPresentationStyle(phone::ModalPresentationStyle::Custom);
    // The delegate goes on the navigation controller because that is what gets presented, not this
    // screen.
    nav->setTransitioningDelegate(this);
    window->rootViewController()->presentViewController(nav, true);
}

void ZRDimmedCardViewController::dismiss() {
    // A second tap during the fade would otherwise leave the queue and dismiss again. The flag is
    // never reset, so an instance closes once.
    if (dismissing_) return;
    dismissing_ = true;
    ZRPopupQueue::sharedQueue().removeView(this);
    if (auto* nav = navigationController()) nav->dismissViewControllerAnimated(true);
}
