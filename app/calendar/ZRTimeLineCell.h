#pragma once
// The base of the timeline's check-in rows: the rail with the card's round coloured icon and a
// card-shaped background holding the row's labels. Subclasses fill the labels by the kind of
// card; the layout common to all four is here.
#include <memory>

#include "app/calendar/ZRTimeLineItem.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/TableViewCell.h"

class ZRTimeLineCell : public phone::TableViewCell {
public:
    explicit ZRTimeLineCell(const std::string& identifier);
    virtual void setTimelineItem(const std::shared_ptr<ZRTimeLineItem>& item);
    const std::shared_ptr<ZRTimeLineItem>& timelineItem() const { return item_; }

    phone::ImageView& containerView() { return *containerView_; }
    phone::View& iconBgView() { return *iconBgView_; }
    phone::ImageView& iconView() { return *iconView_; }
    phone::View& lineView() { return *lineView_; }
    phone::Label& cardLabel() { return *cardLabel_; }
    phone::Label& resultLabel() { return *resultLabel_; }
    phone::Label& unitLabel() { return *unitLabel_; }
    phone::Label& descriptionLabel() { return *descriptionLabel_; }
    phone::Label* timeLabel() const { return timeLabel_.get(); }
    phone::ImageView* timeView() const { return timeView_.get(); }
    void layoutSubviews() override;

    // The icon's drawn size: half the picture's own size, each side capped at 25.
    static phone::Size iconSize(phone::Size picture);

protected:
    // The row shows the clock time (run, weight and normal rows).
    void addTimeViews();
    // Fills the labels; the unit's fixed width.
    void fill(const std::string& card, const std::string& result, const std::string& unit, double unitWidth);

    std::shared_ptr<ZRTimeLineItem> item_;
    std::shared_ptr<phone::ImageView> containerView_;
    std::shared_ptr<phone::View> iconBgView_;
    std::shared_ptr<phone::ImageView> iconView_;
    std::shared_ptr<phone::View> lineView_;
    std::shared_ptr<phone::Label> cardLabel_, resultLabel_, unitLabel_, descriptionLabel_, timeLabel_;
    std::shared_ptr<phone::ImageView> timeView_;
    double unitWidth_ = 30;
};
