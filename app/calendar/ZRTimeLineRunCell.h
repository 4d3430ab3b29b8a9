#pragma once
// A run's row: the card's name, the distance in kilometres and "公里", the time the run ended.
#include "app/calendar/ZRTimeLineCell.h"

class ZRTimeLineRunCell : public ZRTimeLineCell {
public:
    static constexpr const char* kIdentifier = "kZRTimeLineRunCellIdentifier";
    explicit ZRTimeLineRunCell(const std::string& identifier = kIdentifier);
    void setTimelineItem(const std::shared_ptr<ZRTimeLineItem>& item) override;
};
