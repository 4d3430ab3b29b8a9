#pragma once
// Puts a run's line groups on the live map as polyline overlays: on most updates only the
// newest segment, on every fourth (or when forced) the whole track again; and remembers which
// overlays are dashed for the map's renderer. Gaps of 50 m or more are not shown. Main thread
// only; the redraw counter belongs to the process.
#include <cstdint>
#include <map>
#include <vector>

#include "app/Records/ZRCoordinateGroup.h"

namespace phone {
class MapView;
class MapOverlay;
}  // namespace phone

class ZRMaMutablePolyline {
public:
    static constexpr double kLongestShownStep = 50;  // metres

    void polyline(phone::MapView& map, const std::vector<ZRCoordinateGroupPtr>& groups, bool forceRedraw);
    // The groups the map shows: those whose first step is shorter than 50 m, in order.
    std::vector<ZRCoordinateGroupPtr> reconstructeCoordinates(const std::vector<ZRCoordinateGroupPtr>& groups) const;
    // The dash flag recorded for the overlay with this hash; false for one never recorded.
    bool lineDescWith(uintptr_t hash) const;
    // The identity the flags are kept under.
    static uintptr_t hashOf(const phone::MapOverlay* overlay) { return reinterpret_cast<uintptr_t>(overlay); }

    std::map<uintptr_t, bool>& polylineWithGPSEnableDictionary() { return dash_; }

    static int redrawCounter();
    static void resetRedrawCounter();

private:
    std::map<uintptr_t, bool> dash_;
};
