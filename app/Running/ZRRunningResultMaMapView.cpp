/*
 * Turns a run's points into coloured overlays, marks and a cropped trace image. The points are cut
 * into solid and dashed groups; solid groups get speed windows, whose colours are filed by overlay
 * pointer for the delegate method that builds the renderer. The view is its own map delegate, and
 * deferred work passes through guard_ so that it stops once the view is gone. The result must be
 * set before initMapData, and the trace image depends on the camera in place when it is drawn.
 * Kilometre marks are built once and spread again at camera changes.
 */
#include "app/Running/ZRRunningResultMaMapView.h"

#include <algorithm>
#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/Services/ZRRunService.h"
#include "app/Records/ZRRunningGPSInfo.h"
#include "app/Records/ZRRunningPerKMInfo.h"
#include "app/Records/ZRRunningResult.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/graphics/Path.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"

namespace {

phone::Coordinate resultMapCoordinate(const ZRRunningGPSInfo& p) { return {p.latitude, p.longitude}; }

}  // namespace

ZRRunningResultMaMapView::ZRRunningResultMaMapView(const phone::Rect& frame) : phone::MapView(frame) { commonInit(); }

ZRRunningResultMaMapView::~ZRRunningResultMaMapView() {
    // Deferred blocks and the geocoder's answer hold a plain this, so the guard ends before
    // anything else is taken down.
    guard_.end();
    if (search_) search_->cancelGeocode();
    setDelegate(nullptr);
}

void ZRRunningResultMaMapView::commonInit() {
    // Set before hiddenMap() below inserts the veil, because the veil's renderer comes from this
    // class.
    setDelegate(this);
    showsCompass = false;
    showsScale = false;
    rotateEnabled = false;
    showsBuildings = false;  // the sky model
    scrollEnabled = false;
    rotateCameraEnabled = true;
    slowColor = ColorHelper::rgbColorWithRed(162, 227, 110);
    middleColor = ColorHelper::rgbColorWithRed(255, 223, 72);
    fastColor = ColorHelper::rgbColorWithRed(255, 148, 87);
    startPointAnnotation_ = std::make_shared<phone::PointAnnotation>();
    endPointAnnotation_ = std::make_shared<phone::PointAnnotation>();
    hiddenMap();
    if (phone::View* logo = logoView()) logo->removeFromSuperview();
}

void ZRRunningResultMaMapView::initMapData() {
    if (!result_) return;
    backLocation();
    // The fit above is done without animation, so the outline, queued with no delay, is projected
    // with the fitted camera and well before this block tilts it.
    phone::DispatchQueue::main().after(kAddActionDelay, guard_.wrap([this] { addAction(); }));
    requestLocationAddress();
    // After the fitted camera is in place, so the outline matches the view.
    phone::DispatchQueue::main().after(0, guard_.wrap([this] { drawLine(); }));
}

void ZRRunningResultMaMapView::backLocation() {
    if (!result_) return;
    const auto& points = result_->gpsRecords;
    double minLat = 0, maxLat = 0, minLon = 0, maxLon = 0;
    // The box is seeded from the first point; seeding with 0 would stretch it to latitude and
    // longitude 0. Without points it stays at 0,0 with a diagonal of 0, which gives the table's
    // last level, 21.2.
    if (!points.empty()) {
        minLat = maxLat = points.front()->latitude;
        minLon = maxLon = points.front()->longitude;
    }
    for (const auto& p : points) {
        minLat = std::min(minLat, p->latitude);
        maxLat = std::max(maxLat, p->latitude);
        minLon = std::min(minLon, p->longitude);
        maxLon = std::max(maxLon, p->longitude);
    }
    setZoomLevel(zoomLevelForDiagonal(phone::distanceBetween({maxLat, maxLon}, {minLat, minLon})), false);
    setCenterCoordinate({(minLat + maxLat) / 2, (minLon + maxLon) / 2}, false);
}

// A larger box gives a lower level. For 3200.7 m the first entry below 3200 is 2000 at index 9, so
// the level is 13.2. An equal entry does not count as below: 2000.9 m is cut to 2000, passes the
// 2000 entry and stops at 1000, index 10, giving 14.2. At 10 m or less no entry matches and i ends
// at 17.
double ZRRunningResultMaMapView::zoomLevelForDiagonal(double metres) {
    const double d = std::trunc(metres);
    static const double kScales[] = {1000000, 500000, 200000, 100000, 50000, 30000, 20000, 10000, 5000,
                                     2000,    1000,   500,    200,    100,   50,    25,    10};
    size_t i = 0;
    while (i < std::size(kScales) && !(kScales[i] < d)) ++i;
    return float(i) + 4.2f;
}

void ZRRunningResultMaMapView::addAction() {
    // Tested again because setResult may have run during the delay since initMapData.
    if (!result_) return;
    polyline(result_->gpsRecords, result_->avgSpeed);
    addCustomAnnotation(result_->gpsRecords);
    setCameraDegree(kTiltDegrees, true, kTiltSeconds);
}

// Walks the track once, with start as the first point of the solid stretch still open. With six
// points and a gap flag on point 3, the groups are 0-1-2 solid, 2-3 dashed and 3-4-5 solid: a
// connector shares its end points with its neighbours, so the drawn line has no hole there.
std::vector<ZRRunGPSInfoGroupPtr> ZRRunningResultMaMapView::gpsInfoGroup(
    const std::vector<std::shared_ptr<ZRRunningGPSInfo>>& points) {
    std::vector<ZRRunGPSInfoGroupPtr> groups;
    const size_t n = points.size();
    if (n < 2) return groups;
    auto solid = [&](size_t from, size_t to) {  // points [from, to)
        // Two breaks in a row leave a single point between them, which makes no line and is
        // dropped.
        if (to - from < 2) return;
        auto g = std::make_shared<ZRRunGPSInfoGroup>();
        g->gpsInfos.assign(points.begin() + long(from), points.begin() + long(to));
        groups.push_back(g);
    };
    auto dashed = [&](size_t a, size_t b) {
        auto g = std::make_shared<ZRRunGPSInfoGroup>();
        g->gradient = false;
        g->gpsInfos = {points[a], points[b]};
        groups.push_back(g);
    };
    // A first point reached across a gap joins the second by a connector.
    size_t start = 0;
    // The flag describes the step that leads to a point, and point 0 has no such step, so its
    // connector goes forward. The loop then begins at point 2.
    if (!points[0]->isGPSEnable) {
        dashed(0, 1);
        start = 1;
    }
    for (size_t i = start + 1; i < n; ++i) {
        if (!points[i]->isGPSEnable) {
            solid(start, i);
            dashed(i - 1, i);
            start = i;
        } else if (phone::distanceBetween(resultMapCoordinate(*points[i - 1]), resultMapCoordinate(*points[i])) >
                   kJumpMetres) {
            solid(start, i);
            // The solid stretch is cut at a jump in either case; the time only decides whether a
            // connector bridges it.
            if (points[i]->toStartCostTime - points[i - 1]->toStartCostTime > kJumpDashedSeconds) dashed(i - 1, i);
            start = i;
        }
    }
    solid(start, n);
    return groups;
}

// The slow test comes first, so it wins over the average. With an average of 3.0, speed 1.94 is
// slow, 3.0 middle and 3.1 fast; with an average of 1.8, middle cannot occur and 2.0 is already
// fast.
phone::Color ZRRunningResultMaMapView::colorWithAvgSpeed(double avgSpeed, double currentSpeed) const {
    if (currentSpeed <= kSlowSpeed) return slowColor;
    if (currentSpeed <= avgSpeed) return middleColor;
    return fastColor;
}

// Windows follow the distance from the start of the run, not of the group. For distances 0, 40,
// 90, 120, 180 and 210, point 3 is the first beyond 100 and closes a window, then point 5 closes
// the next. The last point closes one in any case, so a group of two or more points has at least
// one stop.
ZRRunningResultMaMapView::ColourStops ZRRunningResultMaMapView::colourStops(const ZRRunGPSInfoGroup& group,
                                                                           double avgSpeed) const {
    ColourStops stops;
    const auto& p = group.gpsInfos;
    const size_t m = p.size();
    double k = 1;
    size_t e = 0;
    for (size_t i = 1; i < m; ++i) {
        if (i != m - 1 && !(p[i]->toStartDistance > kColourWindowMetres * k)) continue;
        const size_t from = std::min(e, i);
        double speed = (p[i]->toStartDistance - p[from]->toStartDistance) /
                       (p[i]->toStartCostTime - p[from]->toStartCostTime);
        // A window of one point divides zero distance by zero time, which is NaN; the point's own
        // speed stands in.
        if (std::isnan(speed)) speed = p[i]->currentSpeed;
        stops.colours.push_back(colorWithAvgSpeed(avgSpeed, speed));
        stops.endIndexes.push_back(i);
        // The next limit is the first multiple of 100 above this distance, so hundreds that no
        // point fell into are skipped: after a close at 350 m, k is 4 and the next window ends
        // beyond 400 m.
        k = std::floor(p[i]->toStartDistance / kColourWindowMetres) + 1;
        // The next window's speed is measured from the point after this one.
        e = i + 1;
    }
    return stops;
}

void ZRRunningResultMaMapView::polyline(const std::vector<std::shared_ptr<ZRRunningGPSInfo>>& points, double avgSpeed) {
    for (const auto& group : gpsInfoGroup(points)) {
        std::vector<phone::Coordinate> coordinates;
        coordinates.reserve(group->gpsInfos.size());
        for (const auto& p : group->gpsInfos) coordinates.push_back(resultMapCoordinate(*p));
        phone::MapOverlayPtr overlay;
        if (group->gradient) {
            auto stops = colourStops(*group, avgSpeed);
            // Each colour runs from the previous window's end to its own; neighbouring windows
            // of one colour make one stretch, so the line blends only where its colour changes.
            std::vector<size_t> firstPoints;
            // Runs parallel to firstPoints, one colour per start index. Windows coloured slow,
            // slow, middle that end at points 4, 9 and 13 give starts 0 and 9 with the colours
            // slow and middle.
            std::vector<phone::Color> colours;
            for (size_t k = 0; k < stops.colours.size(); ++k) {
                if (!colours.empty() && colours.back() == stops.colours[k]) continue;
                firstPoints.push_back(k == 0 ? 0 : stops.endIndexes[k - 1]);
                colours.push_back(stops.colours[k]);
            }
            overlay = phone::MultiColorPolyline::withCoordinates(std::move(coordinates), std::move(firstPoints));
            // Filed before the overlay is inserted, as rendererForOverlay looks the colours up by
            // this pointer. routeOverlays_ keeps the overlay alive, so the key goes on naming the
            // same object.
            strokeColorsDictionary_[overlay.get()] = std::move(colours);
        } else {
            overlay = phone::Polyline::withCoordinates(std::move(coordinates));
        }
        routeOverlays_.push_back(overlay);
        insertOverlay(overlay, 3);
    }
}

void ZRRunningResultMaMapView::addCustomAnnotation(const std::vector<std::shared_ptr<ZRRunningGPSInfo>>& points) {
    if (!points.empty()) {
        // The marks exist since construction and only get their places here, before they join the
        // map.
        startPointAnnotation_->coordinate = resultMapCoordinate(*points.front());
        endPointAnnotation_->coordinate = resultMapCoordinate(*points.back());
    }
    addAnnotation(startPointAnnotation_);
    addAnnotation(endPointAnnotation_);
}

void ZRRunningResultMaMapView::showKM() {
    if (!result_ || result_->perKMRecords.empty()) return;
    // Built on the first call and then reused, since hiddenKM takes the marks off the map but
    // keeps the list.
    if (kmPointAnnotation_.empty()) {
        for (const auto& km : result_->perKMRecords) {
            auto a = std::make_shared<phone::PointAnnotation>();
            a->coordinate = {km->latitude, km->longitude};
            kmPointAnnotation_.push_back(a);
        }
    }
    addAnnotations(kmPointAnnotation_);
    // Spreading works on the marks' views, so it has to follow the adding.
    spreadKMPins();
}

// Greedy placement in screen points: a mark that has been placed is not moved again for a later
// one, so the order of the records decides who keeps its spot.
void ZRRunningResultMaMapView::spreadKMPins() {
    constexpr double kGap = 1, kPi = 3.14159265358979323846;
    // The rectangle a view would cover: centred on its coordinate's screen position, moved by the
    // offset.
    auto placed = [this](const phone::PointAnnotationPtr& a, const phone::AnnotationView& v, phone::Point offset) {
        const phone::Point p = convertCoordinateToPoint(a->coordinate, this);
        const phone::Size s = v.bounds().size;
        return phone::Rect(p.x + offset.x - s.width / 2, p.y + offset.y - s.height / 2, s.width, s.height);
    };
    std::vector<phone::Rect> taken;
    // Start and end marks are obstacles only; they are entered where they stand and never moved.
    for (const auto& a : {startPointAnnotation_, endPointAnnotation_})
        if (auto v = viewForAnnotation(a)) taken.push_back(placed(a, *v, v->centerOffset()));
    // Each taken rectangle is grown by kGap on every side, so marks keep at least about a point
    // between them.
    auto clear = [&taken](const phone::Rect& r) {
        for (const auto& t : taken)
            if (t.inset(-kGap, -kGap).intersects(r)) return false;
        return true;
    };
    for (const auto& a : kmPointAnnotation_) {
        auto v = viewForAnnotation(a);
        if (!v) continue;
        // Each pass starts from the mark's own coordinate rather than its last offset, so a mark
        // returns home once the camera gives it room.
        phone::Point offset;
        phone::Rect at = placed(a, *v, offset);
        const phone::Size s = v->bounds().size;
        // Rings of growing radius, sixteen directions each, the right first.
        for (double radius = 2; !clear(at) && radius <= 3 * std::max(s.width, s.height); radius += 2) {
            // Directions are 22.5 degrees apart. The first clear one ends this loop, and the outer
            // loop too, as at is then clear. A 30 by 30 mark is tried out to radius 90; if nothing
            // is clear by then, it stays on its coordinate and overlaps.
            for (int k = 0; k < 16; ++k) {
                const phone::Point o(radius * std::cos(k * kPi / 8), radius * std::sin(k * kPi / 8));
                const phone::Rect r = placed(a, *v, o);
                if (!clear(r)) continue;
                offset = o;
                at = r;
                break;
            }
        }
        v->setCenterOffset(offset);
        taken.push_back(at);
    }
    setNeedsLayout();
}

void ZRRunningResultMaMapView::regionDidChange(phone::MapView&, bool) {
    // The list stays filled after hiddenKM, so the view lookup tells whether the marks are on the
    // map.
    if (!kmPointAnnotation_.empty() && viewForAnnotation(kmPointAnnotation_.front())) spreadKMPins();
}

void ZRRunningResultMaMapView::hiddenKM() {
    if (!kmPointAnnotation_.empty()) removeAnnotations(kmPointAnnotation_);
}

// Adds the white veil that dims the ground, and showMap takes it away. The polygon is made once
// and kept, so the object removed is the one inserted. It covers only latitudes of about 9.4 to
// 58.6 and longitudes of about 69.8 to 144.3.
void ZRRunningResultMaMapView::hiddenMap() {
    if (!polygone_) {
        polygone_ = phone::Polygon::withCoordinates({{58.63927, 69.790399},
                                                     {9.394949, 69.790399},
                                                     {9.394949, 144.343144},
                                                     {58.63927, 144.343144}});
    }
    insertOverlay(polygone_, 0);
}

void ZRRunningResultMaMapView::showMap() {
    if (polygone_) removeOverlay(polygone_);
}

void ZRRunningResultMaMapView::requestLocationAddress() {
    if (!result_ || result_->gpsRecords.empty()) return;
    // Held as a member so that the geocoder outlives this call and the destructor can cancel it.
    search_ = std::make_unique<phone::Geocoder>();
    const auto alive = guard_.watch();
    search_->reverseGeocodeLocation(resultMapCoordinate(*result_->gpsRecords.front()),
                                    [this, alive](const std::optional<phone::Placemark>& place,
                                                  const std::optional<phone::Error>&) {
                                        // The view may be gone when the answer comes, so alive is
                                        // tested before any member is touched. A failed lookup
                                        // leaves addressComponent_ as it was.
                                        if (!alive || !place) return;
                                        addressComponent_ = place;
                                        // Released after its answer; not inside its own call.
                                        phone::DispatchQueue::main().async([this, alive] {
                                            if (alive) search_.reset();
                                        });
                                    });
}

std::string ZRRunningResultMaMapView::addressText() const {
    if (!addressComponent_) return std::string();
    const auto& a = *addressComponent_;
    std::string text = a.province;
    // Some places have the same name as province and city, which is written once: 北京市, 北京市, 海淀区
    // becomes 北京市海淀区. The place's name serves only when all three parts are empty.
    if (a.city != a.province) text += a.city;
    text += a.district;
    return text.empty() ? a.name : text;
}

phone::ImagePtr ZRRunningResultMaMapView::drawLine() {
    // The flag, not the image, marks the work as done, so a null outcome is remembered too.
    // Leaving early for lack of points or a context does not set it, and a later call tries again.
    if (drawLineDone_) return drawLineImage_;
    if (!result_ || result_->gpsRecords.empty()) return nullptr;
    const double scale = phone::Screen::main().scale();
    auto ctx = phone::GraphicsContext::create(bounds().size, scale, false);
    if (!ctx) return nullptr;
    phone::Path path;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (const auto& p : result_->gpsRecords) {
        // Projected with the camera of this moment; once the image is made, later camera moves do
        // not change it.
        const phone::Point pt = convertCoordinateToPoint(resultMapCoordinate(*p), this);
        if (first) {
            path.moveTo(pt);
            minX = maxX = float(pt.x);
            minY = maxY = float(pt.y);
            first = false;
        }
        path.lineTo(pt);
        minX = std::min(minX, float(pt.x));
        maxX = std::max(maxX, float(pt.x));
        minY = std::min(minY, float(pt.y));
        maxY = std::max(maxY, float(pt.y));
    }
    constexpr double kLineWidth = 3;
    ctx->setStrokeColor(phone::Color::white());
    ctx->setLineWidth(kLineWidth);
    ctx->setLineJoin(phone::LineJoin::Round);
    ctx->setLineCap(phone::LineCap::Round);
    ctx->strokePath(path);
    auto full = ctx->makeImage();
    // The crop keeps the whole stroke: half the line width beyond the outermost points.
    const double half = kLineWidth / 2;
    // Clamped to the view, since the bitmap holds nothing outside it. Points from x 20 to 120 give
    // a box from 18.5 to 121.5, 103 wide.
    phone::Rect box(std::max(0.0, minX - half), std::max(0.0, minY - half), 0, 0);
    box.size.width = std::min(bounds().width(), maxX + half) - box.origin.x;
    box.size.height = std::min(bounds().height(), maxY + half) - box.origin.y;
    drawLineDone_ = true;
    // A route wholly outside the view leaves no box to crop.
    if (!full || box.size.width <= 0 || box.size.height <= 0) return drawLineImage_ = nullptr;
    // The box is in points and the bitmap in pixels: at scale 2, x 18.5 and width 103 become 37
    // and 206.
    drawLineImage_ = ImageHelper::croppedImage(
        *full, phone::Rect(box.origin.x * scale, box.origin.y * scale, box.size.width * scale, box.size.height * scale));
    return drawLineImage_;
}

phone::ImagePtr ZRRunningResultMaMapView::mapScreen() {
    return takeSnapshotInRect(bounds(), phone::Screen::main().scale());
}

void ZRRunningResultMaMapView::initData() {
    auto runs = ZRRunService::sharedService().allRuninngResults();
    // With no stored runs the present result stays.
    if (!runs || runs->empty()) return;
    // The list entry supplies just the id; the run itself is fetched by it.
    result_ = ZRRunService::sharedService().getRunningResultByResultId(runs->back()->resultId);
}

phone::OverlayRendererPtr ZRRunningResultMaMapView::rendererForOverlay(phone::MapView&, const phone::MapOverlayPtr& overlay) {
    auto r = std::make_shared<phone::OverlayRenderer>();
    r->lineWidth = kRouteLineWidth;
    switch (overlay->kind()) {
        case phone::MapOverlay::Kind::MultiColorPolyline: {
            // The colours were stored by polyline under this same pointer.
            auto it = strokeColorsDictionary_.find(overlay.get());
            if (it != strokeColorsDictionary_.end()) r->strokeColors = it->second;
            r->gradient = true;
            return r;
        }
        case phone::MapOverlay::Kind::Polyline:
            r->strokeColor = ColorHelper::lineDescColor();
            r->lineDash = true;
            return r;
        case phone::MapOverlay::Kind::Polygon:
            r->strokeColor = phone::Color(0, 0, 0, 0);
            r->fillColor = phone::Color(1, 1, 1, 0.5);
            return r;
    }
    return nullptr;
}

phone::AnnotationViewPtr ZRRunningResultMaMapView::viewForAnnotation(phone::MapView&, const phone::PointAnnotationPtr& annotation) {
    auto view = dequeueReusableAnnotationView(kAnnotationReuseIdentifier);
    if (!view) view = std::make_shared<phone::AnnotationView>(kAnnotationReuseIdentifier);
    view->setAnnotation(annotation);
    // Without this, a view last used for a spread kilometre mark would sit beside its new
    // coordinate.
    view->setCenterOffset({});  // a reused view keeps no mark's move aside
    if (annotation == startPointAnnotation_) {
        view->setAnnotationImage(phone::imageNamed("start"));
    } else if (annotation == endPointAnnotation_) {
        view->setAnnotationImage(phone::imageNamed("end"));
    } else {
        auto it = std::find(kmPointAnnotation_.begin(), kmPointAnnotation_.end(), annotation);
        if (it != kmPointAnnotation_.end()) {
            auto base = phone::imageNamed("start");
            // The list follows the split records, so index 0 reads 1 and the third record's mark
            // reads 3.
            const auto number = std::to_string(size_t(it - kmPointAnnotation_.begin()) + 1);
            view->setAnnotationImage(base ? ImageHelper::addText(*base, number) : nullptr);
        }
    }
    return view;
}
