/*
 * Filters the line groups, then either adds the newest segment to the map or rebuilds the whole
 * track. A process-wide counter of segments since the last rebuild makes that choice. Each
 * overlay's dash flag is stored under its address as it is added, for lineDescWith to look up
 * later.
 */
#include "app/Running/ZRMaMutablePolyline.h"

#include "phone/ui/MapView.h"

namespace {
// Shared by every instance, so a new one goes on from the count it finds unless it is reset.
int zrMutablePolylineRedraws = 0;
}  // namespace

int ZRMaMutablePolyline::redrawCounter() { return zrMutablePolylineRedraws; }
void ZRMaMutablePolyline::resetRedrawCounter() { zrMutablePolylineRedraws = 0; }

std::vector<ZRCoordinateGroupPtr> ZRMaMutablePolyline::reconstructeCoordinates(
    const std::vector<ZRCoordinateGroupPtr>& groups) const {
    std::vector<ZRCoordinateGroupPtr> shown;
    for (const auto& g : groups) {
        // The step test needs two points, and the segment code below relies on n being at least 2.
        if (g->coordinates.size() < 2) continue;
        // A first step of 49.9 m is shown, one of 50 m is not; later steps of the group are not
        // measured.
        if (phone::distanceBetween(g->coordinates[0], g->coordinates[1]) < kLongestShownStep) shown.push_back(g);
    }
    return shown;
}

void ZRMaMutablePolyline::polyline(phone::MapView& map, const std::vector<ZRCoordinateGroupPtr>& groups,
                                   bool forceRedraw) {
    std::vector<ZRCoordinateGroupPtr> shown = reconstructeCoordinates(groups);
    // Segments take the counter from 0 to 3, so the fourth update rebuilds and starts again from
    // 0.
    if (zrMutablePolylineRedraws == 3 || forceRedraw) {
        map.removeAllOverlays();
        // The flags go with the overlays, because a later overlay may be given an old one's
        // address.
        dash_.clear();
        for (const auto& g : shown) {
            auto line = phone::Polyline::withCoordinates(g->coordinates);
            dash_[hashOf(line.get())] = g->lineDash;
            map.addOverlay(line);
        }
        zrMutablePolylineRedraws = 0;
    } else if (!shown.empty()) {
        // An update with nothing to show adds no overlay and leaves the counter as it is.
        const auto& last = shown.back();
        size_t n = last->coordinates.size();
        auto segment = phone::Polyline::withCoordinates({last->coordinates[n - 2], last->coordinates[n - 1]});
        dash_[hashOf(segment.get())] = last->lineDash;
        map.addOverlay(segment);
        ++zrMutablePolylineRedraws;
    }
}

bool ZRMaMutablePolyline::lineDescWith(uintptr_t hash) const {
    auto it = dash_.find(hash);
    return it != dash_.end() && it->second;
}
