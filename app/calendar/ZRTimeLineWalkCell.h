#pragma once
// The walking card's row: "走路", the day's steps and "步"; never a time.
#include "app/calendar/ZRTimeLineCell.h"

class ZRTimeLineWalkCell : public ZRTimeLineCell {
public:
    static constexpr const char* kIdentifier = "ZRTimeLineWalkCellIdentifier";
    explicit ZRTimeLineWalkCell(const std::string& identifier = kIdentifier);
    void setTimelineItem(const std::shared_ptr<ZRTimeLineItem>& item) override;
};
