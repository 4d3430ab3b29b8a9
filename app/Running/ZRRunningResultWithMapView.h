#pragma once
// Page 0 of the result screen for an outdoor run: the shared run-page layout around the route
// map. A tap on the map opens the full-screen details map (made on the first tap, then reused),
// and the first such tap ever retires the one-time map tip. Main thread only.
#include <memory>

#include "app/Running/ZRRunningResultRunPage.h"
#include "phone/ui/ImageView.h"

class ZRRunningDetailsMapView;
class ZRRunningResultMaMapView;

class ZRRunningResultWithMapView : public ZRRunningResultRunPage {
public:
    static constexpr const char* kMapTipsShownKey = "ZRShowMapOperiationTips";

    ZRRunningResultWithMapView(const phone::Rect& frame, std::shared_ptr<ZRRunningResult> result);
    ~ZRRunningResultWithMapView() override;

    const std::shared_ptr<ZRRunningResultMaMapView>& mapView() const { return mapView_; }
    const std::shared_ptr<ZRRunningDetailsMapView>& temMapView() const { return temMapView_; }
    const std::shared_ptr<phone::ImageView>& mapOperationTipsView() const { return mapOperationTipsView_; }

    void showDetailMapView();
    void initOperateMapView();
    void showMapOperationTipsView();

private:
    std::shared_ptr<ZRRunningResultMaMapView> mapView_;
    std::shared_ptr<ZRRunningDetailsMapView> temMapView_;
    std::shared_ptr<phone::ImageView> mapOperationTipsView_;
};
