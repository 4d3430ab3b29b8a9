/*
 * Builds a card of fixed size centred on a half-transparent black control, and takes it away again
 * with a fade. Both buttons and a tap on the dimmed area end in fadeOut, which animates, removes
 * the view and then runs an optional follow-up. The review page opens before the fade starts,
 * while the feedback screen is pushed after the view is gone. Removal also takes the view out of
 * the shared popup queue, so each way out has to pass through this class's removeFromSuperview.
 */
#include "app/account/ZRFeedbackTipsView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/account/ZRDimmedCardAnimation.h"
#include "app/account/ZRFeedbackViewController.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Application.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

namespace {
std::shared_ptr<phone::Button> feedbackTipsButton(const phone::Rect& frame, const std::string& title, const char* colour) {
    auto button = std::make_shared<phone::Button>(frame);
    button->setTitle(title);
    button->titleLabel()->setFont(phone::Font::systemFont(15));
    button->setTitleColor(ColorHelper::colorWithHexString(colour));
    // The grey image shows while the button is pressed; the normal state gets no background, so
    // the white card shows through.
    button->setBackgroundImage(ImageHelper::imageWithColor(ColorHelper::colorWithHexString("dcdcdc")),
                               phone::ControlStateHighlighted);
    return button;
}
}  // namespace

ZRFeedbackTipsView::ZRFeedbackTipsView() : phone::Control(phone::Screen::main().bounds()) {
    const phone::Rect s = phone::Screen::main().bounds();
    setBackgroundColor(phone::Color(0, 0, 0, 0.5));
    addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });

    // The extra 36 lifts the card 18 points above the true centre. On a 375 by 667 screen it sits
    // at x = (375 - 295) / 2 = 40 and y = (667 - 336) / 2 = 165.5.
    containerView_ = std::make_shared<phone::View>(phone::Rect((s.width() - 295) / 2, (s.height() - 300 - 36) / 2, 295, 300));
    containerView_->setBackgroundColor(phone::Color::white());
    addSubview(containerView_);

    auto picture = std::make_shared<phone::ImageView>(phone::Rect(0, 0, 295, 250));
    picture->setImage(phone::imageNamed("feedback_top_bg"));
    containerView_->addSubview(picture);

    feedbackButton_ = feedbackTipsButton(phone::Rect(0, 250, 147.5, 50), "我要吐槽", "c1c1c1");
    feedbackButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { feedbackButtonClick(); });
    containerView_->addSubview(feedbackButton_);
    likeButton_ = feedbackTipsButton(phone::Rect(147.5, 250, 147.5, 50), "给个好评", "f5d039");
    likeButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { likeButtonClick(); });
    containerView_->addSubview(likeButton_);

    // The two buttons meet at 147.5, so a line from 147 to 148 straddles the seam. It is added
    // after them to be drawn on top.
    auto divider = std::make_shared<phone::View>(phone::Rect(147, 250, 1, 50));
    divider->setBackgroundColor(ColorHelper::colorWithHexString("dcdcdc"));
    containerView_->addSubview(divider);
}

void ZRFeedbackTipsView::show() { zr_dimmed_card::present(shared_from_this(), containerView_, kAnimationSeconds, 0.85); }

// Shared exit of the prompt. `then` may be empty, and it runs once the view has left its
// superview.
void ZRFeedbackTipsView::fadeOut(std::function<void()> then) {
    // The strong pointer keeps the view alive until the animation has ended, even if its other
    // owners let go. It needs the view to be held by a shared_ptr.
    auto self = std::static_pointer_cast<ZRFeedbackTipsView>(shared_from_this());
    phone::animateWithDuration(kAnimationSeconds, [self] {
        self->setAlpha(0);
        self->containerView_->setTransform(phone::AffineTransform::scale(0.85, 0.85));
    }, [self, then](bool) {
        self->removeFromSuperview();
        if (then) then();
    });
}

void ZRFeedbackTipsView::hide() { fadeOut(nullptr); }

void ZRFeedbackTipsView::likeButtonClick() {
    phone::Application::shared().openURL(ZRAppConfig::settings().appStoreReviewURL);
    hide();
}

void ZRFeedbackTipsView::feedbackButtonClick() {
    // Waits for the fade so that the push does not happen under the dimmed view. The lambda
    // captures nothing of the prompt and looks the window up when it runs; without a key window or
    // a navigation controller at its root, nothing is pushed.
    fadeOut([] {
        auto* window = phone::Window::keyWindow();
        if (!window) return;
        auto nav = std::dynamic_pointer_cast<phone::NavigationController>(window->rootViewController());
        if (nav) nav->pushViewController(std::make_shared<ZRFeedbackViewController>(), true);
    });
}

void ZRFeedbackTipsView::removeFromSuperview() {
    // The queue drops its entry first, while `this` is still certainly alive; leaving the
    // superview may release an owner of the view.
    ZRPopupQueue::sharedQueue().removeView(this);
    phone::Control::removeFromSuperview();
}
