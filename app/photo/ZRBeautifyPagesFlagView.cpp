#include "app/photo/ZRBeautifyPagesFlagView.h"

#include <cmath>

#include "app/Category/ColorHelper.h"

ZRBeautifyPagesFlagView::ZRBeautifyPagesFlagView(long items, double itemWidth, double itemSpace)
    : ZRBeautifyPagesFlagView(items, itemWidth, itemSpace, ColorHelper::colorWithHexString("ffffff", 0.3f),
                              ColorHelper::colorWithHexString("ffffff", 0.8f)) {}

ZRBeautifyPagesFlagView::ZRBeautifyPagesFlagView(long n, double w, double s, const phone::Color& normal,
                                                 const phone::Color& select)
    : phone::View(phone::Rect(0, 0, n * w + (n - 1) * s, w)), normalColor(normal), selectColor(select), items_(n) {
    setUserInteractionEnabled(false);
    if (n <= 1) return;
    for (long i = 0; i < n; ++i) {
        auto flag = std::make_shared<phone::View>(phone::Rect((w + s) * i, 0, w, w));
        flag->setBackgroundColor(i == 0 ? selectColor : normalColor);
        flag->setTag(1000 + static_cast<int>(i));
        addSubview(flag);
    }
}

void ZRBeautifyPagesFlagView::changeFlagWithPageWidth(double p, double o) {
    if (o < 0 || items_ * p < o || items_ <= 0 || p <= 0) return;
    const long k = static_cast<long>(std::ceil(o / p));
    for (long i = 0; i < items_; ++i)
        if (auto* f = flag(i)) f->setBackgroundColor(i == k ? selectColor : normalColor);
}
