#pragma once
// One button of the "more" menu: a square picture, its title under it, and a badge with a
// count at the top right.
#include <memory>
#include <string>

#include "phone/ui/Button.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRCalendarMoreButton;

class ZRCalendarMoreButtonDelegate {
public:
    virtual ~ZRCalendarMoreButtonDelegate() = default;
    virtual void calendarMorebuttonClick(ZRCalendarMoreButton& button) = 0;
};

class ZRCalendarMoreButton : public phone::View {
public:
    explicit ZRCalendarMoreButton(const phone::Rect& frame);
    ZRCalendarMoreButtonDelegate* delegate = nullptr;  // not owned
    void setTitle(const std::string& title);
    void setImage(phone::ImagePtr image);
    int64_t badgeValue() const { return badgeValue_; }
    // Below 1 hides the badge; 1000 and more read "999+".
    void setBadgeValue(int64_t value);
    phone::Button& button() { return *button_; }
    phone::Label& titleLabel() { return *titleLabel_; }
    phone::Label& badge() { return *badge_; }
    void buttonClick();

private:
    std::shared_ptr<phone::Button> button_;
    std::shared_ptr<phone::Label> titleLabel_, badge_;
    int64_t badgeValue_ = 0;
};
