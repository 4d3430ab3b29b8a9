/*
 * Creates all the views a profile row may need and leaves it to the table's data source to hide
 * those that do not apply. The constructor sets fonts and colours with empty frames, and
 * layoutSubviews gives the positions from the cell's current size.
 */
#include "app/account/ZRModifyInfoCell.h"

#include "app/Category/ColorHelper.h"

ZRModifyInfoCell::ZRModifyInfoCell() : phone::TableViewCell(kReuseIdentifier) {
    titleLabel_ = std::make_shared<phone::Label>(phone::Rect());
    titleLabel_->setFont(phone::Font::systemFont(16));
    titleLabel_->setTextColor(ColorHelper::colorWithHexString("48484d"));
    infoLabel_ = std::make_shared<phone::Label>(phone::Rect());
    infoLabel_->setFont(phone::Font::systemFont(16));
    infoLabel_->setTextColor(ColorHelper::colorWithHexString("9a9aa0"));
    infoLabel_->setTextAlignment(phone::TextAlignment::Right);
    nickTF_ = std::make_shared<phone::TextField>(phone::Rect());
    nickTF_->setFont(phone::Font::systemFont(16));
    nickTF_->setTextColor(ColorHelper::colorWithHexString("48484d"));
    nickTF_->setTextAlignment(phone::TextAlignment::Right);
    nickTF_->setPlaceholder("请输入昵称");
    headImageView_ = std::make_shared<phone::ImageView>(phone::Rect());
    headImageView_->setContentMode(phone::ContentMode::ScaleAspectFill);
    lineView_ = std::make_shared<phone::View>(phone::Rect());
    lineView_->setBackgroundColor(ColorHelper::colorWithHexString("f2f3f3"));
    // The rule is added last, so it is drawn over the other views.
    for (const std::shared_ptr<phone::View>& v :
         {std::static_pointer_cast<phone::View>(titleLabel_), std::static_pointer_cast<phone::View>(infoLabel_),
          std::static_pointer_cast<phone::View>(nickTF_), std::static_pointer_cast<phone::View>(headImageView_), lineView_})
        contentView()->addSubview(v);
}

// Without the cancel, a slow avatar could arrive after the cell was handed to another use and
// replace the newer picture.
void ZRModifyInfoCell::prepareForReuse() {
    if (faceLoad) faceLoad->cancel();
    faceLoad.reset();
}

void ZRModifyInfoCell::layoutSubviews() {
    phone::TableViewCell::layoutSubviews();
    const double w = bounds().width(), h = bounds().height();
    titleLabel_->setFrame(phone::Rect(20, 0, 100, h));
    infoLabel_->setFrame(phone::Rect(w - 220, 0, 200, h));
    // Label and field share one frame, so at most one of them should be visible. In a row 375 wide
    // both span 155 to 355.
    nickTF_->setFrame(phone::Rect(w - 220, 0, 200, h));
    // The avatar keeps 20 points from the right edge and is centred vertically: with width 375,
    // height 90 and side 60 it sits at x = 295, y = 15. headWidthCon is a plain field, so a new
    // value shows after the next layout.
    headImageView_->setFrame(phone::Rect(w - 20 - headWidthCon, (h - headWidthCon) / 2, headWidthCon, headWidthCon));
    lineView_->setFrame(phone::Rect(20, h - 0.5, w - 20, 0.5));
}
