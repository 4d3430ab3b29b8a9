/*
 * Creates the three subviews once with empty frames and gives them their font and places in the
 * layout pass, from the cell's current bounds.
 */
#include "app/account/ZRContactCell.h"

#include "app/Category/ColorHelper.h"
#include "phone/ui/Screen.h"

ZRContactCell::ZRContactCell() : phone::TableViewCell(kReuseIdentifier) {
    titleLab_ = std::make_shared<phone::Label>(phone::Rect());
    titleLab_->setTextColor(ColorHelper::colorWithHexString("48484d"));
    desLabel_ = std::make_shared<phone::Label>(phone::Rect());
    desLabel_->setTextColor(ColorHelper::colorWithHexString("9a9aa0"));
    desLabel_->setTextAlignment(phone::TextAlignment::Right);
    lineView_ = std::make_shared<phone::View>(phone::Rect());
    lineView_->setBackgroundColor(ColorHelper::colorWithHexString("f2f3f3"));
    contentView()->addSubview(titleLab_);
    contentView()->addSubview(desLabel_);
    contentView()->addSubview(lineView_);
}

void ZRContactCell::layoutSubviews() {
    phone::TableViewCell::layoutSubviews();
    const double W = phone::Screen::main().bounds().width(), w = bounds().width(), h = bounds().height();
    const phone::Font font = phone::Font::systemFont(W * 17 / 375);
    titleLab_->setFont(font);
    desLabel_->setFont(font);
    titleLab_->setFrame(phone::Rect(20, 0, w / 2 - 20, h));
    // Ends 20 points before the right edge and overlaps the title's frame by 40: in a 375-point
    // cell it spans 147.5 to 355, the title 20 to 187.5.
    desLabel_->setFrame(phone::Rect(w / 2 - 40, 0, w / 2 + 20, h));
    lineView_->setFrame(phone::Rect(20, h - 0.5, w - 20, 0.5));
}
