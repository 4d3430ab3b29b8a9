/*
 * Draws a weekly target as a tile and reports a tap on it to the delegate. Setting a calendar or
 * custom card leads through showCard, which sets picture, name and tile colour, to setTargetCard,
 * which asks the card service about the current week and adds the day squares. The tile colour has
 * to be known before the squares are made, since the punched days use it.
 */
#include "app/cards/ZRTargetCardView.h"

#include <algorithm>

#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardTarget.h"
#include "app/Records/ZRCustomCard.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"

ZRTargetCardView::ZRTargetCardView(const phone::Rect& frame) : phone::View(frame) {
    setBackgroundColor(phone::Color::clear());
    tileColor_ = phone::Color::fromRGB255(93, 197, 220);
    badge_ = std::make_shared<phone::ImageView>(phone::imageNamed("pic_my_goal_achieve"));
    badge_->setHidden(true);
    addSubview(badge_);
    content_ = std::make_shared<phone::View>();
    content_->setBackgroundColor(phone::Color::white());
    addSubview(content_);
    icon_ = std::make_shared<phone::ImageView>();
    icon_->setContentMode(phone::ContentMode::ScaleAspectFit);
    content_->addSubview(icon_);
    nameLabel_ = std::make_shared<phone::Label>();
    nameLabel_->setTextColor(phone::Color::white());
    nameLabel_->setFont(phone::Font::systemFont(13));
    nameLabel_->setTextAlignment(phone::TextAlignment::Center);
    content_->addSubview(nameLabel_);
    alarm_ = std::make_shared<phone::ImageView>(phone::imageNamed("ic_my_goal_alarm"));
    alarm_->setHidden(true);
    content_->addSubview(alarm_);
    // Covers the whole tile and is added after content_, so it lies above the delete button, which
    // is inside content_.
    entrCardSetBtn_ = std::make_shared<phone::Button>();
    entrCardSetBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { entrCardSettingAction(); });
    addSubview(entrCardSetBtn_);
    deleteBtn_ = std::make_shared<phone::Button>();
    deleteBtn_->setImage(phone::imageNamed("ic_my_card_delete"));
    deleteBtn_->setImageEdgeInsets({0, 8, 8, 0});
    deleteBtn_->setHidden(true);
    content_->addSubview(deleteBtn_);
    // Gives the pieces their frames at once, before a first layout pass.
    layoutSubviews();
}

void ZRTargetCardView::layoutSubviews() {
    const double W = bounds().width(), H = bounds().height();
    badge_->setFrame(phone::Rect(W - 45, 0, 45, 26));
    content_->setFrame(phone::Rect(0, 26, W, H - 26));
    const double ch = H - 26;
    alarm_->setFrame(phone::Rect(W - 20, 5, 14, 13));
    deleteBtn_->setFrame(phone::Rect(W - 30, 4, 25, 25));
    // Leaves 25 points at the foot for the 20-point name and a 5-point gap. A tile 126 high has
    // 100 for the content, so the picture gets 75; below 51 the height is held at 0 instead of
    // going negative.
    icon_->setFrame(phone::Rect(0, 0, W, ch - 25 > 0 ? ch - 25 : 0));
    nameLabel_->setFrame(phone::Rect(0, ch - 20, W, 20));
    entrCardSetBtn_->setFrame(bounds());
}

// The running card "跑步" gets an orange tile and other names a blue one. An empty icon name clears
// the picture.
void ZRTargetCardView::showCard(const std::string& name, const std::string& icon, const std::shared_ptr<ZRCardTarget>& target) {
    tileColor_ = name == "跑步" ? phone::Color::fromRGB255(255, 131, 102) : phone::Color::fromRGB255(93, 197, 220);
    icon_->setImage(icon.empty() ? nullptr : phone::imageNamed(icon));
    nameLabel_->setText(name);
    nameLabel_->setBackgroundColor(tileColor_);
    setTargetCard(target);
}

// A null card clears the held one but leaves the tile's look as it was; setCustomCard does the
// same.
void ZRTargetCardView::setCalendaerCard(std::shared_ptr<ZRCalendarCard> card) {
    calendaerCard_ = std::move(card);
    if (calendaerCard_) showCard(calendaerCard_->name, calendaerCard_->icon, calendaerCard_->target);
}

void ZRTargetCardView::setCustomCard(std::shared_ptr<ZRCustomCard> card) {
    customCard_ = std::move(card);
    if (customCard_) showCard(customCard_->name, customCard_->icon, customCard_->target);
}

// With a target of 5 days and 2 punched, five grey squares are added first and then two coloured
// ones at the same first two places. A null target leaves the badge, the reminder icon and the
// squares untouched.
void ZRTargetCardView::setTargetCard(const std::shared_ptr<ZRCardTarget>& target) {
    if (!target) return;
    auto& cards = ZRCardService::sharedService();
    alarm_->setHidden(!target->isClock);
    badge_->setHidden(!cards.currentWeekTargetComplete(target));
    setAllDayNum(target->numberOfWeekDays);
    setDayNum(cards.currentWeekPunchCardCountWithTarget(target));
}

void ZRTargetCardView::addSquares(int64_t count, const phone::Color& colour) {
    // A week's squares at most, whatever a stored target says.
    count = std::min(count, ZRCardTarget::kMaxWeekDays);
    for (int64_t i = 0; i < count; ++i) {
        // Squares 11 wide at a step of 13 leave gaps of 2: they start at x = 5, 18, 31 and so on.
        auto square = std::make_shared<phone::View>(phone::Rect(5 + 13 * double(i), 5, 11, 11));
        square->setBackgroundColor(colour);
        // Each new square goes directly below the delete button, hence above the earlier squares.
        // This is why the grey ones must come before the coloured ones.
        content_->insertSubviewBelowSubview(square, deleteBtn_.get());
        squares_.push_back(square);
    }
}

void ZRTargetCardView::setAllDayNum(int64_t days) {
    if (days >= 1) addSquares(days, phone::Color::fromRGB255(196, 198, 203));
}

void ZRTargetCardView::setDayNum(int64_t days) {
    if (days < 1) return;
    colouredSquares_ += size_t(days);
    addSquares(days, tileColor_);
}

// The calendar card wins when both are held, and the custom card is then passed as null. A tile
// without a card reports nothing.
void ZRTargetCardView::entrCardSettingAction() {
    if (!calendaerCard_ && !customCard_) return;
    if (delegate) delegate->clickEntrCardSettingViewController(calendaerCard_, calendaerCard_ ? nullptr : customCard_);
}
