/*
 * Stacks a gradient view and the city picture, both styled once from the calendar service at
 * construction; later layout passes change only their frames, so a new skin needs a new view.
 */
#include "app/Running/ZRRunningBackgroundView.h"

#include <cmath>

#include "app/photo/ZRCalendarStyleService.h"

ZRRunningBackgroundView::ZRRunningBackgroundView(const phone::Rect& frame) : phone::View(frame) { setUpSubviews(); }

void ZRRunningBackgroundView::setUpSubviews() {
    auto& style = ZRCalendarStyleService::sharedService();
    gradientView_ = std::make_shared<ZRColorGradientView>(bounds());
    gradientView_->setDirection(1);
    gradientView_->setBackgroundColor(style.calendarBackgroundColor());
    gradientView_->setAutoresizingMask(phone::AutoresizingFlexibleWidth | phone::AutoresizingFlexibleHeight);
    addSubview(gradientView_);
    cityImageView_ = std::make_shared<phone::ImageView>();
    cityImageView_->setImage(style.cityImage());
    cityImageView_->setFrame(cityFrame());
    addSubview(cityImageView_);
}

phone::Rect ZRRunningBackgroundView::cityFrame() const {
    const auto& image = cityImageView_->image();
    const double w = bounds().width();
    // Without a usable picture the frame is an empty strip at the bottom edge, which also avoids
    // dividing by a zero width.
    if (!image || image->size().width <= 0) return {0, bounds().height(), w, 0};
    // A 750 x 300 picture in a view 375 wide is scaled by half and becomes 150 high.
    const double h = std::ceil(image->size().height / (image->size().width / w));
    return {0, bounds().height() - h, w, h};
}

void ZRRunningBackgroundView::layoutSubviews() {
    gradientView_->setFrame(bounds());
    cityImageView_->setFrame(cityFrame());
}
