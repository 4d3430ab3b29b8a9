/*
 * Creates a picture and a title once, then places both again at each layout pass from the content
 * view's current size, so the constructor's frames hold until the first pass.
 */
#include "app/social/ZRAddThirdFriendCell.h"

ZRAddThirdFriendCell::ZRAddThirdFriendCell(const std::string& reuseIdentifier) : phone::TableViewCell(reuseIdentifier) {
    headImageView_ = std::make_shared<phone::ImageView>(phone::Rect(18, 15, 40, 40));
    headImageView_->setContentMode(phone::ContentMode::ScaleAspectFit);
    contentView()->addSubview(headImageView_);
    titleLabel_ = std::make_shared<phone::Label>(phone::Rect(73, 25, 200, 20));
    titleLabel_->setFont(phone::Font::systemFont(16));
    contentView()->addSubview(titleLabel_);
    awakeFromNib();
}

void ZRAddThirdFriendCell::awakeFromNib() { titleLabel_->setTextColor(phone::Color::fromRGB255(34, 34, 34, 0.8)); }

void ZRAddThirdFriendCell::layoutSubviews() {
    phone::TableViewCell::layoutSubviews();
    const double h = contentView()->bounds().height();
    // In a content view 70 points high the picture starts at (70 - 40) / 2 = 15 and the title at
    // 25, matching the constructor.
    headImageView_->setFrame(phone::Rect(18, (h - 40) / 2, 40, 40));
    titleLabel_->setFrame(phone::Rect(73, (h - 20) / 2, contentView()->bounds().width() - 90, 20));
}
