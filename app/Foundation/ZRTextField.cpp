/*
 * Creates the underline once without a frame and places it in layoutSubviews, so it follows the
 * field when its size changes.
 */
#include "app/Foundation/ZRTextField.h"

ZRTextField::ZRTextField(const phone::Rect& frame) : phone::TextField(frame) {
    underline_ = std::make_shared<phone::View>();
    underline_->setBackgroundColor(phone::Color::lightGray());
    underline_->setUserInteractionEnabled(false);
    addSubview(underline_);
    setNeedsLayout();
}

void ZRTextField::layoutSubviews() {
    phone::TextField::layoutSubviews();
    const phone::Rect b = bounds();
    // A field 44 points high gets its line at 43.5.
    underline_->setFrame({0, b.height() - 0.5, b.width(), 0.5});
}
