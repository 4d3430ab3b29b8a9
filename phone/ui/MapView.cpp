/*
 * Projects coordinates onto a flat Mercator world, scales it by two to the power of the zoom round
 * the camera's centre, and squeezes y by the cosine of the tilt. The ground, the overlays and the
 * annotation views all take their places from that one projection. A camera change is applied at
 * once or stepped by a timer; both ways mark layout, which moves the annotation views, and
 * display, which redraws the ground and then the overlays in list order. The delegate supplies
 * renderers and annotation views, which are kept under the address of the overlay or annotation
 * they belong to.
 */
#include "phone/ui/MapView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "phone/foundation/RunLoop.h"
#include "phone/graphics/AttributedString.h"
#include "phone/graphics/Font.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/graphics/Path.h"

namespace phone {

namespace map_view {

struct KitSettings {
    std::string apiKey;
    bool crashReport = true;
};
// One set of values for the whole process, built on first use, so the static setters work before a
// map exists.
KitSettings& kitSettings() {
    static KitSettings settings;
    return settings;
}

// The side of the whole world at zoom 0, in points. It doubles with each zoom level: 512 at zoom
// 1, 1024 at zoom 2.
constexpr double kTileSize = 256;
// The latitude at which the projected world becomes a square: worldPoint gives a y of about 0 here
// and about 256 at the same latitude south.
constexpr double kMaxLatitude = 85.05112878;
constexpr double kPi = 3.14159265358979323846;
// Also keeps the cosine of the tilt at 0.707 or more, so dividing by it when going from the screen
// back to the map stays well away from zero.
constexpr double kMaxTilt = 45;
constexpr int kGradientSteps = 6;

Color landColor(MapType t) {
    return t == MapType::Standard ? Color::fromRGB255(244, 241, 234) : Color::fromRGB255(46, 66, 52);
}
Color gridColor(MapType t) {
    return t == MapType::Standard ? Color::fromRGB255(222, 218, 208) : Color::fromRGB255(70, 92, 76);
}

Color mix(const Color& a, const Color& b, double t) {
    return Color(a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t,
                 a.alpha + (b.alpha - a.alpha) * t);
}

// Whether the segment a–b passes through the rectangle (clipped against its four sides).
bool segmentMeetsRect(Point a, Point b, const Rect& r) {
    // t0 to t1 is the stretch of the segment still inside, as fractions of its length. For a
    // rectangle from 0 to 10 both ways and a segment from (-5, 5) to (5, 5), the left side raises
    // t0 to 0.5, the right side would allow 1.5 and leaves t1 at 1, so they meet.
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - r.minX(), r.maxX() - a.x, a.y - r.minY(), r.maxY() - a.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this side: the segment is either wholly beyond it or not limited by it. This
        // also avoids a division by zero and makes a segment of no length a plain point test.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment comes in across this side, so it moves the start; a
        // positive one means it goes out, so it moves the end.
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// The two halves meet at 0.5 with equal slope: 0.25 gives 0.125 and 0.75 gives 0.875.
double easeInOut(double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }

// The red pin drawn for an annotation whose delegate gives no view.
ImagePtr defaultPinImage() {
    // Drawn on the first call and shared by the annotations that use it afterwards.
    static ImagePtr pin = [] {
        GraphicsContext ctx(Size(18, 26), 2);
        ctx.setFillColor(Color::fromRGB255(230, 60, 50));
        Path p;
        p.moveTo(Point(9, 26));
        p.addArc(Point(9, 9), 8, kPi * 0.8, kPi * 0.2, false);
        p.close();
        ctx.fillPath(p);
        ctx.setFillColor(Color::white());
        ctx.fillEllipse(Rect(6, 6, 6, 6));
        return ctx.makeImage();
    }();
    return pin;
}

// The kit's mark in the map's corner, 55 x 13 points: a folded map with a pin on it and the
// word for map, grey on a pale pill that stays readable over the satellite colours too.
ImagePtr logoImage() {
    static ImagePtr logo = [] {
        GraphicsContext ctx(Size(55, 13), 3);
        Path pill;
        pill.addRoundedRect(Rect(0, 0, 55, 13), 6.5);
        ctx.setFillColor(Color(1, 1, 1, 0.75));
        ctx.fillPath(pill);
        TextAttributes attrs;
        attrs.font = Font::boldSystemFont(8.5);
        attrs.color = Color::fromRGB255(110, 116, 124);
        const AttributedString word("地图", attrs);
        const Size size = word.size();
        // The mark (12 points) and the word, 3 apart, centred together.
        const double left = std::round((55 - 12 - 3 - size.width) / 2);
        // Three panels folded in a zigzag, the middle one in shade.
        const double top = 3, bottom = 10.5;
        const Color panels[] = {Color::fromRGB255(120, 190, 160), Color::fromRGB255(86, 150, 128),
                                Color::fromRGB255(120, 190, 160)};
        for (int k = 0; k < 3; ++k) {
            Path panel;
            // The lift swaps which edge of the panel is the higher, so neighbours meet at one
            // height: the first panel's top runs from 4 to 3, the second's from 3 to 4, the
            // third's from 4 to 3.
            const double lift = k % 2 ? 1 : 0, x0 = left + 4 * k, x1 = x0 + 4;
            panel.moveTo(Point(x0, top + 1 - lift));
            panel.lineTo(Point(x1, top + lift));
            panel.lineTo(Point(x1, bottom + lift));
            panel.lineTo(Point(x0, bottom + 1 - lift));
            panel.close();
            ctx.setFillColor(panels[k]);
            ctx.fillPath(panel);
        }
        // The pin on it: a round head over its point.
        const Point head(left + 6, 5.2);
        Path pin;
        pin.moveTo(Point(head.x, 9.6));
        pin.addArc(head, 2.6, kPi * 0.75, kPi * 0.25, true);
        pin.close();
        ctx.setFillColor(Color::fromRGB255(230, 60, 50));
        ctx.fillPath(pin);
        ctx.setFillColor(Color::white());
        ctx.fillEllipse(Rect(head.x - 0.9, head.y - 0.9, 1.8, 1.8));
        // 15 is the 12 points of the mark plus the gap of 3 that the centring above allows for.
        ctx.drawText(word, Point(left + 15, (13 - size.height) / 2));
        return ctx.makeImage();
    }();
    return logo;
}

}  // namespace map_view

void MapView::setApiKey(const std::string& key) { map_view::kitSettings().apiKey = key; }
const std::string& MapView::apiKey() { return map_view::kitSettings().apiKey; }
void MapView::setCrashReportEnabled(bool enabled) { map_view::kitSettings().crashReport = enabled; }
bool MapView::crashReportEnabled() { return map_view::kitSettings().crashReport; }

// The ends, clock and timer of the camera move in progress. animation_ is null while no move runs,
// and a new move replaces the old one.
struct MapView::Animation {
    Coordinate fromCenter, toCenter;
    double fromZoom = 0, toZoom = 0, fromTilt = 0, toTilt = 0;
    double start = 0, duration = 0;
    std::shared_ptr<Timer> timer;
};

AnnotationView::AnnotationView(std::string reuseIdentifier) : reuseIdentifier_(std::move(reuseIdentifier)) {}

void AnnotationView::setAnnotationImage(ImagePtr image) {
    // The size is read before the image is moved into setImage, which may leave this pointer
    // empty. The bounds keep their origin and take the image's size.
    Size s = image ? image->size() : Size();
    setImage(std::move(image));
    Rect b = bounds();
    setBounds(Rect(b.origin.x, b.origin.y, s.width, s.height));
}

MapView::MapView() { init(); }
MapView::MapView(const Rect& frame) : View(frame) { init(); }

MapView::~MapView() {
    // The timer's block holds a bare pointer to this view, so it must be stopped before the view
    // goes.
    if (animation_ && animation_->timer) animation_->timer->invalidate();
}

void MapView::init() {
    setClipsToBounds(true);
    setBackgroundColor(map_view::landColor(mapType_));
    auto logo = std::make_shared<ImageView>(map_view::logoImage());
    // 18 is the logo's 13 points plus a margin of 5 below it. In a view lower than that the logo
    // stays at the top edge. layoutSubviews repeats this sum when the size changes.
    logo->setFrame(Rect(5, std::max(0.0, bounds().size.height - 18), 55, 13));
    logo->setAccessibilityLabel("map logo");
    logo_ = logo;
    addSubview(logo_);
}

// --- camera ---

void MapView::setCenterCoordinate(const Coordinate& c, bool animated) {
    // An invalid coordinate leaves the camera, and any move in progress, as they were.
    if (!c.isValid()) return;
    if (animated) return animateTo(c, zoom_, tilt_, kAnimationDuration);
    center_ = c;
    cameraDidChange();
}

void MapView::setZoomLevel(double zoom, bool animated) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (animated) return animateTo(center_, zoom, tilt_, kAnimationDuration);
    zoom_ = zoom;
    cameraDidChange();
}

void MapView::setCameraDegree(double degrees, bool animated, double duration) {
    // Clamped before the branch, so the animated and the immediate way obey the same limits.
    degrees = std::clamp(degrees, 0.0, map_view::kMaxTilt);
    if (animated) return animateTo(center_, zoom_, degrees, duration);
    tilt_ = degrees;
    cameraDidChange();
}

void MapView::showCoordinateBounds(const Coordinate& sw, const Coordinate& ne, double edgePadding, bool animated) {
    if (!sw.isValid() || !ne.isValid()) return;
    // Measured in world points at zoom 0, where the scale is 1, so the space available divided by
    // the size of the box is directly the scale wanted.
    Point a = worldPoint(sw), b = worldPoint(ne);
    double w = std::fabs(b.x - a.x), h = std::fabs(b.y - a.y);
    // At least one point each way: padding wider than the view would otherwise hand log2 a zero or
    // negative number.
    Size avail(std::max(1.0, bounds().size.width - 2 * edgePadding),
               std::max(1.0, bounds().size.height - 2 * edgePadding));
    double zoom = kMaxZoom;
    if (w > 0 || h > 0) {
        // A box 1 world point wide in 300 points of space gives log2(300), about zoom 8.2. A side
        // without extent sets no limit, and two equal corners keep the maximum zoom. The smaller
        // of the two results fits both ways; a tilt only makes the box lower on screen, so it
        // still fits.
        double zx = w > 0 ? std::log2(avail.width / w) : kMaxZoom;
        double zy = h > 0 ? std::log2(avail.height / h) : kMaxZoom;
        zoom = std::min({zx, zy, kMaxZoom});
    }
    // The middle is taken in world points because the projection stretches latitude: the mean of
    // the two latitudes would not lie halfway between the edges on screen.
    Coordinate mid = coordinateOfWorldPoint(Point((a.x + b.x) / 2, (a.y + b.y) / 2));
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (animated) return animateTo(mid, zoom, tilt_, kAnimationDuration);
    center_ = mid;
    zoom_ = zoom;
    cameraDidChange();
}

void MapView::animateTo(Coordinate center, double zoom, double tilt, double duration) {
    // The old timer must stop first. Its block reads animation_ and not a copy, so two live timers
    // would both step the new move.
    if (animation_ && animation_->timer) animation_->timer->invalidate();
    animation_ = std::make_unique<Animation>();
    Animation& a = *animation_;
    // The move starts from where the camera stands now, even halfway through an earlier move, so
    // taking over causes no jump.
    a.fromCenter = center_;
    a.toCenter = center;
    a.fromZoom = zoom_;
    a.toZoom = zoom;
    a.fromTilt = tilt_;
    a.toTilt = tilt;
    a.start = RunLoop::main().now();
    a.duration = std::max(duration, 0.0);
    a.timer = Timer::scheduled(1.0 / 60, true, [this](Timer& t) {
        Animation& an = *animation_;
        // Progress follows the run loop's clock and not the number of ticks, so late ticks skip
        // ahead instead of lengthening the move. A duration of zero finishes on the first tick.
        double p = an.duration > 0 ? std::min(1.0, (RunLoop::main().now() - an.start) / an.duration) : 1.0;
        double e = map_view::easeInOut(p);
        // The centre moves along a straight line in world points, which is a straight line on the
        // map as drawn; stepping the degrees would bend it.
        Point wa = worldPoint(an.fromCenter), wb = worldPoint(an.toCenter);
        center_ = coordinateOfWorldPoint(Point(wa.x + (wb.x - wa.x) * e, wa.y + (wb.y - wa.y) * e));
        zoom_ = an.fromZoom + (an.toZoom - an.fromZoom) * e;
        tilt_ = an.fromTilt + (an.toTilt - an.fromTilt) * e;
        if (p >= 1) {
            // Sets the exact targets, free of the rounding left by projecting there and back.
            center_ = an.toCenter;
            zoom_ = an.toZoom;
            tilt_ = an.toTilt;
            t.invalidate();
            animation_.reset();  // `an` and the timer's block die here: nothing touches them after
            setNeedsLayout();
            setNeedsDisplay();
            // Called once, at the end of the move and not on each tick. animation_ is already null
            // here, so the delegate can start another move from this call.
            if (delegate_) delegate_->regionDidChange(*this, true);
            return;
        }
        setNeedsLayout();
        setNeedsDisplay();
    });
}

void MapView::cameraDidChange() {
    // Callers have already written the new camera value; a timer left running would pull the
    // camera back to its own path on the next tick. The interrupted move makes no closing call of
    // its own, and the delegate gets this one with false instead.
    if (animation_ && animation_->timer) animation_->timer->invalidate();
    animation_.reset();
    setNeedsLayout();
    setNeedsDisplay();
    if (delegate_) delegate_->regionDidChange(*this, false);
}

void MapView::setMapType(MapType t) {
    mapType_ = t;
    setBackgroundColor(map_view::landColor(t));
    setNeedsDisplay();
}

void MapView::setShowsLabels(bool on) {
    showsLabels_ = on;
    setNeedsDisplay();
}

// --- projection ---

Point MapView::worldPoint(const Coordinate& c) {
    // At the poles the tangent and the reciprocal of the cosine grow without bound, so latitude is
    // limited first.
    double lat = std::clamp(c.latitude, -map_view::kMaxLatitude, map_view::kMaxLatitude) * map_view::kPi / 180;
    double x = (c.longitude + 180) / 360 * map_view::kTileSize;
    // y grows southwards: latitude 0 with longitude 0 lands on (128, 128), the middle of the
    // 256-point world, because the logarithm of 1 is 0.
    double y = (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / map_view::kPi) / 2 * map_view::kTileSize;
    return Point(x, y);
}

Coordinate MapView::coordinateOfWorldPoint(Point p) {
    double lon = p.x / map_view::kTileSize * 360 - 180;
    // The inverse of worldPoint: n runs from pi at the north edge through 0 at the equator to
    // minus pi at the south edge.
    double n = map_view::kPi * (1 - 2 * p.y / map_view::kTileSize);
    double lat = std::atan(std::sinh(n)) * 180 / map_view::kPi;
    // Brings a longitude that ran past the edge back into range: 190 becomes fmod(730, 360) - 180
    // = -170. Exactly 180 comes back as -180.
    lon = std::fmod(lon + 540, 360) - 180;
    return Coordinate{std::clamp(lat, -map_view::kMaxLatitude, map_view::kMaxLatitude), lon};
}

Point MapView::boundsPoint(const Coordinate& c) const {
    double scale = std::exp2(zoom_);
    Point w = worldPoint(c), o = worldPoint(center_);
    Rect b = bounds();
    double cx = b.origin.x + b.size.width / 2, cy = b.origin.y + b.size.height / 2;
    // The tilt is a plain squeeze of y about the middle of the view, without perspective. At zoom
    // 2 the scale is 4, so a place 10 world points south of the centre is 40 points down when flat
    // and about 28 at 45 degrees. x is unaffected.
    double y = (w.y - o.y) * scale;
    return Point(cx + (w.x - o.x) * scale, cy + y * std::cos(tilt_ * map_view::kPi / 180));
}

Point MapView::convertCoordinateToPoint(const Coordinate& c, const View* view) const {
    return convertPointToView(boundsPoint(c), view);
}

Coordinate MapView::convertPointToCoordinate(Point p, const View* view) const {
    Point q = convertPointFromView(p, view);
    double scale = std::exp2(zoom_);
    Rect b = bounds();
    double cx = b.origin.x + b.size.width / 2, cy = b.origin.y + b.size.height / 2;
    double cosT = std::cos(tilt_ * map_view::kPi / 180);
    Point o = worldPoint(center_);
    // Undoes boundsPoint step by step, so any change to the scale, the middle or the squeeze there
    // has to be made here as well.
    return coordinateOfWorldPoint(Point(o.x + (q.x - cx) / scale, o.y + (q.y - cy) / cosT / scale));
}

// --- overlays ---

void MapView::addOverlay(const MapOverlayPtr& overlay) { insertOverlay(overlay, overlays_.size()); }

void MapView::addOverlays(const std::vector<MapOverlayPtr>& overlays) {
    for (const auto& o : overlays) addOverlay(o);
}

void MapView::insertOverlay(const MapOverlayPtr& overlay, size_t index) {
    // An overlay already on the map keeps its place and is not moved to the new index. An index
    // past the end appends.
    if (!overlay || std::find(overlays_.begin(), overlays_.end(), overlay) != overlays_.end()) return;
    overlays_.insert(overlays_.begin() + std::min(index, overlays_.size()), overlay);
    setNeedsDisplay();
}

void MapView::removeOverlay(const MapOverlayPtr& overlay) {
    auto it = std::find(overlays_.begin(), overlays_.end(), overlay);
    if (it == overlays_.end()) return;
    // The cache is keyed by bare address. A renderer left behind could be picked up by a later
    // overlay allocated at the same address.
    renderers_.erase(it->get());
    overlays_.erase(it);
    setNeedsDisplay();
}

void MapView::removeOverlays(const std::vector<MapOverlayPtr>& overlays) {
    for (const auto& o : overlays) removeOverlay(o);
}

void MapView::removeAllOverlays() {
    overlays_.clear();
    renderers_.clear();
    setNeedsDisplay();
}

OverlayRendererPtr MapView::rendererForOverlay(const MapOverlayPtr& overlay) {
    auto it = renderers_.find(overlay.get());
    if (it != renderers_.end()) return it->second;
    OverlayRendererPtr r = delegate_ ? delegate_->rendererForOverlay(*this, overlay) : nullptr;
    // The fallback is cached like a renderer from the delegate, so later calls return it without
    // asking again.
    if (!r) r = std::make_shared<OverlayRenderer>();
    renderers_[overlay.get()] = r;
    return r;
}

// --- annotations ---

void MapView::addAnnotation(const PointAnnotationPtr& a) {
    // The view map doubles as the test for an annotation already added, by object and not by
    // coordinate.
    if (!a || annotationViews_.count(a.get())) return;
    AnnotationViewPtr v = delegate_ ? delegate_->viewForAnnotation(*this, a) : nullptr;
    if (!v) {
        v = std::make_shared<AnnotationView>();
        v->setAnnotationImage(map_view::defaultPinImage());
        // The pin's tip is at the middle of its bottom edge. Lifting the centre by 13, half the
        // image's 26 points, puts the tip on the coordinate.
        v->setCenterOffset(Point(0, -13));
    }
    v->setAnnotation(a);
    // The list and the view map are filled together, and lookups elsewhere count on each listed
    // annotation having a view.
    annotations_.push_back(a);
    annotationViews_[a.get()] = v;
    // Above the ground and the overlays, below the logo.
    insertSubviewBelowSubview(v, logo_.get());
    // The view gets its position in the layout pass, from the camera as it is then.
    setNeedsLayout();
}

void MapView::addAnnotations(const std::vector<PointAnnotationPtr>& as) {
    for (const auto& a : as) addAnnotation(a);
}

void MapView::removeAnnotation(const PointAnnotationPtr& a) {
    auto it = annotationViews_.find(a.get());
    if (it == annotationViews_.end()) return;
    // This copy keeps the view alive once its map entry is erased, until it has been handed to the
    // reuse queue.
    AnnotationViewPtr v = it->second;
    annotationViews_.erase(it);
    annotations_.erase(std::find(annotations_.begin(), annotations_.end(), a));
    v->setAnnotation(nullptr);
    reuse_.enqueue(v->reuseIdentifier(), v);
}

void MapView::removeAnnotations(const std::vector<PointAnnotationPtr>& as) {
    // Loops over a copy, since removals would shift the elements under the loop if the list passed
    // in were the map's own.
    for (const auto& a : std::vector<PointAnnotationPtr>(as)) removeAnnotation(a);
}

AnnotationViewPtr MapView::dequeueReusableAnnotationView(const std::string& identifier) {
    return reuse_.dequeue(identifier);
}

AnnotationViewPtr MapView::viewForAnnotation(const PointAnnotationPtr& a) const {
    auto it = annotationViews_.find(a.get());
    return it == annotationViews_.end() ? nullptr : it->second;
}

void MapView::placeAnnotationViews() {
    for (const auto& a : annotations_) {
        const AnnotationViewPtr& v = annotationViews_.at(a.get());
        // The coordinate is read again on each layout, so an annotation whose coordinate changed
        // moves at the next pass.
        Point p = boundsPoint(a->coordinate);
        v->setCenter(Point(p.x + v->centerOffset().x, p.y + v->centerOffset().y));
    }
}

void MapView::layoutSubviews() {
    Rect b = bounds();
    logo_->setFrame(Rect(5, std::max(0.0, b.size.height - 18), 55, 13));
    placeAnnotationViews();
}

ImagePtr MapView::takeSnapshotInRect(const Rect& rect, double scale) {
    ImagePtr whole = snapshotImage(scale, true);
    if (!whole) return nullptr;
    // The rectangle is in points and the crop in pixels. At scale 2 an origin of 10.3 becomes 20
    // and a width of 50.2 becomes 101: the origin rounds down and the size up.
    Rect px(std::floor(rect.origin.x * scale), std::floor(rect.origin.y * scale), std::ceil(rect.size.width * scale),
            std::ceil(rect.size.height * scale));
    return whole->cropped(px);
}

// --- drawing ---

void MapView::drawGround(GraphicsContext& ctx) {
    Rect b = bounds();
    ctx.setFillColor(map_view::landColor(mapType_));
    ctx.fillRect(b);
    // The tile grid: a line on every tile edge of the current whole zoom level.
    double scale = std::exp2(zoom_);
    // The spacing follows the fraction of the zoom: 256 points at zoom 15, about 362 at 15.5, just
    // under 512 before 16, where it drops back to 256 and the grid gets finer.
    double tile = map_view::kTileSize * scale / std::exp2(std::floor(zoom_));
    Point o = worldPoint(center_);
    double cx = b.size.width / 2, cy = b.size.height / 2;
    double cosT = std::cos(tilt_ * map_view::kPi / 180);
    ctx.save();
    ctx.setStrokeColor(map_view::gridColor(mapType_));
    ctx.setLineWidth(1);
    Path grid;
    std::vector<double> xs, ys;  // where the grid's lines run, in bounds points
    double left = o.x * scale - cx;  // world points at the view's left edge
    // Starts at the first tile edge at or right of the view's left side: with left at 1000 and
    // tiles of 256, edge 4 lies at 1024, so the first line is at x = 24.
    for (double x = std::ceil(left / tile) * tile - left; x <= b.size.width; x += tile) {
        grid.moveTo(Point(x, 0));
        grid.lineTo(Point(x, b.size.height));
        xs.push_back(x);
    }
    double top = o.y * scale - cy / cosT;  // world points at the top edge (the tilt stretches y)
    // Steps in untilted map points and squeezes each line as boundsPoint does, so the lines stand
    // closer together the more the map tilts.
    for (double wy = std::ceil(top / tile) * tile; cy + (wy - o.y * scale) * cosT <= b.size.height; wy += tile) {
        double y = cy + (wy - o.y * scale) * cosT;
        grid.moveTo(Point(0, y));
        grid.lineTo(Point(b.size.width, y));
        ys.push_back(y);
    }
    ctx.strokePath(grid);
    // Cleared on each draw, so no old frame remains when labels are off or no corner is clear.
    gridLabelFrame_.reset();
    if (showsLabels_) drawGridLabel(ctx, xs, ys);
    ctx.restore();
}

// Collects the grid corners where a label would fit, sorts them by distance from the middle,
// gathers what lies on the map, and draws at the first corner whose label touches none of it.
void MapView::drawGridLabel(GraphicsContext& ctx, const std::vector<double>& xs, const std::vector<double>& ys) {
    // The map's own label, as the only name a tile-less map has: the position of the grid corner
    // nearest the middle, written beside the corner. It moves with the map, as a map's names do,
    // rather than keeping to an edge of the view that the screens cover with their bars. It keeps
    // clear of what lies on the map (the markers, the lines drawn over it, the controls a screen
    // lays on it): a screen that follows the user has its dot near the middle, a track's ends
    // carry pins, and a run's map its close button. With no corner clear, there is no label.
    const Rect b = bounds();
    TextAttributes attrs;
    attrs.font = Font::systemFont(10);
    attrs.color = mapType_ == MapType::Standard ? Color::fromRGB255(140, 132, 118) : Color::white(0.85);
    constexpr double kGap = 4;
    struct Candidate {
        double distance;
        Point corner;
        Rect label;
    };
    std::vector<Candidate> candidates;
    for (double x : xs) {
        for (double y : ys) {
            const Point corner(x, y);
            const Size size = AttributedString(gridLabelText(corner), attrs).size();
            // Just the right and bottom edges need a test: the corners lie inside the view and the
            // label extends right and down from them.
            if (x + kGap + size.width > b.size.width - kGap || y + kGap + size.height > b.size.height - kGap) continue;
            candidates.push_back({std::hypot(x - b.size.width / 2, y - b.size.height / 2), corner,
                                  Rect(x + kGap, y + kGap, size.width, size.height)});
        }
    }
    if (candidates.empty()) return;
    // A stable sort settles equal distances by grid order, left column first and then top row, so
    // a tie is decided the same way on each draw.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& l, const Candidate& r) { return l.distance < r.distance; });

    // What lies on the map, in bounds points.
    std::vector<Rect> markers;
    for (const auto& a : annotations_) {
        const AnnotationView& v = *annotationViews_.at(a.get());
        if (v.isHidden() || v.alpha() < 0.01) continue;
        // Where the view stands for this camera (its frame may wait for the next layout).
        const Point p = boundsPoint(a->coordinate);
        const Size size = v.bounds().size;
        markers.emplace_back(p.x + v.centerOffset().x - size.width / 2, p.y + v.centerOffset().y - size.height / 2,
                             size.width, size.height);
    }
    // The controls on the map: its other shown subviews, where they stand.
    for (const auto& v : subviews()) {
        // Annotation views were measured above from the camera, so they are skipped here. The logo
        // is an ordinary subview and counts as an obstacle.
        if (dynamic_cast<const AnnotationView*>(v.get()) || v->isHidden() || v->alpha() < 0.01) continue;
        markers.push_back(v->frame());
    }
    struct Line {
        std::vector<Point> points;
        double halfWidth;
    };
    std::vector<Line> lines;
    for (const auto& o : overlays_) {
        // A polygon is a veil over the ground, not a line across the label.
        if (o->kind() == MapOverlay::Kind::Polygon || o->coordinates().empty()) continue;
        // This lookup can be the first for an overlay, so the delegate may be asked for a renderer
        // while the ground is still being drawn.
        Line line{{}, rendererForOverlay(o)->lineWidth / 2};
        line.points.reserve(o->coordinates().size());
        for (const Coordinate& c : o->coordinates()) line.points.push_back(boundsPoint(c));
        lines.push_back(std::move(line));
    }
    auto meetsContent = [&](const Rect& area) {
        for (const Rect& m : markers)
            if (m.intersects(area)) return true;
        for (const Line& line : lines) {
            const Rect hit = area.inset(-line.halfWidth, -line.halfWidth);
            // A lone point has no segment for the loop below to test.
            if (line.points.size() == 1 && hit.contains(line.points[0])) return true;
            for (size_t i = 1; i < line.points.size(); ++i)
                if (map_view::segmentMeetsRect(line.points[i - 1], line.points[i], hit)) return true;
        }
        return false;
    };
    for (const Candidate& c : candidates) {
        // The label is tested with its gap of 4 points all round, so it stands clear of things and
        // does not merely avoid overlap.
        if (meetsContent(c.label.inset(-kGap, -kGap))) continue;
        ctx.drawText(AttributedString(gridLabelText(c.corner), attrs), c.label.origin);
        gridLabelFrame_ = c.label;
        return;
    }
}

std::string MapView::gridLabelText(Point corner) const {
    const Coordinate c = convertPointToCoordinate(corner, this);
    char text[64];
    // The sign becomes a letter: -33.8568, 151.2153 reads 33.8568°S 151.2153°E. Zero counts as
    // north and east.
    std::snprintf(text, sizeof text, "%.4f°%c %.4f°%c", std::fabs(c.latitude), c.latitude >= 0 ? 'N' : 'S',
                  std::fabs(c.longitude), c.longitude >= 0 ? 'E' : 'W');
    return text;
}

void MapView::drawOverlay(GraphicsContext& ctx, const MapOverlayPtr& overlay) {
    const auto& coords = overlay->coordinates();
    if (coords.empty()) return;
    OverlayRendererPtr r = rendererForOverlay(overlay);
    std::vector<Point> pts;
    pts.reserve(coords.size());
    for (const Coordinate& c : coords) pts.push_back(boundsPoint(c));
    // Points closer than one point to the last one kept add nothing a reader could see under a
    // line of several points but cost a join each: a long track at a city's zoom has thousands.
    std::vector<size_t> kept;
    kept.reserve(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        // The first and last points are kept however close they are, so the line still reaches
        // both its ends.
        if (!kept.empty() && i + 1 < pts.size()) {
            const Point& q = pts[kept.back()];
            double dx = pts[i].x - q.x, dy = pts[i].y - q.y;
            if (dx * dx + dy * dy < 1.0) continue;
        }
        kept.push_back(i);
    }

    ctx.save();
    ctx.setLineWidth(r->lineWidth);
    ctx.setLineCap(r->roundCaps ? LineCap::Round : LineCap::Butt);
    ctx.setLineJoin(LineJoin::Round);
    if (r->lineDash) ctx.setLineDash(0, r->lineDashPattern);

    if (overlay->kind() == MapOverlay::Kind::Polygon) {
        Path p;
        p.moveTo(pts[0]);
        for (size_t i = 1; i < pts.size(); ++i) p.lineTo(pts[i]);
        p.close();
        ctx.setFillColor(r->fillColor);
        ctx.fillPath(p);
        // A width of zero or a fully transparent stroke leaves the polygon with its fill alone.
        if (r->lineWidth > 0 && r->strokeColor.alpha > 0) {
            ctx.setStrokeColor(r->strokeColor);
            ctx.strokePath(p);
        }
    } else if (overlay->kind() == MapOverlay::Kind::MultiColorPolyline && !r->strokeColors.empty()) {
        auto* multi = static_cast<const MultiColorPolyline*>(overlay.get());
        // Slots beyond the colours given use the last one: with three colours, slot 5 takes index
        // 2. The branch condition guarantees at least one colour, which keeps the subtraction from
        // wrapping.
        auto colorOf = [&](size_t style) { return r->strokeColors[std::min(style, r->strokeColors.size() - 1)]; };
        // Runs of one colour are stroked as one path; a change of colour, with blending, is a
        // segment drawn in small steps from one colour to the next.
        size_t i = 0;
        // i is the start of the next segment to draw. Each pass draws at least one segment and
        // leaves i on its end point, so neighbouring pieces share a point.
        while (i + 1 < pts.size()) {
            size_t style = multi->styleOfPoint(i);
            if (r->gradient && multi->styleOfPoint(i + 1) != style) {
                Color a = colorOf(style), b = colorOf(multi->styleOfPoint(i + 1));
                for (int k = 0; k < map_view::kGradientSteps; ++k) {
                    double t0 = double(k) / map_view::kGradientSteps, t1 = double(k + 1) / map_view::kGradientSteps;
                    Point p0(pts[i].x + (pts[i + 1].x - pts[i].x) * t0, pts[i].y + (pts[i + 1].y - pts[i].y) * t0);
                    Point p1(pts[i].x + (pts[i + 1].x - pts[i].x) * t1, pts[i].y + (pts[i + 1].y - pts[i].y) * t1);
                    // Each step takes the colour at its own middle: of the six, the first is mixed
                    // at 1/12 and the last at 11/12, so neither end colour appears pure inside the
                    // blend.
                    ctx.setStrokeColor(map_view::mix(a, b, (t0 + t1) / 2));
                    ctx.strokeLine(p0, p1);
                }
                ++i;
                continue;
            }
            size_t j = i;
            // With six points and indexes {0, 3}, a run without blending goes from 0 to 3 and the
            // next from 3 to 5. With blending the first stops at 2, the segment from 2 to 3 is
            // blended, and the next run starts at 3.
            while (j + 1 < pts.size() && multi->styleOfPoint(j) == style &&
                   !(r->gradient && multi->styleOfPoint(j + 1) != style)) {
                ++j;
            }
            if (j == i) ++j;  // without blending the segment into the next colour keeps this one
            Path run;
            run.moveTo(pts[i]);
            Point last = pts[i];
            // Thinning is done within the run and not through the kept list, which could drop the
            // very point where the colour changes. The run's last point is drawn whatever its
            // distance.
            for (size_t m = i + 1; m <= j; ++m) {
                double dx = pts[m].x - last.x, dy = pts[m].y - last.y;
                if (m < j && dx * dx + dy * dy < 1.0) continue;  // as for one colour, above
                run.lineTo(pts[m]);
                last = pts[m];
            }
            ctx.setStrokeColor(colorOf(style));
            ctx.strokePath(run);
            i = j;
        }
    } else {
        Path p;
        p.moveTo(pts[0]);
        for (size_t k = 1; k < kept.size(); ++k) p.lineTo(pts[kept[k]]);
        // A single point gets a line back to itself, so the path has something to stroke.
        if (pts.size() == 1) p.lineTo(pts[0]);
        ctx.setStrokeColor(r->strokeColor);
        ctx.strokePath(p);
    }
    ctx.restore();
}

void MapView::draw(GraphicsContext& ctx, const Rect& rect) {
    (void)rect;
    drawGround(ctx);
    // Loops over a copy because drawing may ask the delegate for a renderer, and a delegate that
    // adds or removes overlays there would invalidate the loop. The copy also keeps each overlay
    // alive until it is drawn.
    for (const auto& o : std::vector<MapOverlayPtr>(overlays_)) drawOverlay(ctx, o);
}

}  // namespace phone
