/*
 * Fades a full-screen popup in over the key window and out again in one of two ways. hide just
 * closes it, while shareCard also asks a process-wide factory for a detail screen and presents it
 * from the window's root controller. Both wait for the fade, then call finish and end in
 * removeFromSuperview, which tells the popup queue.
 */
#include "app/stats/ZREnergyView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Services/ZREnergyAchievement.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

namespace {
// The function-local static is built on first use, so the factory can be installed before any
// popup exists. Until then it is an empty function, which shareCard tests for.
ZREnergyView::CardDetailFactory& energyViewCardDetailFactory() {
    static ZREnergyView::CardDetailFactory factory;
    return factory;
}
}  // namespace

void ZREnergyView::setCardDetailFactory(CardDetailFactory factory) { energyViewCardDetailFactory() = std::move(factory); }

ZREnergyView::ZREnergyView(std::shared_ptr<ZREnergyAchievement> achievement)
    : phone::Control(phone::Screen::main().bounds()), achievement_(std::move(achievement)) {
    const double w = bounds().width(), h = bounds().height();
    setBackgroundColor(phone::Color(0, 0, 0, 0.86));
    titleLabel_ = std::make_shared<phone::Label>(phone::Rect());
    titleLabel_->setTextAlignment(phone::TextAlignment::Center);
    titleLabel_->setFont(phone::Font::boldSystemFont(15));
    titleLabel_->setTextColor(ColorHelper::colorWithHexString("ffde00"));
    addSubview(titleLabel_);
    desLabel_ = std::make_shared<phone::Label>(phone::Rect());
    desLabel_->setTextAlignment(phone::TextAlignment::Center);
    desLabel_->setFont(phone::Font::systemFont(11));
    desLabel_->setTextColor(phone::Color(1, 1, 1, 0.5));
    addSubview(desLabel_);
    shareButton_ = std::make_shared<phone::Button>(phone::Rect((w - 130) * 0.5, h - 64, 130, 40));
    shareButton_->layer()->setCornerRadius(20);
    shareButton_->layer()->setMasksToBounds(true);
    shareButton_->setBackgroundImage(ImageHelper::imageWithColor(ColorHelper::colorWithHexString("f9414d")));
    shareButton_->setTitle(std::string("分享卡片"));
    shareButton_->titleLabel()->setFont(phone::Font::boldSystemFont(18));
    shareButton_->setTitleColor(phone::Color::white());
    shareButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { shareCard(); });
    addSubview(shareButton_);
    addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });
}

void ZREnergyView::show() {
    auto* window = phone::Window::keyWindow();
    if (!window) return;
    // Alpha goes to 0 before the view joins the window, so the fade starts from invisible.
    setAlpha(0);
    window->addSubview(shared_from_this());
    std::weak_ptr<phone::View> weak = shared_from_this();
    phone::animateWithDuration(0.3, [weak] {
        if (auto self = weak.lock()) self->setAlpha(1);
    });
}

void ZREnergyView::finish() {
    if (finished_) return;
    // Set before the block runs, so neither a second tap during the fade nor a call from inside
    // the block reports twice.
    finished_ = true;
    if (finishBlock) finishBlock(achievement_);
}

void ZREnergyView::hide() {
    // The strong reference in both closures keeps the popup alive until the completion has run,
    // even if its owner lets go.
    auto self = std::static_pointer_cast<ZREnergyView>(shared_from_this());
    phone::animateWithDuration(0.3, [self] { self->setAlpha(0); }, [self](bool) {
        self->finish();
        self->removeFromSuperview();
    });
}

void ZREnergyView::shareCard() {
    auto self = std::static_pointer_cast<ZREnergyView>(shared_from_this());
    phone::animateWithDuration(0.3, [self] { self->setAlpha(0); }, [self](bool) {
        self->finish();
        auto& factory = energyViewCardDetailFactory();
        auto* window = phone::Window::keyWindow();
        if (factory && window && window->rootViewController() && self->achievement_) {
            // The factory may return null; nothing is presented then, and the popup still goes
            // away below.
            if (auto detail = factory(self->achievement_->card)) {
                auto nav = std::make_shared<ZRNavigationController>(detail);
                nav->setModalPresentationStyle(phone::ModalPresentationStyle::Custom);
                if (auto* delegate = dynamic_cast<phone::TransitioningDelegate*>(detail.get())) nav->setTransitioningDelegate(delegate);
                window->rootViewController()->presentViewController(nav, true);
            }
        }
        // Reached with or without a detail screen. self has this class's type, so the call finds
        // the version that tells the queue.
        self->removeFromSuperview();
    });
}

void ZREnergyView::removeFromSuperview() {
    ZRPopupQueue::sharedQueue().removeView(this);
    phone::Control::removeFromSuperview();
}
