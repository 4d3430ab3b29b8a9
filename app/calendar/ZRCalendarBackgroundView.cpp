#include "app/calendar/ZRCalendarBackgroundView.h"

#include <cmath>

#include "app/photo/ZRCalendarStyleService.h"

ZRCalendarBackgroundView::ZRCalendarBackgroundView(const phone::Rect& frame) : phone::View(frame) {
    imageView_ = std::make_shared<phone::ImageView>();
    addSubview(imageView_);
}

void ZRCalendarBackgroundView::setBottomImage(phone::ImagePtr image) {
    bottomImage_ = std::move(image);
    imageView_->setImage(bottomImage_);
    setNeedsLayout();
}

void ZRCalendarBackgroundView::updateUI() {
    auto& style = ZRCalendarStyleService::sharedService();
    setBackgroundColor(style.calendarBackgroundColor());
    setBottomImage(style.cityImage());
}

void ZRCalendarBackgroundView::layoutSubviews() {
    const double W = bounds().width(), H = bounds().height();
    if (!bottomImage_ || bottomImage_->size().width <= 0) {
        imageView_->setFrame(phone::Rect(0, H, W, 0));
        return;
    }
    const phone::Size size = bottomImage_->size();
    const double h = std::ceil(size.height / (size.width / W));
    imageView_->setFrame(phone::Rect(0, H - h, W, h));
}
