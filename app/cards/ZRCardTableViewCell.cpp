/*
 * Shows a card's name and looks that name up among the targets or the day's to-do entries to
 * decide whether the mark at the right appears. setIsTarget() reads the stored card and date, so
 * setCalendarCard() and, for to-do entries, setScheduleDate() must come before it.
 */
#include "app/cards/ZRCardTableViewCell.h"

#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/cards/ZRScreenCard.h"
#include "phone/ui/Label.h"

ZRCardTableViewCell::ZRCardTableViewCell() : phone::TableViewCell(kIdentifier) {
    cardName_ = std::make_shared<phone::Label>();
    cardName_->setTextColor(phone::Color::fromRGB255(67, 67, 67));
    cardName_->setFont(phone::Font::systemFont(17));
    contentView()->addSubview(cardName_);
    cardFinish_ = std::make_shared<phone::Label>();
    cardFinish_->setTextColor(phone::Color::fromRGB255(200, 200, 200));
    cardFinish_->setFont(phone::Font::systemFont(14));
    cardFinish_->setTextAlignment(phone::TextAlignment::Right);
    cardFinish_->setHidden(true);
    contentView()->addSubview(cardFinish_);
}

void ZRCardTableViewCell::layoutSubviews() {
    phone::TableViewCell::layoutSubviews();
    const phone::Rect b = contentView()->bounds();
    // The name ends where the mark begins: at a width of 375 they span 20 to 255 and 255 to 355.
    cardName_->setFrame(phone::Rect(20, 0, b.width() - 140, b.height()));
    cardFinish_->setFrame(phone::Rect(b.width() - 120, 0, 100, b.height()));
}

void ZRCardTableViewCell::setCalendarCard(std::shared_ptr<ZRCalendarCard> card) {
    calendarCard_ = std::move(card);
    cardName_->setText(calendarCard_ ? calendarCard_->name : "");
}

// The result is a snapshot. A new card or date leaves the mark unchanged until this is called
// again. Without a card the lookup uses an empty name.
void ZRCardTableViewCell::setIsTarget(bool isTarget) {
    auto& cards = ZRCardService::sharedService();
    const std::string name = calendarCard_ ? calendarCard_->name : "";
    cardFinish_->setText(isTarget ? "已添加目标" : "已添加待办");
    const bool used = isTarget ? !ZRScreenCard::preciseScreenCard(cards.targetCards(), name).empty()
                               : !ZRScreenCard::preciseScreenCard(cards.scheduleCardsWithDate(scheduleDate_), name).empty();
    cardFinish_->setHidden(!used);
}
