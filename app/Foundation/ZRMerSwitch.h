#pragma once
// An on/off switch in the product colours: a grey track, a yellow indicator that widens, and a
// white thumb. A tap anywhere toggles it; every change, programmatic ones too, moves it over
// 0.3 s and tells the delegate.
#include <memory>

#include "phone/ui/Button.h"

class ZRMerSwitch;

class ZRMerSwitchDelegate {
public:
    virtual ~ZRMerSwitchDelegate() = default;
    virtual void clickChangeSwitchType(ZRMerSwitch& sender, bool selectedType) = 0;
};

class ZRMerSwitch : public phone::Button {
public:
    static constexpr double kAnimationSeconds = 0.3;

    // 40 x 24 points at the origin, off.
    explicit ZRMerSwitch(phone::Point origin = phone::Point());

    bool isSwirchOn() const { return isSwirchOn_; }
    void setIsSwirchOn(bool on);
    // Not owned.
    void setDelegate(ZRMerSwitchDelegate* d) { delegate_ = d; }

    phone::View* thumb() const { return thumb_.get(); }
    phone::View* track() const { return track_.get(); }
    phone::View* indicator() const { return indicator_.get(); }

private:
    std::shared_ptr<phone::View> track_, indicator_, thumb_;
    bool isSwirchOn_ = false;
    ZRMerSwitchDelegate* delegate_ = nullptr;
};
