#pragma once
// Page 0 of the result screen for an indoor run: the shared run-page layout around the run's
// speed curve. No tap, no details map, no tip; the share positions also move the curve.
// Main thread only.
#include <memory>

#include "app/Running/ZRRunningInDoorCurveView.h"
#include "app/Running/ZRRunningResultRunPage.h"

class ZRRunningResultInDoorView : public ZRRunningResultRunPage {
public:
    ZRRunningResultInDoorView(const phone::Rect& frame, std::shared_ptr<ZRRunningResult> result);

    // The main panel.
    const std::shared_ptr<ZRRunningInDoorCurveView>& mapView() const { return mapView_; }
    void setFrameA() override;
    void setFrameB() override;

private:
    std::shared_ptr<ZRRunningInDoorCurveView> mapView_;
};
