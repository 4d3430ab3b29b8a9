/*
 * Makes overlays and works out facts about their points: the box that holds them and the colour
 * slot a point falls in. The factories call new directly because the constructors are not public,
 * so std::make_shared could not reach them. The sort done when a multicolour line is made is what
 * its slot lookup relies on.
 */
#include "phone/ui/MapOverlay.h"

#include <algorithm>

namespace phone {

std::pair<Coordinate, Coordinate> MapOverlay::boundingBox() const {
    if (coordinates_.empty()) return {};
    Coordinate sw = coordinates_.front(), ne = coordinates_.front();
    for (const Coordinate& c : coordinates_) {
        sw.latitude = std::min(sw.latitude, c.latitude);
        sw.longitude = std::min(sw.longitude, c.longitude);
        ne.latitude = std::max(ne.latitude, c.latitude);
        ne.longitude = std::max(ne.longitude, c.longitude);
    }
    return {sw, ne};
}

std::shared_ptr<Polyline> Polyline::withCoordinates(std::vector<Coordinate> coordinates) {
    return std::shared_ptr<Polyline>(new Polyline(std::move(coordinates)));
}

std::shared_ptr<MultiColorPolyline> MultiColorPolyline::withCoordinates(std::vector<Coordinate> coordinates,
                                                                        std::vector<size_t> drawStyleIndexes) {
    std::sort(drawStyleIndexes.begin(), drawStyleIndexes.end());
    return std::shared_ptr<MultiColorPolyline>(
        new MultiColorPolyline(std::move(coordinates), std::move(drawStyleIndexes)));
}

size_t MultiColorPolyline::styleOfPoint(size_t i) const {
    auto it = std::upper_bound(indexes_.begin(), indexes_.end(), i);
    // With indexes {0, 5, 9}, point 7 stops at the 9, offset 2, and gets slot 1. Point 5 gets slot
    // 1 too, since upper_bound passes equal values.
    return it == indexes_.begin() ? 0 : size_t(it - indexes_.begin()) - 1;
}

std::shared_ptr<Polygon> Polygon::withCoordinates(std::vector<Coordinate> coordinates) {
    return std::shared_ptr<Polygon>(new Polygon(std::move(coordinates)));
}

}  // namespace phone
