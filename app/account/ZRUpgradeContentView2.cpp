/*
 * Fills the card and adds an outlined button that turns the calendar mode on from within the
 * introduction. A tap records the event, sets the mode and then may show the settings tip, all
 * through shared services, so the page keeps no state of its own about it.
 */
#include "app/account/ZRUpgradeContentView2.h"

#include "app/Category/ImageHelper.h"
#include "app/Services/ZRAnalysisService.h"
#include "app/Foundation/ZRCalendarModeTips.h"

ZRUpgradeContentView2::ZRUpgradeContentView2() {
    titleLabel()->setText("卡片太多了怎么办?");
    desLabel()->setText("新增周历模式");
    picture_ = addPicture("upgrade_img_02", 33 * scale());

    const double w = frame().width(), h = frame().height();
    // Measured from the card's bottom edge: at scale 1 it starts at 340, below the picture's end
    // at 321. The radius of 15 is half the height, giving round ends.
    button_ = std::make_shared<phone::Button>(phone::Rect((w - 120) * 0.5, h - 60, 120, 30));
    button_->setClipsToBounds(true);
    button_->layer()->setBorderColor(phone::Color::white());
    button_->layer()->setBorderWidth(2);
    button_->layer()->setCornerRadius(15);
    button_->setBackgroundImage(ImageHelper::imageWithColor(phone::Color::clear()));
    button_->setBackgroundImage(ImageHelper::imageWithColor(phone::Color::white(1, 0.1)), phone::ControlStateHighlighted);
    button_->titleLabel()->setFont(phone::Font::systemFont(13));
    button_->setTitle(std::string("马上尝鲜周历"));
    button_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { buttonClick(); });
    addSubview(button_);
}

void ZRUpgradeContentView2::buttonClick() {
    ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::CalendarUpgradeFlipModelSwitchoverClick);
    ZRCalendarModeTips::setCalendarMode(1);
    // The mode is set on each tap, but the tip is skipped once it counts as shown.
    if (!ZRCalendarModeTips::settingTipShown()) ZRCalendarModeTips::showSettingTip();
}
