#pragma once
// A plain horizontal progress bar: one strip filled from the left to a fraction of the width.
#include <memory>

#include "phone/ui/View.h"

class ZRProgressView : public phone::View {
public:
    explicit ZRProgressView(const phone::Rect& frame = phone::Rect());
    float progress() const { return progress_; }
    // Values outside 0...1 (NaN included) are ignored: the bar stays as it was.
    void setProgress(float progress);
    phone::Color progressColor() const { return progressColor_; }
    void setProgressColor(const phone::Color& color);
    phone::View& progressView() { return *strip_; }
    void layoutSubviews() override;

private:
    float progress_ = 0;
    phone::Color progressColor_;
    std::shared_ptr<phone::View> strip_;
};
