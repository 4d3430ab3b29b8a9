#pragma once
// The home screen: the month or week calendar with the day's check-ins, the hub that opens the
// other screens. Start-up puts it as the root of the navigation stack when the launch view has
// finished; its calendar and day lists come with the home screen's own work.
#include "phone/ui/ViewController.h"

class ZRCalendarViewController : public phone::ViewController {
public:
    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }
};
