#pragma once
// Upgrade introduction page 2: the week calendar, with a button that switches to it at once.
#include "app/account/ZRUpgradeContentView.h"
#include "phone/ui/Button.h"

class ZRUpgradeContentView2 : public ZRUpgradeContentView {
public:
    ZRUpgradeContentView2();

    // Stores the week calendar mode and posts ZRCalendarModeChangeNotification (the pager
    // closes on it); queues the hint about the setting unless the home screen already did.
    void buttonClick();

    phone::ImageView* pictureView() const { return picture_.get(); }
    phone::Button* button() const { return button_.get(); }

private:
    std::shared_ptr<phone::ImageView> picture_;
    std::shared_ptr<phone::Button> button_;
};
