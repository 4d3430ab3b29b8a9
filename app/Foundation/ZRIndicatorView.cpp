/*
 * Draws a centred row of dots in a container view. Setting the page count rebuilds the dots, and
 * setting the page picks the current one, whose width then shifts the dots after it and recentres
 * the row.
 */
#include "app/Foundation/ZRIndicatorView.h"

#include <algorithm>

#include "phone/ui/Animation.h"

ZRIndicatorView::ZRIndicatorView(const phone::Rect& frame) : phone::View(frame) {
    containerView_ = std::make_shared<phone::View>(bounds());
    containerView_->setBackgroundColor(phone::Color::clear());
    addSubview(containerView_);
}

void ZRIndicatorView::setTotalPage(long count) {
    if (count == totalPage_) return;
    totalPage_ = count;
    for (const auto& d : dotViews_) d->removeFromSuperview();
    dotViews_.clear();
    // This raw pointer refers into dotViews_, so it must go with the dots; the next setCurrentPage
    // then sees a new dot and recolours the row.
    currentDotView_ = nullptr;
    for (long i = 0; i < count; ++i) {
        auto dot = std::make_shared<phone::View>(phone::Rect(12.0 * double(i), 0, kDotSide, kDotSide));
        dot->layer()->setCornerRadius(3);
        dot->setBackgroundColor(phone::Color::white());
        containerView_->addSubview(dot);
        dotViews_.push_back(dot);
    }
    if (count >= 1) {
        // Dots start every 12 points, 6 of dot and 6 of gap, with no gap after the last: 3 dots
        // take 30.
        const double w = 12.0 * double(count) - 6;
        containerView_->setFrame({(bounds().width() - w) / 2, (bounds().height() - kDotSide) / 2, w, kDotSide});
    }
}

void ZRIndicatorView::setCurrentPage(long page, double expandPercent) {
    if (page < 0 || size_t(page) >= dotViews_.size()) return;
    currentPage_ = float(page);
    currentPersent_ = expandPercent;
    phone::View* dot = dotViews_[size_t(page)].get();
    if (dot != currentDotView_) {
        for (const auto& d : dotViews_) d->setBackgroundColor(normalColor_);
        currentDotView_ = dot;
        dot->setBackgroundColor(selectedColor_);
        phone::animateWithDuration(kAnimationSeconds, [this] { layoutDots(); });
    } else {
        layoutDots();
    }
}

void ZRIndicatorView::layoutDots() {
    double x = 0;
    for (const auto& d : dotViews_) {
        double w = kDotSide;
        // With maxDotWidth 16, 0.5 gives 8, 0.2 gives 3.2 raised to 6, and 1.5 gives 24 capped at
        // 16.
        if (d.get() == currentDotView_) w = std::min(maxDotWidth, std::max(kDotSide, maxDotWidth * currentPersent_));
        d->setFrame({x, 0, w, kDotSide});
        x += w + 6;
    }
    const double width = dotViews_.empty() ? 0 : x - 6;
    containerView_->setFrame({(bounds().width() - width) / 2, (bounds().height() - kDotSide) / 2, width, kDotSide});
}
