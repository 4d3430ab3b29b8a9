#pragma once
// The wide relation button of the friends screen: a picture, a title, a number, a round unread
// badge and an arrow on a coloured, rounded ground.
#include <memory>
#include <string>

#include "phone/ui/Button.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"

class ZRFriendBbutton : public phone::Button {
public:
    ZRFriendBbutton(const phone::Rect& frame, phone::ImagePtr image, const std::string& title);

    // A 1 x 1-point picture of the colour.
    static phone::ImagePtr imageWithColor(const phone::Color& color);
    // Paints the normal state's ground.
    void setBackColor(const phone::Color& color);
    const phone::Color& backColor() const { return backColor_; }

    phone::Label* numLabel() const { return numLabel_.get(); }
    phone::Label* whiteDotLab() const { return whiteDotLab_.get(); }
    phone::Label* nameLabel() const { return nameLabel_.get(); }
    phone::ImageView* pictureView() const { return pictureView_.get(); }
    phone::ImageView* arrowView() const { return arrowView_.get(); }

private:
    std::shared_ptr<phone::ImageView> pictureView_, arrowView_;
    std::shared_ptr<phone::Label> nameLabel_, numLabel_, whiteDotLab_;
    phone::Color backColor_;
};
