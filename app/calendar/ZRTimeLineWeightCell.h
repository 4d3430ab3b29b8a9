#pragma once
// A weight entry's row: the card's name, the weight with one decimal and the card's unit.
#include "app/calendar/ZRTimeLineCell.h"

class ZRTimeLineWeightCell : public ZRTimeLineCell {
public:
    static constexpr const char* kIdentifier = "kZRTimeLineWeightCellIdentifier";
    explicit ZRTimeLineWeightCell(const std::string& identifier = kIdentifier);
    void setTimelineItem(const std::shared_ptr<ZRTimeLineItem>& item) override;
};
