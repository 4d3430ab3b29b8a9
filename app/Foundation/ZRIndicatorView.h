#pragma once
// A page-dot indicator whose current dot widens with the expand percent (up to maxDotWidth),
// used by screens with their own pages.
#include <memory>
#include <vector>

#include "phone/ui/View.h"

class ZRIndicatorView : public phone::View {
public:
    static constexpr double kDotSide = 6;
    static constexpr double kAnimationSeconds = 0.1;

    explicit ZRIndicatorView(const phone::Rect& frame);

    long totalPage() const { return totalPage_; }
    // Rebuilds the dots (all white) unless the count is unchanged; below 1 leaves none.
    void setTotalPage(long count);
    long currentPage() const { return long(currentPage_); }
    double currentPersent() const { return currentPersent_; }
    // Ignored without a dot for the page. A new current dot recolours the dots and animates the
    // layout over 0.1 s; the same one lays out at once.
    void setCurrentPage(long page, double expandPercent);
    void setSelectedColor(const phone::Color& c) { selectedColor_ = c; }
    void setNormalColor(const phone::Color& c) { normalColor_ = c; }

    double maxDotWidth = 16;
    phone::View* containerView() const { return containerView_.get(); }
    const std::vector<std::shared_ptr<phone::View>>& dotViews() const { return dotViews_; }
    phone::View* currentDotView() const { return currentDotView_; }

private:
    void layoutDots();

    std::shared_ptr<phone::View> containerView_;
    std::vector<std::shared_ptr<phone::View>> dotViews_;
    phone::View* currentDotView_ = nullptr;
    long totalPage_ = 0;
    float currentPage_ = 0;
    double currentPersent_ = 0;
    phone::Color selectedColor_ = phone::Color::white();
    phone::Color normalColor_ = phone::Color::white(1, 0.65);
};
