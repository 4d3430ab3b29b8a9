#pragma once
// Fixes for the run tests: a straight line to the east from a start point, metres and seconds
// from the start, with a speed and an accuracy.
#include <cmath>

#include "phone/sensors/Location.h"

namespace zrtest {

constexpr double kRunT0 = 1778000000;
constexpr double kRunLat = 40.0, kRunLon = 116.0;

// A fix `east` metres east (and `north` metres north) of the start, `t` seconds after kRunT0.
// Small offsets: metres per degree of the WGS-84 ellipsoid at the start's latitude.
inline phone::Location fixAt(double east, double t, double speed = 3, double accuracy = 5, double north = 0) {
    const double a = 6378137.0, e2 = 0.00669437999014, phi = kRunLat * M_PI / 180;
    double w = std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    double metresPerDegLon = M_PI / 180 * a / w * std::cos(phi);
    double metresPerDegLat = M_PI / 180 * a * (1 - e2) / (w * w * w);
    double lon = kRunLon + east / metresPerDegLon;
    double lat = kRunLat + north / metresPerDegLat;
    return phone::Location({lat, lon}, 50, accuracy, 5, 90, speed, phone::Date(kRunT0 + t));
}

}  // namespace zrtest
