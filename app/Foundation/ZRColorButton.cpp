/*
 * Stacks a base, a plate and a title inside a control. The setters store a value and apply it to
 * the views, and stateDidChange picks the plate's colour from the stored ones.
 */
#include "app/Foundation/ZRColorButton.h"

ZRColorButton::ZRColorButton(const phone::Rect& frame) : phone::Control(frame) {
    bottomView_ = std::make_shared<phone::View>();
    backgroundView_ = std::make_shared<phone::View>();
    titleLabel_ = std::make_shared<phone::Label>();
    titleLabel_->setTextAlignment(phone::TextAlignment::Center);
    for (auto* v : {bottomView_.get(), backgroundView_.get()}) {
        v->setClipsToBounds(true);
        v->setBackgroundColor(phone::Color::clear());
    }
    // The order added is the stacking order, with the title on top. Interaction is off so that
    // touches go to the control itself.
    for (const auto& v : {bottomView_, backgroundView_, std::static_pointer_cast<phone::View>(titleLabel_)}) {
        v->setUserInteractionEnabled(false);
        addSubview(v);
    }
    layoutSubviews();
}

void ZRColorButton::layoutSubviews() {
    const phone::Rect b = bounds();
    bottomView_->setFrame(b);
    // Two points shorter than the base: at a height of 44 the plate takes 42 and the base shows
    // below it.
    backgroundView_->setFrame({0, 0, b.width(), b.height() - 2});
    titleLabel_->setFrame(b);
}

void ZRColorButton::setDefaultColor(const phone::Color& c) {
    defaultColor_ = c;
    backgroundView_->setBackgroundColor(c);
}

void ZRColorButton::setBottomColor(const phone::Color& c) {
    bottomColor_ = c;
    bottomView_->setBackgroundColor(c);
}

void ZRColorButton::setCornerRadius(double r) {
    cornerRadius_ = r;
    bottomView_->layer()->setCornerRadius(r);
    backgroundView_->layer()->setCornerRadius(r);
}

void ZRColorButton::stateDidChange() {
    phone::Control::stateDidChange();
    backgroundView_->setBackgroundColor(isHighlighted() ? highlightColor_ : defaultColor_);
}
