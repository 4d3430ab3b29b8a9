#pragma once
// The day header row of the timeline: a grey dot on the rail and the day's text. The first
// header's rail starts at its dot, so the line does not begin above the first day.
#include <memory>

#include "app/calendar/ZRTimeLineDateItem.h"
#include "phone/ui/Label.h"
#include "phone/ui/TableViewCell.h"

class ZRTimeLineDateCell : public phone::TableViewCell {
public:
    static constexpr const char* kIdentifier = "kZRTimeLineDateCellIdentifier";
    explicit ZRTimeLineDateCell(const std::string& identifier = kIdentifier);
    void setDateItem(const std::shared_ptr<ZRTimeLineDateItem>& item);
    const std::shared_ptr<ZRTimeLineDateItem>& dateItem() const { return item_; }
    phone::Label& dateLabel() { return *dateLabel_; }
    phone::View& lineView() { return *lineView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ZRTimeLineDateItem> item_;
    std::shared_ptr<phone::View> dot_, lineView_;
    std::shared_ptr<phone::Label> dateLabel_;
};
