#pragma once
// A scrolling ruler for picking a number: the scale moves under the ruler's fixed centre, white
// fades cover both ends, and a drag comes to rest exactly on a mark. The delegate receives the
// scroll reports and reads currentValue. Main thread.
#include <memory>
#include <optional>

#include "app/stats/ZRRuleContentView.h"
#include "phone/ui/ScrollView.h"

class ZRRuleView : public phone::View, public phone::ScrollViewDelegate {
public:
    // ruleType 0 horizontal, 1 vertical.
    explicit ZRRuleView(const phone::Rect& frame, int32_t ruleType = 0);
    ~ZRRuleView() override;

    int32_t ruleType() const { return ruleType_; }
    const std::shared_ptr<phone::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ZRRuleContentView>& contentView() const { return content_; }
    double minValue() const { return minValue_; }
    double maxValue() const { return maxValue_; }
    double minScale() const { return minScale_; }
    double minScaleWidth() const { return minScaleWidth_; }

    // Style (set before the range); unset colours are black, heights of 0 or less 10/20/30, the
    // font the system font at 10.
    std::optional<phone::Color> shortSymbolColor, middleSymbolColor, longSymbolColor, textColor;
    double shortSymbolHeight = 0, middleSymbolHeight = 0, longSymbolHeight = 0;
    std::optional<phone::Font> textFont;
    ZRRuleContentView::Style style() const;

    phone::ScrollViewDelegate* delegate = nullptr;  // not owned

    // Builds the scale from `from` to `to` in steps of `minScale`, `minScaleWidth` points apart.
    void setRangeFrom(int64_t from, int64_t to, double minScale, double minScaleWidth);
    // Clamps to the range and scrolls there without animation (not rounded to a mark).
    void setCurrentValue(double value);
    // The value under the centre: neither clamped nor rounded.
    double currentValue() const;
    // The offset rounded to the nearest mark along the ruler (halves away from zero).
    phone::Point scrollToOffset(phone::Point offset) const;

    // The ruler is its scroll view's delegate and hands every call on to `delegate`, the end of
    // a drag with the target snapped to a mark. Explicit overrides stand in for forwarding the
    // messages the ruler does not answer itself, which C++ has no way to do.
    void scrollViewDidScroll(phone::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(phone::ScrollView& scrollView) override;
    void scrollViewWillEndDragging(phone::ScrollView& scrollView, phone::Point velocity, phone::Point* targetContentOffset) override;
    void scrollViewDidEndDragging(phone::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewWillBeginDecelerating(phone::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(phone::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(phone::ScrollView& scrollView) override;
    phone::View* viewForZoomingInScrollView(phone::ScrollView& scrollView) override;
    void scrollViewDidZoom(phone::ScrollView& scrollView) override;
    void scrollViewDidEndZooming(phone::ScrollView& scrollView, phone::View* view, double scale) override;

private:
    void setUpSubViews();
    void setUpCoverView();

    int32_t ruleType_ = 0;
    std::shared_ptr<phone::ScrollView> scrollView_;
    std::shared_ptr<ZRRuleContentView> content_;
    double minValue_ = 0, maxValue_ = 0, minScale_ = 1, minScaleWidth_ = 10;
    double storedValue_ = 0;
};
