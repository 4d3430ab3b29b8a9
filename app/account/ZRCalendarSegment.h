#pragma once
// The settings screen's month/week switch: two halves ("月历", "周历") over a grey pill with a
// white indicator that slides behind the selected half. A tap tells the delegate the mode
// (0 month, 1 week) right after the slide starts.
#include <memory>

#include "phone/ui/Button.h"
#include "phone/ui/View.h"

class ZRCalendarSegmentDelegate {
public:
    virtual ~ZRCalendarSegmentDelegate() = default;
    virtual void clickCalendarBtnSelectedModel(unsigned long mode) { (void)mode; }
};

class ZRCalendarSegment : public phone::View {
public:
    static constexpr double kIndicatorWidth = 88;
    static constexpr double kSlideSeconds = 0.3;

    // The month half starts selected.
    explicit ZRCalendarSegment(const phone::Rect& frame);

    // 1 the week half, 0 the month half; any other value changes nothing.
    void setCalendarType(unsigned long type);
    void clickCalendarBtn(phone::Button& button);

    ZRCalendarSegmentDelegate* delegate = nullptr;  // not owned

    phone::Button* monthCalendarBtn() const { return monthCalendarBtn_.get(); }
    phone::Button* weekCalendarBtn() const { return weekCalendarBtn_.get(); }
    phone::View* indicatorView() const { return indicatorView_.get(); }

private:
    std::shared_ptr<phone::Button> monthCalendarBtn_, weekCalendarBtn_;
    std::shared_ptr<phone::View> indicatorView_;
};
