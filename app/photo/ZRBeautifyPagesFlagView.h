#pragma once
// The page flags over the sticker and frame choosers' paged grids: one small square per page
// (none for a single page), the current page's in the select colour.
#include <memory>

#include "phone/ui/View.h"

class ZRBeautifyPagesFlagView : public phone::View {
public:
    // Normal "ffffff" at 30 %, selected "ffffff" at 80 %.
    ZRBeautifyPagesFlagView(long items, double itemWidth, double itemSpace);
    ZRBeautifyPagesFlagView(long items, double itemWidth, double itemSpace, const phone::Color& normalColor,
                            const phone::Color& selectColor);

    long items() const { return items_; }
    // The page under a horizontal offset (rounded up); nothing for a negative offset, one past
    // the last page or no pages.
    void changeFlagWithPageWidth(double pageWidth, double offset);
    // The flag of page i (tag 1000 + i), nullptr when there is none.
    phone::View* flag(long i) { return viewWithTag(1000 + static_cast<int>(i)); }
    phone::Color normalColor, selectColor;

private:
    long items_;
};
