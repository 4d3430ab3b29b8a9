/*
 * Stacks a white backing, a highlight, the timeline's last stretch and a dividing line; all frames
 * come from layoutSubviews.
 */
#include "app/Running/ZRRunRecordFooterView.h"

#include "app/Category/ColorHelper.h"

ZRRunRecordFooterView::ZRRunRecordFooterView(const phone::Rect& frame) : phone::View(frame) {
    whiteView_ = std::make_shared<phone::View>();
    whiteView_->setBackgroundColor(phone::Color::white());
    // Index 0 keeps the backing behind every other subview.
    insertSubviewAtIndex(whiteView_, 0);
    moreView_ = std::make_shared<phone::View>();
    moreView_->setBackgroundColor(ColorHelper::colorWithHexString("#f5f5f5"));
    moreView_->setAlpha(0);
    addSubview(moreView_);
    timeline_ = std::make_shared<phone::View>();
    timeline_->setBackgroundColor(ColorHelper::colorWithHexString("#e8e8e8"));
    addSubview(timeline_);
    lineView_ = std::make_shared<phone::View>();
    lineView_->setBackgroundColor(ColorHelper::colorWithHexString("#efefef"));
    addSubview(lineView_);
}

void ZRRunRecordFooterView::layoutSubviews() {
    const double w = bounds().width(), h = bounds().height();
    whiteView_->setFrame(bounds());
    // The highlight and the timeline end 10 points down, closing the day's rows.
    moreView_->setFrame(phone::Rect(0, 0, w, 10));
    timeline_->setFrame(phone::Rect(15, 0, 1, 10));
    // At the height of 21 the line lies at 20, starting at the timeline's left edge.
    lineView_->setFrame(phone::Rect(15, h - 1, w - 15, 1));
}
