/*
 * Draws a run button whose pictures and arrow follow its enabled state. Changes arrive either
 * through its own setEnabled or through the base control's stateDidChange, and both lead to
 * showEnabled. The shownEnabled_ flag remembers what was last drawn, so a state change that leaves
 * enabling alone, such as a press, does not set the pictures again.
 */
#include "app/calendar/ZRCalendarRunButton.h"

#include "app/Category/DeviceHelper.h"
#include "phone/ui/ImageNamed.h"

ZRCalendarRunButton::ZRCalendarRunButton(const phone::Rect& frame) : phone::Button(frame) {
    // As made, before any setEnabled: the pressed picture is the resting one.
    setBackgroundImage(phone::imageNamed("btn_run_click"), phone::ControlStateNormal);
    setBackgroundImage(phone::imageNamed("btn_run"), phone::ControlStateHighlighted);
    arrowView_ = std::make_shared<phone::ImageView>();
    arrowView_->setUserInteractionEnabled(true);
    arrowView_->setImage(phone::imageNamed("ic_btn_run_arrow01"));
    arrowView_->setAnimationImages({phone::imageNamed("ic_btn_run_arrow01"), phone::imageNamed("ic_btn_run_arrow02"),
                                    phone::imageNamed("ic_btn_run_arrow03")});
    arrowView_->setAnimationDuration(kArrowSeconds);
    arrowView_->startAnimating();
    addSubview(arrowView_);
}

void ZRCalendarRunButton::setEnabled(bool enabled) {
    // Drawing comes before the base call: if that call reports the change through stateDidChange,
    // shownEnabled_ already matches and nothing is drawn twice.
    showEnabled(enabled);
    phone::Button::setEnabled(enabled);
}

void ZRCalendarRunButton::stateDidChange() {
    if (isEnabled() != shownEnabled_) showEnabled(isEnabled());
    phone::Button::stateDidChange();
}

void ZRCalendarRunButton::showEnabled(bool enabled) {
    shownEnabled_ = enabled;
    if (enabled) {
        setBackgroundImage(phone::imageNamed("btn_run"), phone::ControlStateNormal);
        setBackgroundImage(phone::imageNamed("btn_run_click"), phone::ControlStateHighlighted);
    } else {
        // Both states get the grey picture, so no coloured one from the enabled look is left
        // behind.
        const auto grey = phone::imageNamed("btn_run_gray");
        setBackgroundImage(grey, phone::ControlStateNormal);
        setBackgroundImage(grey, phone::ControlStateHighlighted);
    }
    arrowView_->setHidden(!enabled);
}

void ZRCalendarRunButton::layoutSubviews() {
    phone::Button::layoutSubviews();
    const double lift = DeviceHelper::iPhone4() ? 3 : 0;
    // On a 200 by 64 button the arrow starts at x 124 and y 30, or y 27 on the iPhone4 layout.
    arrowView_->setFrame(phone::Rect(bounds().width() / 2 + 24, bounds().height() / 2 - 2 - lift, kArrowWidth, kArrowHeight));
}
