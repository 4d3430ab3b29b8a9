#pragma once
// One card of the skin list: the city's colour behind its skyline along the bottom, the city's
// name and its name in Latin letters, a selected mark for the style in use, and a dark veil with
// a lock and its caption while the city is not reached.
#include <memory>
#include <string>

#include "app/photo/ZRCalendarStyleService.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/LayoutConstraint.h"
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
    // The card's constraints: the name's distance from the top, the selected mark's size and the
    // skyline's height (under the interface file's name for it).
    phone::LayoutConstraint* cityNameToTopCon() const { return cityNameToTopCon_.get(); }
    phone::LayoutConstraint* flagViewWidthCon() const { return flagViewWidthCon_.get(); }
    phone::LayoutConstraint* flagViewHeightCon() const { return flagViewHeightCon_.get(); }
    phone::LayoutConstraint* imageWidthCon() const { return imageWidthCon_.get(); }

private:
    void showPicture(const phone::ImagePtr& picture);

    std::string imageName_;  // the skyline this card shows or waits for
    std::shared_ptr<phone::View> colorView_, lockCoverView_;
    std::shared_ptr<phone::ImageView> imageview_, selectFlag_, lockSkinFlag_;
    std::shared_ptr<phone::Label> cityNameLabel_, cityPinYinNameLabel_, lockTitleLabel_;
    std::shared_ptr<phone::LayoutConstraint> cityNameToTopCon_, flagViewWidthCon_, flagViewHeightCon_, imageWidthCon_;
};
