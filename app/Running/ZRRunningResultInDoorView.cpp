#include "app/Running/ZRRunningResultInDoorView.h"

#include "phone/graphics/Color.h"

ZRRunningResultInDoorView::ZRRunningResultInDoorView(const phone::Rect& frame, std::shared_ptr<ZRRunningResult> result)
    : ZRRunningResultRunPage(frame, std::move(result)) {
    mapView_ = std::make_shared<phone::View>(panelFrame(bounds()));
    mapView_->setBackgroundColor(phone::Color::white());
    setUpSubViews(mapView_, "室内跑步", "bf5cdb");
}
