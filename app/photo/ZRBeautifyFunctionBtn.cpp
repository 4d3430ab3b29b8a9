/*
 * Builds a button sized to fit its picture and text, then switches its look between two states.
 * The constructor lays out picture, text and mark once; `setIsSelect` afterwards swaps only
 * images, colour and visibility, so the layout stays that of the normal picture.
 */
#include "app/photo/ZRBeautifyFunctionBtn.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/StringHelper.h"
#include "phone/ui/ImageNamed.h"

ZRBeautifyFunctionBtn::ZRBeautifyFunctionBtn(phone::ImagePtr normalImage, phone::ImagePtr selectImage, const std::string& text)
    : ZRBeautifyFunctionBtn(std::move(normalImage), std::move(selectImage), text, phone::Font::systemFont(16),
                            ColorHelper::colorWithHexString("ffffff", 0.6f), ColorHelper::colorWithHexString("ffba42"), 50) {}

ZRBeautifyFunctionBtn::ZRBeautifyFunctionBtn(phone::ImagePtr normalImage, phone::ImagePtr selectImage, const std::string& text,
                                             const phone::Font& textFont, const phone::Color& normalTextColor,
                                             const phone::Color& selectTextColor, double h)
    : phone::Button(phone::Rect()), normalImage_(std::move(normalImage)), selectImage_(std::move(selectImage)),
      normalTextColor_(normalTextColor), selectTextColor_(selectTextColor) {
    // Read from the member because the parameter has been moved from. Without a picture the width
    // counts as 0 and the text starts at 12.
    const double iw = normalImage_ ? normalImage_->size().width : 0;
    const double tw = StringHelper::textSizeWithFont(text, textFont).width;
    // A 24-point picture and a 32-point text give a width of 68, with the text starting at 36. The
    // origin stays at 0, so whoever creates the button places it.
    setFrame(phone::Rect(0, 0, iw + 12 + tw, h));
    logoView_ = std::make_shared<phone::ImageView>(normalImage_);
    logoView_->setCenter(phone::Point(logoView_->bounds().size.width / 2, h / 2));
    // The subviews take no touches, so a tap on them lands on the button itself.
    logoView_->setUserInteractionEnabled(false);
    addSubview(logoView_);
    textLabel_ = std::make_shared<phone::Label>(phone::Rect(iw + 12, 0, tw, h));
    textLabel_->setText(text);
    textLabel_->setFont(textFont);
    textLabel_->setTextColor(normalTextColor_);
    textLabel_->setTextAlignment(phone::TextAlignment::Right);
    textLabel_->setUserInteractionEnabled(false);
    addSubview(textLabel_);
    flagView_ = std::make_shared<phone::ImageView>(phone::imageNamed("beautify_btn_select_flag"));
    const double fh = flagView_->bounds().size.height;
    // Half the mark's height above the bottom puts its lower edge on the button's: a mark 4 high
    // in a button 50 high is centred at 48.
    flagView_->setCenter(phone::Point((iw + 12 + tw) / 2, h - fh / 2));
    flagView_->setHidden(true);
    flagView_->setUserInteractionEnabled(false);
    addSubview(flagView_);
    setAccessibilityLabel(text);
}

void ZRBeautifyFunctionBtn::setIsSelect(bool select) {
    isSelect_ = select;
    logoView_->setImage(select ? selectImage_ : normalImage_);
    textLabel_->setTextColor(select ? selectTextColor_ : normalTextColor_);
    flagView_->setHidden(!select);
}
