/*
 * Puts the route map into the layout inherited from ZRRunningResultRunPage and links it to a
 * full-screen details map. A tap on the small map creates or reuses the details view, which
 * reports its text, kilometre and zoom changes back through callbacks, so both maps stay in step.
 * A stored flag, written on that tap, decides whether later pages show the tip.
 */
#include "app/Running/ZRRunningResultWithMapView.h"

#include "app/Running/ZRRunningDetailsMapView.h"
#include "app/Running/ZRRunningResultMaMapView.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"
#include "phone/ui/TapGestureRecognizer.h"
#include "phone/ui/Window.h"

ZRRunningResultWithMapView::ZRRunningResultWithMapView(const phone::Rect& frame, std::shared_ptr<ZRRunningResult> result)
    : ZRRunningResultRunPage(frame, std::move(result)) {
    mapView_ = std::make_shared<ZRRunningResultMaMapView>(panelFrame(bounds()));
    if (runningResult_) {
        // The run has to be set before initMapData is called; without a run both steps are skipped
        // and the map stays as constructed.
        mapView_->setResult(runningResult_);
        mapView_->initMapData();
    }
    mapView_->setUserInteractionEnabled(true);
    auto tap = std::make_shared<phone::TapGestureRecognizer>([this](phone::GestureRecognizer&) { showDetailMapView(); });
    phone::addGestureRecognizer(*mapView_, tap);
    setUpSubViews(mapView_, "户外跑步", "ff6440");
    // Comes last because the tip is positioned from the map's frame and has to lie above the views
    // added before it.
    showMapOperationTipsView();
}

ZRRunningResultWithMapView::~ZRRunningResultWithMapView() {
    // The details map lives on the key window; it goes with its page.
    if (temMapView_) temMapView_->removeFromSuperview();
}

void ZRRunningResultWithMapView::showMapOperationTipsView() {
    // Showing the tip does not set the flag, so it returns on each new page until a map has been
    // tapped.
    if (phone::UserDefaults::standard().boolForKey(kMapTipsShownKey) || mapOperationTipsView_) return;
    auto image = phone::imageNamed("run_img_map_tips2");
    mapOperationTipsView_ = std::make_shared<phone::ImageView>(image);
    const phone::Size s = image ? image->size() : phone::Size();
    // Puts the tip's left edge at 15 and its bottom edge 5 points above the map. A 120 by 40 image
    // over a map at y = 300 is centred at (75, 275).
    mapOperationTipsView_->setCenter(phone::Point(s.width / 2 + 15, mapView_->frame().y() - s.height / 2 - 5));
    addSubview(mapOperationTipsView_);
    mapOperationTipsView_->setAlpha(0);
    mapOperationTipsView_->setTransform(phone::AffineTransform::scale(0.7, 0.7));
    std::weak_ptr<phone::ImageView> tip = mapOperationTipsView_;
    phone::animateWithDuration(0.3, 0.3, 0, [tip] {
        if (auto t = tip.lock()) {
            t->setAlpha(1);
            t->setTransform(phone::AffineTransform());
        }
    });
}

void ZRRunningResultWithMapView::initOperateMapView() {
    if (temMapView_) return;
    temMapView_ = std::make_shared<ZRRunningDetailsMapView>(phone::Screen::main().bounds(), runningResult_);
    // The callbacks hold the small map weakly, because the window also owns the details view and
    // must not prolong the map's life through it.
    std::weak_ptr<ZRRunningResultMaMapView> map = mapView_;
    temMapView_->showMapText = [map] { if (auto m = map.lock()) m->showMapText(); };
    temMapView_->hideMapText = [map] { if (auto m = map.lock()) m->hideMapText(); };
    temMapView_->showKM = [map] { if (auto m = map.lock()) m->showKM(); };
    temMapView_->hideKM = [map] { if (auto m = map.lock()) m->hiddenKM(); };
    temMapView_->zoomBlock = [map](double zoom) { if (auto m = map.lock()) m->setZoomLevel(zoom, false); };
    if (auto* window = phone::Window::keyWindow()) window->addSubview(temMapView_);
}

void ZRRunningResultWithMapView::showDetailMapView() {
    initOperateMapView();
    temMapView_->pop();
    auto& defaults = phone::UserDefaults::standard();
    defaults.setBool(kMapTipsShownKey, true);
    defaults.synchronize();
    // Hidden but still held, so the check in showMapOperationTipsView also prevents a second tip
    // on this page.
    if (mapOperationTipsView_) mapOperationTipsView_->setHidden(true);
}
