/*
 * Both the text and image setters and the ready-made button setters end in the same three methods,
 * setTitleButton, setLeftButton and setRightButton, which place a button, wire its tap and add it
 * to the bar. The ensure methods build a default button only while its slot is empty, then hand it
 * to those setters. All bar access goes through bar(), which loads the view when needed, so the
 * setters work before the screen has been shown. A text colour set early is remembered for buttons
 * built later.
 */
#include "app/Foundation/ZRNavigationViewController.h"

#include "app/Category/ColorHelper.h"

namespace {

// The fallback for buttons built here before setTextColor has been called.
phone::Color defaultTitleColor() { return ColorHelper::colorWithHexString("222222", 0.8f); }

}  // namespace

void ZRNavigationViewController::viewDidLoad() {
    phone::ViewController::viewDidLoad();
    view()->setBackgroundColor(phone::Color::white());
    navigationView_ = std::make_shared<phone::View>(phone::Rect(0, 0, view()->bounds().width(), kBarHeight));
    navigationView_->setBackgroundColor(phone::Color::clear());
    // The bar follows later changes of the view's width, while the title and right button frames
    // are computed from its width at the moment they are placed.
    navigationView_->setAutoresizingMask(phone::AutoresizingFlexibleWidth);
    view()->addSubview(navigationView_);
}

phone::View& ZRNavigationViewController::bar() {
    // Called for its side effect: loading the view runs viewDidLoad, which creates navigationView_
    // for the dereference below.
    if (!navigationView_) view();
    return *navigationView_;
}

void ZRNavigationViewController::placeTitle(phone::Button& b) {
    // Centred on both axes of the bar: at a width of 375, x is 187.5 - 120 = 67.5 and y is 19.5,
    // so the middle lies at 32, half of kBarHeight.
    b.setFrame({bar().bounds().width() / 2 - 120, 32 - 12.5, 240, 25});
}

void ZRNavigationViewController::placeLeft(phone::Button& b) { b.setFrame({0, 32 - 20, 72, 40}); }

void ZRNavigationViewController::placeRight(phone::Button& b) {
    b.setFrame({bar().bounds().width() - 72, 32 - 20, 72, 40});
}

phone::Button& ZRNavigationViewController::ensureTitleButton() {
    if (!titleButton_) {
        auto b = std::make_shared<phone::Button>();
        b->titleLabel()->setFont(phone::Font::systemFont(18));
        b->setTitleColor(hasTextColor_ ? textColor_ : defaultTitleColor());
        // Going through the setter fills titleButton_, which makes the dereference after this
        // block valid.
        setTitleButton(b);
    }
    return *titleButton_;
}

phone::Button& ZRNavigationViewController::ensureLeftButton() {
    if (!leftButton_) {
        auto b = std::make_shared<phone::Button>();
        // Leaves the image 22 by 18 points of the 72 by 40 button that placeLeft sets.
        b->setImageEdgeInsets({11, 15, 11, 35});
        b->setContentHorizontalAlignment(phone::ContentHorizontalAlignment::Left);
        b->setTitleColor(hasTextColor_ ? textColor_ : defaultTitleColor());
        setLeftButton(b);
    }
    return *leftButton_;
}

phone::Button& ZRNavigationViewController::ensureRightButton() {
    if (!rightButton_) {
        auto b = std::make_shared<phone::Button>();
        b->setImageEdgeInsets({10, 5, 10, 15});
        b->setTitleEdgeInsets({0, 0, 0, 15});
        b->setContentHorizontalAlignment(phone::ContentHorizontalAlignment::Right);
        // The insets leave a 52 by 20 area, and a picture of another shape is scaled into it
        // without distortion.
        b->imageView()->setContentMode(phone::ContentMode::ScaleAspectFit);
        b->setTitleColor(hasTextColor_ ? textColor_ : defaultTitleColor());
        setRightButton(b);
    }
    return *rightButton_;
}

void ZRNavigationViewController::setTitleString(const std::string& title) { ensureTitleButton().setTitle(title); }
void ZRNavigationViewController::setLeftButtonTitle(const std::string& title) { ensureLeftButton().setTitle(title); }
// A null image still creates the button when the slot is empty.
void ZRNavigationViewController::setLeftButtonImage(phone::ImagePtr image) { ensureLeftButton().setImage(std::move(image)); }
void ZRNavigationViewController::setRightButtonTitle(const std::string& title) { ensureRightButton().setTitle(title); }
void ZRNavigationViewController::setRightButtonImage(phone::ImagePtr image) {
    ensureRightButton().setImage(std::move(image));
}

// Replaces the title button. The old one leaves the bar before its pointer is overwritten, since
// afterwards it could no longer be reached from here. Null just empties the slot, and the next
// setTitleString then builds a default button. The left and right setters follow the same steps.
void ZRNavigationViewController::setTitleButton(std::shared_ptr<phone::Button> button) {
    if (titleButton_) titleButton_->removeFromSuperview();
    titleButton_ = std::move(button);
    if (!titleButton_) return;
    placeTitle(*titleButton_);
    titleButton_->addAction(phone::ControlEventTouchUpInside,
                            [this](phone::Control& c) { showTitleButtonAction(static_cast<phone::Button&>(c)); });
    bar().addSubview(titleButton_);
}

void ZRNavigationViewController::setLeftButton(std::shared_ptr<phone::Button> button) {
    if (leftButton_) leftButton_->removeFromSuperview();
    leftButton_ = std::move(button);
    if (!leftButton_) return;
    placeLeft(*leftButton_);
    leftButton_->addAction(phone::ControlEventTouchUpInside,
                           [this](phone::Control& c) { showLeftButtonAction(static_cast<phone::Button&>(c)); });
    bar().addSubview(leftButton_);
}

void ZRNavigationViewController::setRightButton(std::shared_ptr<phone::Button> button) {
    if (rightButton_) rightButton_->removeFromSuperview();
    rightButton_ = std::move(button);
    if (!rightButton_) return;
    placeRight(*rightButton_);
    rightButton_->addAction(phone::ControlEventTouchUpInside,
                            [this](phone::Control& c) { showRightButtonAction(static_cast<phone::Button&>(c)); });
    bar().addSubview(rightButton_);
}

void ZRNavigationViewController::setNavigationBackgroundColor(const phone::Color& color) {
    bar().setBackgroundColor(color);
}

void ZRNavigationViewController::setTextColor(const phone::Color& color) {
    textColor_ = color;
    hasTextColor_ = true;
    // Recolours whatever is in the bar now, ready-made buttons included. A ready-made button put
    // in later keeps its own colour, because only the ensure methods read textColor_.
    for (auto* b : {titleButton_.get(), leftButton_.get(), rightButton_.get()}) {
        if (b) b->setTitleColor(color);
    }
}
