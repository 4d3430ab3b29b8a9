/*
 * Lays out the start-up picture once, in the constructor, and then hands control along a chain of
 * callbacks: the timer calls dismissSelf, which reaches hide directly or through the
 * introduction's finish block, and hide takes the view off the screen. The callbacks before hide
 * hold the view weakly, so nothing happens if it is already gone. The user is read twice, for the
 * day text at construction and for the way out in hide, so a login in between changes the exit but
 * not the text.
 */
#include "app/Shell/ZRLaunchScreenView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DateHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRIntroductionView.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

ZRLaunchScreenView::ZRLaunchScreenView(const phone::Rect& frame) : phone::View(frame) {
    setBackgroundColor(phone::Color::white());
    setUpSubviews();
}

std::string ZRLaunchScreenView::dayText() {
    long days = 1;
    auto user = ZRDataService::sharedService().user();
    if (user && !user->createTime.empty()) {
        if (auto registered = DateHelper::dateFromString(user->createTime, "yyyy-MM-dd"))
            days = long(ZRDateHelper::sharedHelper().totalDaysFrom(*registered, phone::Date::now()));
    }
    return "与你邂逅的第" + std::to_string(days) + "天";
}

void ZRLaunchScreenView::setUpSubviews() {
    const phone::Rect screen = phone::Screen::main().bounds();
    const double w = screen.width(), h = screen.height();
    // Scale against a 375-point-wide layout: at 414 points s is 1.104 and the logo's top moves
    // from 80 to about 88.
    const double s = w / 375;

    backgroundImageView_ = std::make_shared<phone::ImageView>(phone::imageNamed("background2.0"));
    phone::Size bg = backgroundImageView_->bounds().size;
    // Only ever enlarged. On a narrower screen the picture keeps its size and the centring gives a
    // negative origin, so it overhangs both sides equally.
    if (s > 1) bg = {bg.width * s, bg.height * s};
    backgroundImageView_->setFrame({(w - bg.width) / 2, (h - bg.height) / 2, bg.width, bg.height});
    addSubview(backgroundImageView_);

    logoImageView_ = std::make_shared<phone::ImageView>(phone::imageNamed("login_img_logo@2x"));
    phone::Size logo = logoImageView_->bounds().size;
    logoImageView_->setFrame({(w - logo.width) / 2, 80 * s, logo.width, logo.height});
    addSubview(logoImageView_);

    mascotImageView_ = std::make_shared<phone::ImageView>(phone::imageNamed("login_img_monkey"));
    phone::Size mascot = mascotImageView_->bounds().size;
    // The mascot and the day line both hang from this edge: on a 667-point-high screen it is 507,
    // so the label runs from 527 to 545.
    const double mascotBottom = DeviceHelper::iPhone4() || DeviceHelper::iPad() ? h - 100 : h - 160;
    mascotImageView_->setFrame({(w - mascot.width) / 2, mascotBottom - mascot.height, mascot.width, mascot.height});
    addSubview(mascotImageView_);

    dayLabel_ = std::make_shared<phone::Label>(phone::Rect(0, mascotBottom + 20, w, 18));
    dayLabel_->setFont(phone::Font::boldSystemFont(18));
    dayLabel_->setTextColor(ColorHelper::colorWithHexString("222222"));
    dayLabel_->setTextAlignment(phone::TextAlignment::Center);
    dayLabel_->setText(dayText());
    addSubview(dayLabel_);
}

void ZRLaunchScreenView::startAnmation() {
    // shared_from_this needs a shared_ptr that already owns the view, so this cannot move into the
    // constructor.
    std::weak_ptr<phone::View> weak = shared_from_this();
    phone::RunLoop::main().postAfter(kStaySeconds, [weak] {
        if (auto self = weak.lock()) static_cast<ZRLaunchScreenView&>(*self).dismissSelf();
    });
}

void ZRLaunchScreenView::dismissSelf() {
    if (!ZRIntroductionView::needToShow()) {
        hide();
        return;
    }
    auto intro = std::make_shared<ZRIntroductionView>(phone::Screen::main().bounds());
    std::weak_ptr<phone::View> weak = shared_from_this();
    intro->setFinishBlock([weak] {
        if (auto self = weak.lock()) static_cast<ZRLaunchScreenView&>(*self).hide();
    });
    if (phone::Window* key = phone::Window::keyWindow()) {
        // The introduction goes directly above this view, which stays beneath it until the finish
        // block calls hide.
        if (superview() == key) key->insertSubviewAboveSubview(intro, this);
        else key->addSubview(intro);
    }
    intro->startAnimate();
}

void ZRLaunchScreenView::hide() {
    // Whoever holds this view may let go of it inside the finish block.
    auto self = std::static_pointer_cast<ZRLaunchScreenView>(shared_from_this());
    auto& center = phone::NotificationCenter::defaultCenter();
    if (!ZRDataService::sharedService().user()) {
        if (finishBlock_) finishBlock_();
        removeFromSuperview();
        center.post(kZRThirdLoginMonkeyJumpNotification);
        return;
    }
    if (finishBlock_) finishBlock_();
    // The finish block may have put a new root view on top; without this the fade would run hidden
    // behind it. The block may also have detached this view, hence the check.
    if (superview()) superview()->bringSubviewToFront(this);
    phone::animateWithDuration(
        kFadeSeconds, [this] { setAlpha(0); },
        [self](bool) {
            // The captured self keeps the view alive until the fade ends. The run flag is read
            // only here, so setting it during the fade still counts.
            self->removeFromSuperview();
            if (self->startRunningAfterLaunch_) phone::NotificationCenter::defaultCenter().post(kZRGoToRunNotification);
        });
}
