#pragma once
// The full-screen map of one finished outdoor run: a scrollable result map, a top bar with back
// and the run's date, and a bottom panel with distance, time, pace, calories, a slow-to-fast
// legend and three toggles (place names, re-centre, kilometre marks). Each toggle also reaches
// the owner through a block so that its small map follows; closing hands the owner the zoom
// level. Made once by the result page, then shown with pop() and hidden again (it stays on the
// window, tiny and transparent). Main thread only.
#include <functional>
#include <memory>

#include "app/Foundation/ZRResponderView.h"
#include "phone/ui/Button.h"

class ZRRunningResult;
class ZRRunningResultMaMapView;

class ZRRunningDetailsMapView : public ZRResponderView {
public:
    enum Tag { kKmTag = 1, kLocationTag = 2, kMapTextTag = 3 };
    static constexpr double kPopSeconds = 0.2;
    static constexpr double kHideSeconds = 0.3;
    static constexpr double kPanelHeight = 232;

    ZRRunningDetailsMapView(const phone::Rect& frame, std::shared_ptr<ZRRunningResult> result);

    void pop();
    void hideDetailMapView();
    void operateBtnClick(phone::Button& button);

    std::function<void()> showKM, hideKM, showMapText, hideMapText;
    std::function<void(double zoomLevel)> zoomBlock;

    const std::shared_ptr<ZRRunningResult>& result() const { return result_; }
    const std::shared_ptr<ZRRunningResultMaMapView>& temMapView() const { return temMapView_; }
    // The toggle of a tag; nullptr when not built (no kilometre button under 1 km).
    phone::Button* buttonWithTag(int tag) const;

private:
    void commitInit();
    std::shared_ptr<ZRRunningResult> result_;
    std::shared_ptr<ZRRunningResultMaMapView> temMapView_;
    std::shared_ptr<phone::Button> kmButton_, locationButton_, textButton_;
};
