#pragma once
// The map of one finished outdoor run: the route in stretches coloured by speed, grey dashed
// connectors across gaps (pauses, jumps), start and end marks, optional kilometre marks, the
// ground dimmed under a white veil. It also makes what the share flows need: a snapshot of the
// map, the route's white outline on a clear ground (the trace image) and the start's address.
//
// Callers set the result, then initMapData(): the map fits the run at once, the trace image
// follows on the next pass of the run loop, the route and marks one second later (then the
// camera tilts to 15 degrees over 1.5 s). Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/Category/ZRObserverGuard.h"
#include "app/Running/ZRRunGPSInfoGroup.h"
#include "phone/sensors/Geocoder.h"
#include "phone/ui/MapView.h"

class ZRRunningGPSInfo;
class ZRRunningResult;

class ZRRunningResultMaMapView : public phone::MapView, public phone::MapViewDelegate {
public:
    static constexpr const char* kAnnotationReuseIdentifier = "userLocationStyleReuseIndetifier";
    // A step longer than this (metres) is a jump: not part of a solid line.
    static constexpr double kJumpMetres = 200;
    // A jump that took longer than this (seconds) is drawn dashed; a quicker one not at all.
    static constexpr double kJumpDashedSeconds = 2;
    // Colour windows are taken every 100 m of the run.
    static constexpr double kColourWindowMetres = 100;
    // At or below this speed (m/s) a window is slow.
    static constexpr double kSlowSpeed = 1.94;
    static constexpr double kRouteLineWidth = 7;
    static constexpr double kTiltDegrees = 15;
    static constexpr double kTiltSeconds = 1.5;
    static constexpr double kAddActionDelay = 1.0;

    explicit ZRRunningResultMaMapView(const phone::Rect& frame = phone::Rect());
    ~ZRRunningResultMaMapView() override;

    const std::shared_ptr<ZRRunningResult>& result() const { return result_; }
    void setResult(std::shared_ptr<ZRRunningResult> result) { result_ = std::move(result); }

    // Fits, then (deferred) draws the route and makes the trace image; asks for the address.
    // Nothing without a result.
    void initMapData();
    // Fits the map to the run's points (the scale table's zoom rule). Nothing without a result.
    void backLocation();
    // The zoom level for a bounding box of this diagonal (metres): the position of the first
    // entry of the scale table below it, plus 4.2.
    static double zoomLevelForDiagonal(double metres);
    // The route overlays, the start and end marks and the tilt.
    void addAction();
    // The drawing groups of the points, in track order: solid stretches split at gap points
    // (dashed pair before the gap point) and at jumps over 200 m (dashed when slower than 2 s,
    // else undrawn). Each stretch appears in exactly one group.
    static std::vector<ZRRunGPSInfoGroupPtr> gpsInfoGroup(const std::vector<std::shared_ptr<ZRRunningGPSInfo>>& points);
    // Builds and inserts one overlay per group (at overlay position 3, above the veil).
    void polyline(const std::vector<std::shared_ptr<ZRRunningGPSInfo>>& points, double avgSpeed);
    // The colour stops of a solid group: the colour of each 100 m window of the run and the
    // index of the point where that window ends.
    struct ColourStops {
        std::vector<phone::Color> colours;
        std::vector<size_t> endIndexes;
    };
    ColourStops colourStops(const ZRRunGPSInfoGroup& group, double avgSpeed) const;
    phone::Color colorWithAvgSpeed(double avgSpeed, double currentSpeed) const;
    void addCustomAnnotation(const std::vector<std::shared_ptr<ZRRunningGPSInfo>>& points);

    // Adds the kilometre marks. Marks that would cover one another at the camera of the moment
    // (a loop brings mark 4 back onto mark 1) are spread, now and at every camera change: each,
    // in order, keeps its place when clear of the start and end marks and the marks before it,
    // else moves aside the least that clears them.
    void showKM();
    void hiddenKM();
    void hiddenMap();
    void showMap();
    void showMapText() { setShowsLabels(true); }
    void hideMapText() { setShowsLabels(false); }

    void requestLocationAddress();
    // The start's address; nullopt until the answer came (or when none came).
    const std::optional<phone::Placemark>& addressComponent() const { return addressComponent_; }
    // The address as one line ("北京市海淀区" ...); empty when there is none.
    std::string addressText() const;
    // The route as a white 3-point line on a clear ground, cropped to its extent; made once.
    // nullptr when the result has no points.
    phone::ImagePtr drawLine();
    // The map's picture of its bounds at the screen's scale.
    phone::ImagePtr mapScreen();
    // The newest stored run becomes the result, with its points and splits.
    void initData();

    // The three route colours and the veil.
    phone::Color slowColor, middleColor, fastColor;
    const std::shared_ptr<phone::PointAnnotation>& startPointAnnotation() const { return startPointAnnotation_; }
    const std::shared_ptr<phone::PointAnnotation>& endPointAnnotation() const { return endPointAnnotation_; }
    const std::vector<phone::PointAnnotationPtr>& kmPointAnnotation() const { return kmPointAnnotation_; }
    const phone::MapOverlayPtr& polygone() const { return polygone_; }
    // The colours of each speed-coloured overlay, by the overlay.
    const std::map<const phone::MapOverlay*, std::vector<phone::Color>>& strokeColorsDictionary() const {
        return strokeColorsDictionary_;
    }
    // The route overlays added by addAction, in order.
    const std::vector<phone::MapOverlayPtr>& routeOverlays() const { return routeOverlays_; }

    // The map's own lookups (the delegate methods below share their names).
    using phone::MapView::rendererForOverlay;
    using phone::MapView::viewForAnnotation;
    // MapViewDelegate.
    phone::OverlayRendererPtr rendererForOverlay(phone::MapView& map, const phone::MapOverlayPtr& overlay) override;
    phone::AnnotationViewPtr viewForAnnotation(phone::MapView& map, const phone::PointAnnotationPtr& annotation) override;
    void regionDidChange(phone::MapView& map, bool animated) override;

private:
    void commonInit();
    void spreadKMPins();

    std::shared_ptr<ZRRunningResult> result_;
    std::map<const phone::MapOverlay*, std::vector<phone::Color>> strokeColorsDictionary_;
    std::shared_ptr<phone::PointAnnotation> startPointAnnotation_, endPointAnnotation_;
    std::vector<phone::PointAnnotationPtr> kmPointAnnotation_;
    phone::MapOverlayPtr polygone_;
    std::vector<phone::MapOverlayPtr> routeOverlays_;
    std::unique_ptr<phone::Geocoder> search_;
    std::optional<phone::Placemark> addressComponent_;
    phone::ImagePtr drawLineImage_;
    bool drawLineDone_ = false;
    ZRObserverGuard guard_;
};
