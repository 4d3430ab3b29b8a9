#pragma once
// The section footer of the run records list (21 points): a highlight that flashes when the
// day's last row is tapped, and the dividing line shown under every day but the last.
#include <memory>

#include "phone/ui/View.h"

class ZRRunRecordFooterView : public phone::View {
public:
    static constexpr const char* kReuseIdentifier = "ZRRunRecordFooterView";
    static constexpr double kHeight = 21;

    explicit ZRRunRecordFooterView(const phone::Rect& frame = phone::Rect(0, 0, 375, kHeight));

    phone::View* moreView() const { return moreView_.get(); }
    phone::View* lineView() const { return lineView_.get(); }
    void layoutSubviews() override;

private:
    std::shared_ptr<phone::View> whiteView_, moreView_, timeline_, lineView_;
};
