/*
 * Draws the bar by sizing one strip to progress_ times the width; setProgress and layoutSubviews
 * use the same formula, so a resize keeps the fraction.
 */
#include "app/calendar/ZRProgressView.h"

ZRProgressView::ZRProgressView(const phone::Rect& frame) : phone::View(frame) {
    strip_ = std::make_shared<phone::View>(bounds());
    addSubview(strip_);
}

void ZRProgressView::setProgress(float progress) {
    // Written as a negated range because NaN fails both comparisons.
    if (!(progress >= 0.0f && progress <= 1.0f)) return;
    progress_ = progress;
    strip_->setFrame(phone::Rect(0, 0, bounds().width() * progress_, bounds().height()));
}

void ZRProgressView::setProgressColor(const phone::Color& color) {
    progressColor_ = color;
    strip_->setBackgroundColor(color);
}

void ZRProgressView::layoutSubviews() {
    strip_->setFrame(phone::Rect(0, 0, bounds().width() * progress_, bounds().height()));
}
