#include "app/calendar/ZRCalendarBackgroundView.h"

#include <cmath>

#include "app/photo/ZRCalendarStyleService.h"

ZRCalendarBackgroundView::ZRCalendarBackgroundView(const phone::Rect& frame) : phone::View(frame) {
    imageView_ = std::make_shared<phone::ImageView>();
    addSubview(imageView_);
}

void ZRCalendarBackgroundView::setBottomImage(phone::ImagePtr image) {
    bottomImageName_.clear();
    bottomImage_ = std::move(image);
    imageView_->setImage(bottomImage_);
    setNeedsLayout();
}

void ZRCalendarBackgroundView::updateUI() {
    auto& style = ZRCalendarStyleService::sharedService();
    setBackgroundColor(style.calendarBackgroundColor());
    // Another skin's skyline is decoded only once the old one has gone (both at once were 7 MB at
    // the home screen's first showing); the same one is kept rather than decoded again.
    auto current = style.currentStyle();
    const std::string name = current ? current->cityImage.value_or("") : std::string();
    if (name != bottomImageName_) {
        bottomImage_.reset();
        imageView_->setImage(nullptr);
    }
    setBottomImage(style.cityImage());
    bottomImageName_ = name;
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
