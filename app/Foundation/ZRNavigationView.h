#pragma once
// The stand-alone top bar that screens place themselves: a background image view, a title and
// two ZRExpandButtons. Two forms: the first leaves the buttons' images and actions to the
// owner; the second wires them to leftBtnClick and rightBtnClick.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Foundation/ZRExpandButton.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRNavigationView : public phone::View {
public:
    // The default title colour, "222222" at alpha 0.8.
    static phone::Color defaultTitleColor();

    // First form: background image, title (in the default colour without one), a right button
    // of 47 x 40 at x = width - 42 and a left button of 47 x 40 at x = 15 (touch area grown by
    // 20), both without actions.
    ZRNavigationView(const phone::Rect& frame, const std::string& barTitle, std::optional<phone::Color> textColor,
                     phone::ImagePtr backImage);
    // Second form: a left button of 37 x 30 at x = 15 with the image, calling leftBtnClick; the
    // title; a right button 100 wide ending 15 points before the right edge, with the title,
    // calling rightBtnClick.
    ZRNavigationView(const phone::Rect& frame, phone::ImagePtr leftBtnImage, const std::string& title,
                     std::optional<phone::Color> titleColor, const std::string& rightBtnTitle,
                     std::optional<phone::Color> rightBtnTitleColor);

    std::function<void(phone::Button&)> leftBtnClick;
    std::function<void(phone::Button&)> rightBtnClick;
    // The buttons' tap actions of the second form: the block with the button, when set.
    void backBtnClick(phone::Button& sender);
    void rightBtnClicked(phone::Button& sender);

    phone::ImageView* backImageView() const { return backImageView_.get(); }
    phone::Label* titleLabel() const { return titleLabel_.get(); }
    ZRExpandButton* leftBarBtn() const { return leftBarBtn_.get(); }
    ZRExpandButton* rightBarBtn() const { return rightBarBtn_.get(); }

private:
    void makeTitle(const std::string& title, std::optional<phone::Color> color);

    std::shared_ptr<phone::ImageView> backImageView_;
    std::shared_ptr<phone::Label> titleLabel_;
    std::shared_ptr<ZRExpandButton> leftBarBtn_, rightBarBtn_;
};
