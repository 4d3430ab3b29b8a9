#pragma once
// A map drawn by the phone itself: a Web Mercator projection of the ground (a plain land colour
// and the tile grid, no tiles), overlays (polylines solid or dashed, multi-colour polylines with
// blended changes, polygons) in their order, point annotations shown by reusable annotation
// views, an optional camera tilt, and snapshots. Main thread only.
//
// Zoom level z shows the world 256·2^z points wide (3 to 20). Animated changes of the centre,
// the zoom and the tilt run on the main run loop's clock (0.3 s, the tilt over its own
// duration) and end with the delegate's regionDidChange.
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "phone/foundation/Timer.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/MapOverlay.h"
#include "phone/ui/ReusePool.h"
#include "phone/ui/View.h"

namespace phone {

class MapView;

struct PointAnnotation {
    Coordinate coordinate;
    std::string title;
    std::string subtitle;
};
using PointAnnotationPtr = std::shared_ptr<PointAnnotation>;

// The view of one annotation: its image centred on the annotation's point (moved by
// centerOffset), sized to the image.
class AnnotationView : public ImageView {
public:
    explicit AnnotationView(std::string reuseIdentifier = std::string());
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const PointAnnotationPtr& annotation() const { return annotation_; }
    void setAnnotation(PointAnnotationPtr a) { annotation_ = std::move(a); }
    Point centerOffset() const { return centerOffset_; }
    void setCenterOffset(Point p) { centerOffset_ = p; }
    // Also sizes the view to the image.
    void setAnnotationImage(ImagePtr image);

private:
    std::string reuseIdentifier_;
    PointAnnotationPtr annotation_;
    Point centerOffset_;
};
using AnnotationViewPtr = std::shared_ptr<AnnotationView>;

class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    // How to draw an overlay; asked once per overlay, when it is first drawn. nullptr: the
    // default renderer (blue, 3 points, solid).
    virtual OverlayRendererPtr rendererForOverlay(MapView& map, const MapOverlayPtr& overlay) {
        (void)map;
        (void)overlay;
        return nullptr;
    }
    // The view of an annotation (dequeue one first); nullptr: a plain red pin.
    virtual AnnotationViewPtr viewForAnnotation(MapView& map, const PointAnnotationPtr& annotation) {
        (void)map;
        (void)annotation;
        return nullptr;
    }
    virtual void regionDidChange(MapView& map, bool animated) {
        (void)map;
        (void)animated;
    }
};

enum class MapType { Standard, Satellite };

class MapView : public View {
public:
    static constexpr double kMinZoom = 3;
    static constexpr double kMaxZoom = 20;
    static constexpr double kAnimationDuration = 0.3;

    MapView();
    explicit MapView(const Rect& frame);
    ~MapView() override;

    // --- the map kit's own settings (process-wide) ---
    // The map service's key, handed in by the app at launch (the map drawn here needs none);
    // never logged.
    static void setApiKey(const std::string& key);
    static const std::string& apiKey();
    // The kit reports its own crashes until the app turns that off.
    static void setCrashReportEnabled(bool enabled);
    static bool crashReportEnabled();

    // Not retained.
    void setDelegate(MapViewDelegate* delegate) { delegate_ = delegate; }
    MapViewDelegate* delegate() const { return delegate_; }

    // --- camera ---
    Coordinate centerCoordinate() const { return center_; }
    void setCenterCoordinate(const Coordinate& c, bool animated = false);
    double zoomLevel() const { return zoom_; }
    void setZoomLevel(double zoom, bool animated = false);  // clamped to kMinZoom..kMaxZoom
    // Degrees of tilt, 0 (straight down) to 45.
    double cameraDegree() const { return tilt_; }
    void setCameraDegree(double degrees, bool animated = false, double duration = kAnimationDuration);
    // Centres and zooms (to a whole level or less, never past kMaxZoom) so that the corners
    // fit inside the bounds less the padding.
    void showCoordinateBounds(const Coordinate& southWest, const Coordinate& northEast, double edgePadding,
                              bool animated = false);
    bool isAnimating() const { return animation_ != nullptr; }

    // --- look and switches (kept; the drawing follows mapType and showsLabels) ---
    MapType mapType() const { return mapType_; }
    void setMapType(MapType t);
    bool showsLabels() const { return showsLabels_; }
    void setShowsLabels(bool on);
    // Where the last drawing wrote the coordinate label (bounds points); nullopt when it wrote
    // none.
    std::optional<Rect> gridLabelFrame() const { return gridLabelFrame_; }
    bool showsCompass = false;
    bool showsScale = false;
    bool showsBuildings = true;
    bool showsPointsOfInterest = true;
    bool rotateEnabled = true;
    bool rotateCameraEnabled = true;
    bool scrollEnabled = true;
    bool zoomEnabled = true;
    // The maker's mark in the bottom-left corner (5, height - 18, 55 × 13); removable.
    View* logoView() const { return logo_.get(); }

    // --- overlays (drawn in list order, the first lowest) ---
    const std::vector<MapOverlayPtr>& overlays() const { return overlays_; }
    void addOverlay(const MapOverlayPtr& overlay);
    void addOverlays(const std::vector<MapOverlayPtr>& overlays);
    // An index past the end appends.
    void insertOverlay(const MapOverlayPtr& overlay, size_t index);
    void removeOverlay(const MapOverlayPtr& overlay);
    void removeOverlays(const std::vector<MapOverlayPtr>& overlays);
    void removeAllOverlays();
    // The renderer the overlay is drawn with (asked from the delegate on first use).
    OverlayRendererPtr rendererForOverlay(const MapOverlayPtr& overlay);

    // --- annotations ---
    const std::vector<PointAnnotationPtr>& annotations() const { return annotations_; }
    void addAnnotation(const PointAnnotationPtr& a);
    void addAnnotations(const std::vector<PointAnnotationPtr>& as);
    void removeAnnotation(const PointAnnotationPtr& a);
    void removeAnnotations(const std::vector<PointAnnotationPtr>& as);
    // A view that was removed with its annotation, under that identifier; nullptr when none.
    AnnotationViewPtr dequeueReusableAnnotationView(const std::string& identifier);
    // The view showing the annotation; nullptr for an unknown one.
    AnnotationViewPtr viewForAnnotation(const PointAnnotationPtr& a) const;

    // --- conversions (view: nullptr for the window's coordinates) ---
    Point convertCoordinateToPoint(const Coordinate& c, const View* view = nullptr) const;
    Coordinate convertPointToCoordinate(Point p, const View* view = nullptr) const;
    // Web Mercator: the world point of a coordinate at zoom 0 (0..256 across, y down), and back.
    static Point worldPoint(const Coordinate& c);
    static Coordinate coordinateOfWorldPoint(Point p);

    // The map's picture of `rect` (bounds coordinates) at `scale`, annotations included.
    ImagePtr takeSnapshotInRect(const Rect& rect, double scale = 1.0);

    void draw(GraphicsContext& ctx, const Rect& rect) override;
    void layoutSubviews() override;

private:
    struct Animation;
    void init();
    void cameraDidChange();
    void animateTo(Coordinate center, double zoom, double tilt, double duration);
    Point boundsPoint(const Coordinate& c) const;
    void drawGround(GraphicsContext& ctx);
    void drawOverlay(GraphicsContext& ctx, const MapOverlayPtr& overlay);
    // `xs` and `ys`: where the grid's lines run across the bounds. The label keeps clear of the
    // shown annotation views, the lines of the overlays and the controls laid on the map (its
    // other shown subviews: a screen's buttons, the logo).
    void drawGridLabel(GraphicsContext& ctx, const std::vector<double>& xs, const std::vector<double>& ys);
    std::string gridLabelText(Point corner) const;
    void placeAnnotationViews();

    MapViewDelegate* delegate_ = nullptr;
    Coordinate center_{39.9042, 116.4074};
    double zoom_ = 12;
    double tilt_ = 0;
    MapType mapType_ = MapType::Standard;
    bool showsLabels_ = true;
    std::optional<Rect> gridLabelFrame_;
    std::vector<MapOverlayPtr> overlays_;
    std::map<const MapOverlay*, OverlayRendererPtr> renderers_;
    std::vector<PointAnnotationPtr> annotations_;
    std::map<const PointAnnotation*, AnnotationViewPtr> annotationViews_;
    ReusePool<AnnotationView> reuse_;
    std::shared_ptr<View> logo_;
    std::unique_ptr<Animation> animation_;
};

}  // namespace phone
