#include "app/cards/ZRSettingTopView.h"

ZRSettingTopView::ZRSettingTopView(double width, phone::Point origin)
    : phone::View(phone::Rect(origin.x, origin.y, width, kHeight)) {
    setBackgroundColor(phone::Color::white());
    titleLabel_ = std::make_shared<phone::Label>();
    titleLabel_->setText(kTitle);
    titleLabel_->setFont(phone::Font::systemFont(16));
    titleLabel_->setTextColor(phone::Color::fromRGB255(105, 104, 111));
    addSubview(titleLabel_);
    switchItem_ = std::make_shared<ZRMerSwitch>();
    switchItem_->setHidden(true);
    addSubview(switchItem_);
    layoutSubviews();
}

void ZRSettingTopView::layoutSubviews() {
    // Placed as in the reminder panel: the title 20 points in, the switch's centre 44 points
    // from the right edge, both on the row's middle line.
    const double W = bounds().width(), mid = bounds().height() / 2;
    titleLabel_->setFrame(phone::Rect(20, mid - 12.5, 200, 25));
    switchItem_->setCenter(phone::Point(W - 44, mid));
}
