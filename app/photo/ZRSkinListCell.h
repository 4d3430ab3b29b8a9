#pragma once
// One card of the skin list: the city's colour behind its skyline along the bottom, the city's
// name and its name in Latin letters, a selected mark for the style in use, and a dark veil with
// a lock and its caption while the city is not reached.
#include <memory>

#include "app/photo/ZRCalendarStyleService.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/TableViewCell.h"

class ZRSkinListCell : public phone::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZRSkinListCell";
    static constexpr const char* kLockCaption = "抵达城市解锁";

    ZRSkinListCell();

    void setCalendarStyle(const ZRCalendarStyle& style);
    void setIsLocked(bool locked);
    void setIsSelected(bool selected);
    void layoutSubviews() override;

    phone::ImageView* imageview() const { return imageview_.get(); }
    phone::Label* cityNameLabel() const { return cityNameLabel_.get(); }
    phone::Label* cityPinYinNameLabel() const { return cityPinYinNameLabel_.get(); }
    phone::ImageView* selectFlag() const { return selectFlag_.get(); }
    phone::ImageView* lockSkinFlag() const { return lockSkinFlag_.get(); }
    phone::Label* lockTitleLabel() const { return lockTitleLabel_.get(); }
    phone::View* lockCoverView() const { return lockCoverView_.get(); }
    phone::View* colorView() const { return colorView_.get(); }

private:
    std::shared_ptr<phone::View> colorView_, lockCoverView_;
    std::shared_ptr<phone::ImageView> imageview_, selectFlag_, lockSkinFlag_;
    std::shared_ptr<phone::Label> cityNameLabel_, cityPinYinNameLabel_, lockTitleLabel_;
    double imageWidthCon_ = 0;
};
