/*
 * Puts a speed-curve panel into the shared run page and passes both frame switches on to the page
 * and the curve.
 */
#include "app/Running/ZRRunningResultInDoorView.h"

ZRRunningResultInDoorView::ZRRunningResultInDoorView(const phone::Rect& frame, std::shared_ptr<ZRRunningResult> result)
    : ZRRunningResultRunPage(frame, std::move(result)) {
    // result has already been moved into the base, so the curve takes runningResult_.
    mapView_ = std::make_shared<ZRRunningInDoorCurveView>(panelFrame(bounds()), runningResult_);
    setUpSubViews(mapView_, "室内跑步", "bf5cdb");
}

void ZRRunningResultInDoorView::setFrameA() {
    ZRRunningResultRunPage::setFrameA();
    mapView_->setFrameA();
}

void ZRRunningResultInDoorView::setFrameB() {
    ZRRunningResultRunPage::setFrameB();
    mapView_->setFrameB();
}
