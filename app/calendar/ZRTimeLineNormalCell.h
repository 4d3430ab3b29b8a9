#pragma once
// Any other check-in's row (user-made cards too): the name, the value and unit when above 0.
#include "app/calendar/ZRTimeLineCell.h"

class ZRTimeLineNormalCell : public ZRTimeLineCell {
public:
    static constexpr const char* kIdentifier = "kZRTimeLineNormalCellIdentifier";
    explicit ZRTimeLineNormalCell(const std::string& identifier = kIdentifier);
    void setTimelineItem(const std::shared_ptr<ZRTimeLineItem>& item) override;
};
