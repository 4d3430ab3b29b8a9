/*
 * Lays out a weekly target's card from fixed offsets: the title at the top, the progress ring
 * under it, and a 136 point button bar at the bottom with a coloured strip resting on it. The
 * ring's numbers come from the card and fall back to 0 when there is no card or no target. Taps in
 * the bar go out through the two public callbacks, and updateUI refreshes the ring after the
 * target has changed.
 */
#include "app/cards/ZRTargetCardWindowView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/ViewHelper.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardTarget.h"
#include "app/cards/ZRTargetCardWindowOperationView.h"
#include "app/cards/ZRTargetCardWindowProgressView.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"

ZRTargetCardWindowView::ZRTargetCardWindowView(const phone::Rect& frame, std::shared_ptr<ZRCalendarCard> card)
    : phone::View(frame), calendarCard_(std::move(card)) {
    setBackgroundColor(phone::Color::clear());
    const double W = frame.size.width, H = frame.size.height;
    const bool small = DeviceHelper::iPhone5();
    const double titleSize = small ? 20 : 24;
    title_ = std::make_shared<phone::Label>(phone::Rect(0, 30, W, titleSize));
    title_->setTextColor(phone::Color::white());
    title_->setTextAlignment(phone::TextAlignment::Center);
    title_->setFont(phone::Font::boldSystemFont(titleSize));
    title_->setText(calendarCard_ ? calendarCard_->name : "");
    addSubview(title_);
    const double side = small ? 160 : 180;
    const int64_t done = calendarCard_ ? calendarCard_->punchTimeCurrentWeek : 0;
    const int64_t target = calendarCard_ && calendarCard_->target ? calendarCard_->target->numberOfWeekDays : 0;
    // The ring's top follows the title's frame: 30 + 20 + 30 = 80 on the small screen, 30 + 24 +
    // 43 = 97 otherwise.
    progress_ = std::make_shared<ZRTargetCardWindowProgressView>(
        phone::Rect((W - side) / 2, title_->frame().maxY() + (small ? 30 : 43), side, side), done, target);
    addSubview(progress_);
    operation_ = std::make_shared<ZRTargetCardWindowOperationView>(
        phone::Rect(0, H - 136, W, 136), phone::imageNamed("target_card_window_modify_target"),
        phone::imageNamed("target_card_window_operation_beat"), true, nullptr);
    // The callback is looked up at the tap, so the owner may set it after construction; while it
    // is unset the tap does nothing.
    operation_->leftBtnClickBlock = [this](phone::Button&) {
        if (modifyTargetCard) modifyTargetCard();
    };
    operation_->middleBtnClickBlock = [this](phone::Button&) {
        if (punchTargetCardBlock) punchTargetCardBlock();
    };
    addSubview(operation_);
    auto strip = std::make_shared<phone::View>(phone::Rect(0, H - 136 - 25, W, 25));
    strip->setBackgroundColor(ColorHelper::colorWithHexString("35b1d5", 0.8f));
    addSubview(strip);
    // Runs last, since the ring's place was computed from the title's unfitted frame.
    ViewHelper::fitOneLineHeight(*title_);
}

void ZRTargetCardWindowView::updateUI(const std::shared_ptr<ZRCardTarget>& target) {
    if (!target) return;
    // Done is read anew from the card, so a punch counted there since construction shows too.
    progress_->updateUIWithFinishCount(calendarCard_ ? calendarCard_->punchTimeCurrentWeek : 0, target->numberOfWeekDays);
}
