/*
 * Lays out a square button with a title below and a count badge on its top right corner, and
 * passes taps on to a delegate. The badge starts hidden and is sized anew for each positive count.
 */
#include "app/calendar/ZRCalendarMoreButton.h"

#include <algorithm>
#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"

ZRCalendarMoreButton::ZRCalendarMoreButton(const phone::Rect& frame) : phone::View(frame) {
    const double W = bounds().width(), s = DeviceHelper::adaptScale();
    button_ = std::make_shared<phone::Button>(phone::Rect(0, 0, W, W));
    button_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { buttonClick(); });
    addSubview(button_);
    titleLabel_ = std::make_shared<phone::Label>(phone::Rect(0, W + 10, W, 16));
    titleLabel_->setTextAlignment(phone::TextAlignment::Center);
    titleLabel_->setTextColor(phone::Color::white());
    titleLabel_->setFont(phone::Font::systemFont(15 * s));
    addSubview(titleLabel_);
    badge_ = std::make_shared<phone::Label>(phone::Rect(W - 20, 0, 20, 20));
    badge_->setBackgroundColor(ColorHelper::colorWithHexString("ff6536"));
    // Half the badge's fixed height of 20: a circle at the minimum width, a pill when wider.
    badge_->layer()->setCornerRadius(10);
    badge_->setClipsToBounds(true);
    badge_->setTextAlignment(phone::TextAlignment::Center);
    badge_->setTextColor(phone::Color::white());
    badge_->setFont(phone::Font::systemFont(11));
    badge_->setHidden(true);
    // The badge overlaps the button, so taps on it have to fall through.
    badge_->setUserInteractionEnabled(false);
    addSubview(badge_);
}

void ZRCalendarMoreButton::setTitle(const std::string& title) {
    titleLabel_->setText(title);
    // The button holds only a picture, so the title is also given to it as its spoken label.
    button_->setAccessibilityLabel(title);
}

void ZRCalendarMoreButton::setImage(phone::ImagePtr image) { button_->setImage(std::move(image)); }

void ZRCalendarMoreButton::setBadgeValue(int64_t value) {
    badgeValue_ = value;
    if (value < 1) {
        badge_->setText("");
        badge_->setHidden(true);
        return;
    }
    badge_->setText(value >= 1000 ? "999+" : std::to_string(value));
    const double W = bounds().width();
    // A text 12.3 wide gives 13 + 6 = 19, raised to 20; one 27.2 wide gives 34. The frame below is
    // anchored at the right edge, so a longer count grows to the left.
    const double width = std::max(20.0, std::ceil(badge_->sizeThatFits(phone::Size(W, 20)).width) + 6);
    badge_->setFrame(phone::Rect(W - width, 0, width, 20));
    badge_->setHidden(false);
}

void ZRCalendarMoreButton::buttonClick() {
    // Without a delegate a tap does nothing.
    if (delegate) delegate->calendarMorebuttonClick(*this);
}
