/*
 * Builds a top bar in one of two forms, which share the title code and the background set-up. The
 * background is added first so that the title and the buttons lie over it. In the second form,
 * taps run through backBtnClick and rightBtnClicked to the owner's blocks; in the first, the owner
 * adds its own actions to the buttons.
 */
#include "app/Foundation/ZRNavigationView.h"

#include "app/Category/ColorHelper.h"

phone::Color ZRNavigationView::defaultTitleColor() { return ColorHelper::colorWithHexString("222222", 0.8f); }

void ZRNavigationView::makeTitle(const std::string& title, std::optional<phone::Color> color) {
    const phone::Rect b = bounds();
    // Centres a 240 x 20 label in the bar: in one of 375 x 44 it starts at (67.5, 12).
    titleLabel_ = std::make_shared<phone::Label>(phone::Rect(b.width() / 2 - 120, b.height() / 2 - 10, 240, 20));
    titleLabel_->setFont(phone::Font::systemFont(18));
    titleLabel_->setTextAlignment(phone::TextAlignment::Center);
    titleLabel_->setTextColor(color.value_or(defaultTitleColor()));
    titleLabel_->setText(title);
    addSubview(titleLabel_);
}

ZRNavigationView::ZRNavigationView(const phone::Rect& frame, const std::string& barTitle,
                                   std::optional<phone::Color> textColor, phone::ImagePtr backImage)
    : phone::View(frame) {
    setBackgroundColor(phone::Color::clear());
    const phone::Rect b = bounds();
    backImageView_ = std::make_shared<phone::ImageView>(b);
    backImageView_->setImage(std::move(backImage));
    // The background follows later size changes of the bar, while the title and buttons are placed
    // from the size at construction.
    backImageView_->setAutoresizingMask(phone::AutoresizingFlexibleWidth | phone::AutoresizingFlexibleHeight);
    addSubview(backImageView_);
    makeTitle(barTitle, textColor);

    // The button reaches 5 points past the right edge: with a width of 375 it spans 333 to 380.
    // The insets leave 27 x 20 points for the image, which ends 10 points inside the edge.
    rightBarBtn_ = std::make_shared<ZRExpandButton>(phone::Rect(b.width() - 42, (b.height() - 40) / 2, 47, 40));
    rightBarBtn_->setImageEdgeInsets({10, 5, 10, 15});
    addSubview(rightBarBtn_);
    leftBarBtn_ = std::make_shared<ZRExpandButton>(phone::Rect(15, (b.height() - 40) / 2, 47, 40));
    leftBarBtn_->setImageEdgeInsets({10, 0, 10, 20});
    leftBarBtn_->setExpandMargin(20);
    addSubview(leftBarBtn_);
}

ZRNavigationView::ZRNavigationView(const phone::Rect& frame, phone::ImagePtr leftBtnImage, const std::string& title,
                                   std::optional<phone::Color> titleColor, const std::string& rightBtnTitle,
                                   std::optional<phone::Color> rightBtnTitleColor)
    : phone::View(frame) {
    setBackgroundColor(phone::Color::clear());
    const phone::Rect b = bounds();
    backImageView_ = std::make_shared<phone::ImageView>(b);
    backImageView_->setAutoresizingMask(phone::AutoresizingFlexibleWidth | phone::AutoresizingFlexibleHeight);
    addSubview(backImageView_);

    // This button is smaller than the first form's, but so are its insets: 37 - 10 by 30 - 10
    // again leaves 27 x 20 points for the image, starting at x = 15.
    leftBarBtn_ = std::make_shared<ZRExpandButton>(phone::Rect(15, (b.height() - 30) / 2, 37, 30));
    leftBarBtn_->setImage(std::move(leftBtnImage));
    leftBarBtn_->setImageEdgeInsets({5, 0, 5, 10});
    leftBarBtn_->setExpandMargin(20);
    leftBarBtn_->addAction(phone::ControlEventTouchUpInside,
                           [this](phone::Control& c) { backBtnClick(static_cast<phone::Button&>(c)); });
    addSubview(leftBarBtn_);
    makeTitle(title, titleColor);

    // The button takes the bar's full height for touches. Its title is aligned right, so short and
    // longer texts end at the same x, 360 in a bar 375 wide.
    rightBarBtn_ = std::make_shared<ZRExpandButton>(phone::Rect(b.width() - 15 - 100, 0, 100, b.height()));
    rightBarBtn_->setTitle(rightBtnTitle);
    // Without a colour the button keeps its own default; defaultTitleColor applies to the bar's
    // title only.
    if (rightBtnTitleColor) rightBarBtn_->setTitleColor(*rightBtnTitleColor);
    rightBarBtn_->titleLabel()->setFont(phone::Font::systemFont(15));
    rightBarBtn_->setContentHorizontalAlignment(phone::ContentHorizontalAlignment::Right);
    rightBarBtn_->addAction(phone::ControlEventTouchUpInside,
                            [this](phone::Control& c) { rightBtnClicked(static_cast<phone::Button&>(c)); });
    addSubview(rightBarBtn_);
}

void ZRNavigationView::backBtnClick(phone::Button& sender) {
    // The block is looked up at tap time, so the owner can set or replace it after construction;
    // while it is empty, a tap does nothing.
    if (leftBtnClick) leftBtnClick(sender);
}

void ZRNavigationView::rightBtnClicked(phone::Button& sender) {
    if (rightBtnClick) rightBtnClick(sender);
}
