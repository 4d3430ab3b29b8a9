#pragma once
// A row of the card pickers: the card's name and, when a card of that exact name is already a
// target ("已添加目标") or a to-do entry of the day ("已添加待办"), that mark.
#include <memory>
#include <string>

#include "phone/foundation/Date.h"
#include "phone/ui/TableViewCell.h"

class ZRCalendarCard;
namespace phone {
class Label;
}

class ZRCardTableViewCell : public phone::TableViewCell {
public:
    static constexpr const char* kIdentifier = "CardCell";
    ZRCardTableViewCell();

    const std::shared_ptr<ZRCalendarCard>& calendarCard() const { return calendarCard_; }
    void setCalendarCard(std::shared_ptr<ZRCalendarCard> card);
    void setScheduleDate(phone::Date date) { scheduleDate_ = date; }
    // Chooses the mark's text and whether it shows.
    void setIsTarget(bool isTarget);

    phone::Label* cardName() const { return cardName_.get(); }
    phone::Label* cardFinish() const { return cardFinish_.get(); }
    void layoutSubviews() override;

private:
    std::shared_ptr<ZRCalendarCard> calendarCard_;
    phone::Date scheduleDate_;
    std::shared_ptr<phone::Label> cardName_;
    std::shared_ptr<phone::Label> cardFinish_;
};
