/*
 * Lays out a to-do card from top to bottom, each part placed from the one before, with the button
 * row fixed to the bottom edge. The schedule's state is read once during construction and decides
 * the expired mark, the button pictures and which taps are passed on. The note is the one part
 * that changes later: updateUI and the constructor both go through makeNote, which replaces the
 * label and then lets showMoreFlag add or drop the "..." mark.
 */
#include "app/cards/ZRToDoCardWindowView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardSchedule.h"
#include "app/cards/ZRTargetCardWindowOperationView.h"
#include "app/cards/ZRToDoCardLabel.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"

int64_t ZRToDoCardWindowView::state() const {
    // A missing card or schedule counts as today, which leaves both punching and editing enabled.
    return calendarCard_ && calendarCard_->schedule ? calendarCard_->schedule->cardScheduleStates() : ZRCardSchedule::kToday;
}

ZRToDoCardWindowView::ZRToDoCardWindowView(const phone::Rect& frame, std::shared_ptr<ZRCalendarCard> card)
    : phone::View(frame), calendarCard_(std::move(card)) {
    setUpSubviews();
}

void ZRToDoCardWindowView::setUpSubviews() {
    setBackgroundColor(phone::Color::white());
    const double W = bounds().size.width, H = bounds().size.height;
    const bool narrow = DeviceHelper::iPhone5();
    // The button closures below copy this value, so a later change of the schedule does not alter
    // what an existing view allows.
    const int64_t s = state();
    auto top = std::make_shared<phone::ImageView>(phone::Rect(0, 0, W, 82));
    top->setImage(phone::imageNamed("to_do_card_window_top_bg"));
    addSubview(top);
    auto icon = std::make_shared<phone::ImageView>(phone::imageNamed("to_do_card_window_top_icon"));
    const phone::Size is = icon->image() ? icon->image()->size() : phone::Size();
    // The icon stands on the banner's lower edge at 82, whatever its height; without an image its
    // frame has no size.
    icon->setFrame(phone::Rect(20, 82 - is.height, is.width, is.height));
    addSubview(icon);

    const double fontSize = narrow ? 15 : 18;
    cardNameLabel_ = std::make_shared<phone::Label>();
    cardNameLabel_->setFont(phone::Font::boldSystemFont(fontSize));
    cardNameLabel_->setTextColor(ColorHelper::colorWithHexString("48484d"));
    cardNameLabel_->setText(calendarCard_ ? calendarCard_->name : "");
    const double nameWidth = cardNameLabel_->sizeThatFits(phone::Size(W, fontSize)).width;
    cardNameLabel_->setFrame(phone::Rect(0, 0, nameWidth, fontSize));
    // With the 18 point font the centre is at 82 + 30 + 9 = 121, so the name spans 112 to 130 and
    // the note starts at 157. On the narrow screen the name spans 97 to 112 and the note starts at
    // 139.
    cardNameLabel_->setCenter(phone::Point(W / 2, 82 + (narrow ? 15 : 30) + fontSize / 2));
    addSubview(cardNameLabel_);
    if (s == ZRCardSchedule::kPast) {
        expiredLabel_ = std::make_shared<phone::Label>(
            phone::Rect(cardNameLabel_->frame().maxX() + 35, cardNameLabel_->frame().y(), 100, fontSize));
        expiredLabel_->setText("已过期");
        expiredLabel_->setTextColor(ColorHelper::colorWithHexString("f9414d"));
        expiredLabel_->setFont(phone::Font::systemFont(12));
        addSubview(expiredLabel_);
    }
    // The height is four lines of 41, the same numbers makeNote passes to the label.
    noteFrame_ = phone::Rect(30, cardNameLabel_->frame().maxY() + 27, W - 60, 4 * 41);
    const double rowHeight = narrow ? 122 : 136;
    const bool today = s == ZRCardSchedule::kToday;
    operationView_ = std::make_shared<ZRTargetCardWindowOperationView>(
        phone::Rect(0, H - rowHeight, W, rowHeight), nullptr,
        phone::imageNamed(today ? "target_card_window_operation_beat" : "target_card_window_operation_beat_glay"), today,
        s == ZRCardSchedule::kPast ? nullptr : phone::imageNamed("target_card_window_modify_todo"));
    // The blocks are looked up at the time of the tap, so the owner can set them after
    // construction. The state is tested here too, not just shown by the picture.
    operationView_->rightBtnClickBlock = [this, s](phone::Button&) {
        if (s != ZRCardSchedule::kPast && editNoteBlock) editNoteBlock();
    };
    operationView_->middleBtnClickBlock = [this, s](phone::Button&) {
        if (s == ZRCardSchedule::kToday && punchCardBlock) punchCardBlock();
    };
    addSubview(operationView_);
    // This comes last because it needs noteFrame_ and, for the "..." mark, the position of
    // operationView_.
    makeNote(calendarCard_ && calendarCard_->schedule ? calendarCard_->schedule->info : "");
}

void ZRToDoCardWindowView::makeNote(const std::string& note) {
    // The old label has to leave the view first, or both notes would be drawn over each other.
    if (toDoCardLabel_) toDoCardLabel_->removeFromSuperview();
    toDoCardLabel_ = std::make_shared<ZRToDoCardLabel>(noteFrame_.origin, noteFrame_.width(), 4, 41);
    toDoCardLabel_->setNoteText(note.empty() ? kHint : note,
                                ColorHelper::colorWithHexString(note.empty() ? "c4c6cb" : "69696f"));
    addSubview(toDoCardLabel_);
    showMoreFlag();
}

void ZRToDoCardWindowView::updateUI(const std::string& note) { makeNote(note); }

void ZRToDoCardWindowView::showMoreFlag() {
    if (toDoCardLabel_->isNeedEllipsis()) {
        if (moreFlagLabel_) return;
        // Added after the note, so its white background covers the text beneath it. In a view 500
        // high with the 136 point row, the buttons start at 364 and the mark spans 324 to 354.
        moreFlagLabel_ = std::make_shared<phone::Label>(
            phone::Rect(30, operationView_->frame().y() - 40, bounds().width() - 60, 30));
        moreFlagLabel_->setText("...");
        moreFlagLabel_->setTextColor(ColorHelper::colorWithHexString("69696f"));
        moreFlagLabel_->setBackgroundColor(phone::Color::white());
        addSubview(moreFlagLabel_);
    } else if (moreFlagLabel_) {
        moreFlagLabel_->removeFromSuperview();
        moreFlagLabel_.reset();
    }
}
