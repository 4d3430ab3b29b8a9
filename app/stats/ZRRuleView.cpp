/*
 * Translates between a value and a scroll offset. setRangeFrom builds the scale with half a
 * viewport of blank space at both ends, so offset 0 puts minValue_ under the centre and every
 * minScaleWidth_ of scrolling adds one minScale_; setCurrentValue and currentValue apply that
 * formula in opposite directions. The class also stands between its scroll view and an optional
 * outer delegate, where it changes only the resting point of a drag. Set the range before the
 * value.
 */
#include "app/stats/ZRRuleView.h"

#include <algorithm>
#include <cmath>

#include "app/Foundation/ZRColorGradientView.h"

ZRRuleView::ZRRuleView(const phone::Rect& frame, int32_t ruleType) : phone::View(frame), ruleType_(ruleType) {
    setUpSubViews();
    setUpCoverView();
}

ZRRuleView::~ZRRuleView() {
    // The scroll view is shared through scrollView() and may outlive the ruler, so its pointer
    // back is cleared.
    if (scrollView_) scrollView_->setDelegate(nullptr);
}

void ZRRuleView::setUpSubViews() {
    scrollView_ = std::make_shared<phone::ScrollView>(bounds());
    scrollView_->setBackgroundColor(phone::Color::clear());
    scrollView_->setDelegate(this);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    addSubview(scrollView_);
}

void ZRRuleView::setUpCoverView() {
    const double w = bounds().width(), h = bounds().height();
    // White is opaque at the outer edge and clear at the centre. Interaction is off because the
    // covers lie over the scroll view and must not take its drags.
    auto left = std::make_shared<ZRColorGradientView>(phone::Rect(0, 0, w * 0.5, h));
    left->setDirection(0);
    left->setColors({phone::Color(1, 1, 1, 1), phone::Color(1, 1, 1, 0)});
    left->setLocations({0, 1});
    left->setUserInteractionEnabled(false);
    auto right = std::make_shared<ZRColorGradientView>(phone::Rect(w * 0.5, 0, w * 0.5, h));
    right->setDirection(0);
    right->setColors({phone::Color(1, 1, 1, 0), phone::Color(1, 1, 1, 1)});
    right->setLocations({0, 1});
    right->setUserInteractionEnabled(false);
    addSubview(left);
    addSubview(right);
}

ZRRuleContentView::Style ZRRuleView::style() const {
    ZRRuleContentView::Style s;
    s.shortSymbolColor = shortSymbolColor.value_or(phone::Color::black());
    s.middleSymbolColor = middleSymbolColor.value_or(phone::Color::black());
    s.longSymbolColor = longSymbolColor.value_or(phone::Color::black());
    s.textColor = textColor.value_or(phone::Color::black());
    s.shortSymbolHeight = shortSymbolHeight > 0 ? shortSymbolHeight : 10;
    s.middleSymbolHeight = middleSymbolHeight > 0 ? middleSymbolHeight : 20;
    s.longSymbolHeight = longSymbolHeight > 0 ? longSymbolHeight : 30;
    s.textFont = textFont.value_or(phone::Font::systemFont(10));
    return s;
}

void ZRRuleView::setRangeFrom(int64_t from, int64_t to, double minScale, double minScaleWidth) {
    minValue_ = static_cast<double>(from);
    maxValue_ = static_cast<double>(to);
    minScale_ = minScale;
    minScaleWidth_ = minScaleWidth;
    // From 0 to 100 in steps of 0.1, 10 points apart, s is 10000. A ruler 375 wide gets content
    // 10375 wide with its first mark at 187.5 and its last at 10187.5, so offsets 0 and 10000
    // centre the two ends. minScale must not be 0.
    const double s = (maxValue_ - minValue_) / minScale * minScaleWidth;
    const auto b = bounds();
    phone::Rect frame;
    if (ruleType_ == 1) {
        scrollView_->setContentSize({b.width(), s + b.height()});
        frame = phone::Rect(0, 0, this->frame().width(), s + b.height());
    } else {
        scrollView_->setContentSize({s + b.width(), b.height()});
        frame = phone::Rect(0, 0, s + b.width(), this->frame().height());
    }
    const double length = ruleType_ == 1 ? b.height() : b.width();
    // The style is read here, so later changes to the style fields do not reach this content.
    content_ = std::make_shared<ZRRuleContentView>(frame, minScale, minScaleWidth, minValue_, maxValue_, length * 0.5, style(),
                                                   ruleType_);
    scrollView_->addSubview(content_);
}

void ZRRuleView::setCurrentValue(double value) {
    // std::clamp needs minValue_ to be no greater than maxValue_. Before setRangeFrom both are 0,
    // so any number becomes 0.
    storedValue_ = std::clamp(value, minValue_, maxValue_);
    // On a scale from 0 with 0.1 per 10 points, 45.5 lies at 4550. The offset across the ruler is
    // left as it was.
    double along = (storedValue_ - minValue_) / minScale_ * minScaleWidth_;
    phone::Point offset = scrollView_->contentOffset();
    if (ruleType_ == 1) offset.y = along;
    else offset.x = along;
    scrollView_->setContentOffset(offset, false);
}

double ZRRuleView::currentValue() const {
    phone::Point o = scrollView_->contentOffset();
    double along = ruleType_ == 1 ? o.y : o.x;
    // Offset 4550 on that scale gives 45.5 back. While the content is pulled past an end, the
    // result lies outside the range.
    return along / minScaleWidth_ * minScale_ + minValue_;
}

phone::Point ZRRuleView::scrollToOffset(phone::Point offset) const {
    auto snap = [&](double v) {
        // At 10 points a step, 4554 is 455.4 steps and snaps to 4550, while 4555 is 455.5 and goes
        // to 4560. The float absorbs division noise, so 455.4999999999 counts as 455.5.
        float q = static_cast<float>(v / minScaleWidth_);
        return static_cast<double>(std::round(q)) * minScaleWidth_;
    };
    if (ruleType_ == 1) offset.y = snap(offset.y);
    else offset.x = snap(offset.x);
    return offset;
}

void ZRRuleView::scrollViewDidScroll(phone::ScrollView& scrollView) {
    // The delegate gets the inner scroll view as sender, not the ruler.
    if (delegate) delegate->scrollViewDidScroll(scrollView);
}

void ZRRuleView::scrollViewWillEndDragging(phone::ScrollView& scrollView, phone::Point velocity, phone::Point* targetContentOffset) {
    // Snapping comes before the outer delegate is called, so it sees the snapped target and has
    // the last word on it.
    if (targetContentOffset) *targetContentOffset = scrollToOffset(*targetContentOffset);
    if (delegate) delegate->scrollViewWillEndDragging(scrollView, velocity, targetContentOffset);
}

void ZRRuleView::scrollViewDidEndDecelerating(phone::ScrollView& scrollView) {
    if (delegate) delegate->scrollViewDidEndDecelerating(scrollView);
}

void ZRRuleView::scrollViewDidEndDragging(phone::ScrollView& scrollView, bool willDecelerate) {
    if (delegate) delegate->scrollViewDidEndDragging(scrollView, willDecelerate);
}

void ZRRuleView::scrollViewWillBeginDragging(phone::ScrollView& scrollView) {
    if (delegate) delegate->scrollViewWillBeginDragging(scrollView);
}

void ZRRuleView::scrollViewWillBeginDecelerating(phone::ScrollView& scrollView) {
    if (delegate) delegate->scrollViewWillBeginDecelerating(scrollView);
}

void ZRRuleView::scrollViewDidEndScrollingAnimation(phone::ScrollView& scrollView) {
    if (delegate) delegate->scrollViewDidEndScrollingAnimation(scrollView);
}

phone::View* ZRRuleView::viewForZoomingInScrollView(phone::ScrollView& scrollView) {
    // Without a delegate, no view is offered for zooming.
    return delegate ? delegate->viewForZoomingInScrollView(scrollView) : nullptr;
}

void ZRRuleView::scrollViewDidZoom(phone::ScrollView& scrollView) {
    if (delegate) delegate->scrollViewDidZoom(scrollView);
}

void ZRRuleView::scrollViewDidEndZooming(phone::ScrollView& scrollView, phone::View* view, double scale) {
    if (delegate) delegate->scrollViewDidEndZooming(scrollView, view, scale);
}
