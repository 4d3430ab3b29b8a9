#pragma once
// A row of page dots with the current one marked. A tap left of the current dot goes one page
// back, right of it one page on, and sends ValueChanged (nothing at either end).
#include "phone/ui/Control.h"

namespace phone {

class PageControl : public Control {
public:
    static constexpr double kDotDiameter = 7;
    static constexpr double kDotSpacing = 9;  // between the edges of two dots

    PageControl();
    explicit PageControl(const Rect& frame);

    int numberOfPages() const { return pages_; }
    // Negative counts are taken as 0; the current page follows into range.
    void setNumberOfPages(int n);
    int currentPage() const { return current_; }
    // Clamped to 0 .. numberOfPages - 1.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool h);
    Color pageIndicatorTintColor() const { return dotColor_; }
    void setPageIndicatorTintColor(const Color& c);
    Color currentPageIndicatorTintColor() const { return currentColor_; }
    void setCurrentPageIndicatorTintColor(const Color& c);

    // Whether the dots are drawn (false for one page or none with hidesForSinglePage).
    bool showsDots() const;
    // Centre of the dot of `page`, in bounds coordinates.
    Point dotCenter(int page) const;
    // Size of the row of dots for `pages` pages (height 37, the platform's).
    static Size sizeForNumberOfPages(int pages);

    Size sizeThatFits(Size size) const override;
    void draw(GraphicsContext& ctx, const Rect& rect) override;
    void endTrackingWithTouch(const Touch* touch, const Event* event) override;

private:
    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
    Color dotColor_ = Color::white(1, 0.3);
    Color currentColor_ = Color::white();
};

}  // namespace phone
