#pragma once
// The days-per-week panel of the target editor: "2".."7", one of them chosen ("4" at first).
#include <memory>

#include "phone/ui/View.h"

class ZRSegmentView;
namespace phone {
class Label;
}

class ZRSettingMiddleView : public phone::View {
public:
    // The panel's height for a screen `screenWidth` points wide.
    static double heightForScreenWidth(double screenWidth) { return (screenWidth - 104) / 7 + 135; }

    explicit ZRSettingMiddleView(const phone::Rect& frame);

    ZRSegmentView* segmentView() const { return segmentView_.get(); }
    // The property's setter: the panel holds (and greys) the given view; placing it is the
    // caller's.
    void setSegmentView(std::shared_ptr<ZRSegmentView> segmentView) { segmentView_ = std::move(segmentView); }
    // The greyed look (YES) or the active one.
    void setIsHidden(bool greyed);
    phone::Label* titleLabel() const { return setTitleLabel_.get(); }
    phone::Label* bottomLabel() const { return bottomLabel_.get(); }

private:
    std::shared_ptr<ZRSegmentView> segmentView_;
    std::shared_ptr<phone::Label> setTitleLabel_;
    std::shared_ptr<phone::Label> bottomLabel_;
};
