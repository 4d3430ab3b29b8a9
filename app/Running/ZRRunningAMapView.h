#pragma once
// The full-screen map an outdoor run opens from its map button: the track so far (counted
// stretches solid orange, gaps grey and dashed), the runner's position as a pin, a GPS badge at
// the top with a prompt while the signal is poor, and a round close button at the bottom. It
// opens behind a white circle that grows from the window's top-left corner until it covers the
// window, then fades the map in; closing shrinks the circle again. The run screen keeps feeding
// it (track, pin, centre, grade) while it is open or closed. Main thread only.
#include <memory>

#include "app/Category/ZRObserverGuard.h"
#include "app/Running/ZRMaMutablePolyline.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/MapView.h"

class ZRRunningAMapView : public phone::MapView, public phone::MapViewDelegate {
public:
    static constexpr const char* kPinReuseIdentifier = "userLocationStyleReuseIndetifier";
    static constexpr const char* kPromptText = "信号不太好，跑去更开阔的地方吧";
    static constexpr double kRevealSeconds = 0.3;
    static constexpr double kFadeSeconds = 0.5;
    static constexpr double kCloseSeconds = 0.5;
    static constexpr double kLineWidth = 5;

    explicit ZRRunningAMapView(const phone::Rect& frame);
    ~ZRRunningAMapView() override;

    ZRMaMutablePolyline& polyline() { return polyline_; }
    const phone::PointAnnotationPtr& pointAnnotation() const { return pointAnnotation_; }
    void setPointAnnotation(phone::PointAnnotationPtr a) { pointAnnotation_ = std::move(a); }

    void loadInitConfig();
    void initUI();
    // 0 good, 1 fair, anything else poor; the prompt shows for 2 only.
    void updateGPSSign(int grade);
    // Puts the container (the map's superview) on the key window behind the growing circle.
    void pop();
    // The circle shrinks and the container leaves the window.
    void dismiss();

    // A touch that begins on the close button closes the map.
    void touchesBegan(const phone::TouchSet& touches, const phone::Event* event) override;

    // phone::MapViewDelegate
    phone::OverlayRendererPtr rendererForOverlay(phone::MapView& map, const phone::MapOverlayPtr& overlay) override;
    phone::AnnotationViewPtr viewForAnnotation(phone::MapView& map, const phone::PointAnnotationPtr& annotation) override;

    phone::View* closeView() const { return closeView_.get(); }
    phone::View* maskView() const { return maskView_.get(); }
    phone::View* gpsView() const { return gpsView_.get(); }
    phone::ImageView* gpsImageView() const { return gpsImageView_.get(); }
    phone::ImageView* gpsArrowImageView() const { return gpsArrowImageView_.get(); }
    phone::ImageView* gpsPromptView() const { return gpsPromptView_.get(); }
    phone::Label* gpsPromptLabel() const { return gpsPromptLabel_.get(); }
    // The factor the circle grows by: the window's diagonal over its radius.
    static float revealScale(const phone::Size& window);

    using phone::MapView::rendererForOverlay;
    using phone::MapView::viewForAnnotation;

private:
    ZRMaMutablePolyline polyline_;
    phone::PointAnnotationPtr pointAnnotation_;
    std::shared_ptr<phone::View> closeView_;
    std::shared_ptr<phone::ImageView> closeImageView_;
    std::shared_ptr<phone::View> maskView_;
    std::shared_ptr<phone::View> gpsView_;
    std::shared_ptr<phone::ImageView> gpsImageView_;
    std::shared_ptr<phone::Label> gpsLabel_;
    std::shared_ptr<phone::ImageView> gpsArrowImageView_;
    std::shared_ptr<phone::ImageView> gpsPromptView_;
    std::shared_ptr<phone::Label> gpsPromptLabel_;
    ZRObserverGuard guard_;
};
