#pragma once
// What a map view draws over the ground: polylines (one colour, or a colour per stretch with
// optional blending), polygons. An overlay is identified by its object (MapOverlayPtr), so the
// same coordinates added twice are two overlays. Main thread only.
#include <cstddef>
#include <memory>
#include <vector>

#include "phone/graphics/Color.h"
#include "phone/sensors/Location.h"

namespace phone {

class MapOverlay {
public:
    enum class Kind { Polyline, MultiColorPolyline, Polygon };
    virtual ~MapOverlay() = default;
    virtual Kind kind() const = 0;
    const std::vector<Coordinate>& coordinates() const { return coordinates_; }
    size_t pointCount() const { return coordinates_.size(); }
    // The south-west and north-east corners of the coordinates (both zero when there are none).
    std::pair<Coordinate, Coordinate> boundingBox() const;

protected:
    explicit MapOverlay(std::vector<Coordinate> coordinates) : coordinates_(std::move(coordinates)) {}
    std::vector<Coordinate> coordinates_;
};
using MapOverlayPtr = std::shared_ptr<MapOverlay>;

class Polyline : public MapOverlay {
public:
    static std::shared_ptr<Polyline> withCoordinates(std::vector<Coordinate> coordinates);
    Kind kind() const override { return Kind::Polyline; }

protected:
    using MapOverlay::MapOverlay;
};

// A polyline coloured by stretches: drawStyleIndexes()[k] is the first point drawn in the k-th
// colour of its renderer (point indices, ascending; the first is usually 0). Points before the
// first index take the first colour; indices past the end are ignored.
class MultiColorPolyline : public Polyline {
public:
    static std::shared_ptr<MultiColorPolyline> withCoordinates(std::vector<Coordinate> coordinates,
                                                               std::vector<size_t> drawStyleIndexes);
    Kind kind() const override { return Kind::MultiColorPolyline; }
    const std::vector<size_t>& drawStyleIndexes() const { return indexes_; }
    // The colour slot of point i: the k of the last index not after i (0 before the first).
    size_t styleOfPoint(size_t i) const;

private:
    MultiColorPolyline(std::vector<Coordinate> c, std::vector<size_t> idx)
        : Polyline(std::move(c)), indexes_(std::move(idx)) {}
    std::vector<size_t> indexes_;
};

class Polygon : public MapOverlay {
public:
    static std::shared_ptr<Polygon> withCoordinates(std::vector<Coordinate> coordinates);
    Kind kind() const override { return Kind::Polygon; }

private:
    using MapOverlay::MapOverlay;
};

// How the map draws one overlay; the delegate hands one out per overlay.
struct OverlayRenderer {
    Color strokeColor = Color(0, 0.48, 1, 1);
    Color fillColor = Color(0, 0, 0, 0);
    double lineWidth = 3;  // points
    bool lineDash = false;  // dashed stroke ("gap" lines)
    std::vector<double> lineDashPattern = {8, 6};
    bool roundCaps = true;
    // Multi-colour polylines: the colour of each style slot; with `gradient`, each change of
    // colour blends over the segment where it happens instead of switching at its point.
    std::vector<Color> strokeColors;
    bool gradient = false;
};
using OverlayRendererPtr = std::shared_ptr<OverlayRenderer>;

}  // namespace phone
