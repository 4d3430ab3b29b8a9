#pragma once
// A run's row: the card's name, the distance in kilometres and "公里", the time the run ended.
#include "app/calendar/ZRTimeLineCell.h"

class ZRTimeLineRunCell : public ZRTimeLineCell {
public:
    static constexpr const char* kIdentifier = "kZRTimeLineRunCellIdentifier";
    explicit ZRTimeLineRunCell(const std::string& identifier = kIdentifier);
    void setTimelineItem(const std::shared_ptr<ZRTimeLineItem>& item) override;

    // Declared for a pace and calories line the row has never shown: never created, so null.
    phone::Label* paceLabel() const { return paceLabel_.get(); }
    phone::Label* paceUnitLabel() const { return paceUnitLabel_.get(); }
    phone::Label* caloriesLabel() const { return caloriesLabel_.get(); }
    phone::Label* caloriesUnitLabel() const { return caloriesUnitLabel_.get(); }

private:
    std::shared_ptr<phone::Label> paceLabel_, paceUnitLabel_, caloriesLabel_, caloriesUnitLabel_;
};
