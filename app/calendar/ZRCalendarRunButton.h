#pragma once
// A reusable run button: a background picture per state and an arrow that plays its three
// frames every second right of the middle. Disabled, it turns grey and the arrow goes.
#include <memory>

#include "phone/ui/Button.h"
#include "phone/ui/ImageView.h"

class ZRCalendarRunButton : public phone::Button {
public:
    static constexpr double kArrowWidth = 30;
    static constexpr double kArrowHeight = 14;
    static constexpr double kArrowSeconds = 1;

    explicit ZRCalendarRunButton(const phone::Rect& frame = phone::Rect());

    // Sets the pictures for the new state (also when it does not change): "btn_run" with
    // "btn_run_click" pressed and the arrow shown, or "btn_run_gray" without it. The control's
    // setEnabled is not virtual: a change made through it reaches the pictures by
    // stateDidChange.
    void setEnabled(bool enabled);

    phone::ImageView* arrowView() const { return arrowView_.get(); }

    void layoutSubviews() override;

protected:
    void stateDidChange() override;

private:
    void showEnabled(bool enabled);

    std::shared_ptr<phone::ImageView> arrowView_;
    bool shownEnabled_ = true;
};
