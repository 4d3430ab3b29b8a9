#pragma once
// One of the beautify tool bar's four function buttons: a picture, a text to its right and,
// when selected, the selected picture, the selected text colour and a mark along the bottom.
#include <memory>
#include <string>

#include "phone/graphics/Font.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"

class ZRBeautifyFunctionBtn : public phone::Button {
public:
    // System font 16, text "ffffff" at 60 % ("ffba42" selected), 50 points high.
    ZRBeautifyFunctionBtn(phone::ImagePtr normalImage, phone::ImagePtr selectImage, const std::string& text);
    ZRBeautifyFunctionBtn(phone::ImagePtr normalImage, phone::ImagePtr selectImage, const std::string& text,
                          const phone::Font& textFont, const phone::Color& normalTextColor,
                          const phone::Color& selectTextColor, double height);

    bool isSelect() const { return isSelect_; }
    void setIsSelect(bool select);

    phone::ImageView* logoView() const { return logoView_.get(); }
    phone::Label* textLabel() const { return textLabel_.get(); }
    phone::ImageView* flagView() const { return flagView_.get(); }

private:
    bool isSelect_ = false;
    std::shared_ptr<phone::ImageView> logoView_, flagView_;
    std::shared_ptr<phone::Label> textLabel_;
    phone::ImagePtr normalImage_, selectImage_;
    phone::Color normalTextColor_, selectTextColor_;
};
