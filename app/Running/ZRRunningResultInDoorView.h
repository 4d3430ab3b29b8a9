#pragma once
// Page 0 of the result screen for an indoor run: the shared run-page layout around the run's
// speed panel. No tap, no details map, no tip. Main thread only.
#include <memory>

#include "app/Running/ZRRunningResultRunPage.h"

class ZRRunningResultInDoorView : public ZRRunningResultRunPage {
public:
    ZRRunningResultInDoorView(const phone::Rect& frame, std::shared_ptr<ZRRunningResult> result);

    // The main panel.
    const std::shared_ptr<phone::View>& mapView() const { return mapView_; }

private:
    std::shared_ptr<phone::View> mapView_;
};
