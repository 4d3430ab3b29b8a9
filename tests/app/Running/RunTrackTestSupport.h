#pragma once
// Fixes for the run tests: a straight line to the east from a start point, metres and seconds
// from the start, with a speed and an accuracy.
#include <cmath>
#include <memory>
#include <vector>

#include "app/Foundation/ZRAlertView.h"
#include "phone/sensors/Location.h"
#include "phone/ui/Window.h"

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

// The app's alerts on the window, oldest first (those fading out included).
inline std::vector<std::shared_ptr<ZRAlertView>> alertsOn(phone::Window& window) {
    std::vector<std::shared_ptr<ZRAlertView>> out;
    for (const auto& v : window.subviews())
        if (auto a = std::dynamic_pointer_cast<ZRAlertView>(v)) out.push_back(a);
    return out;
}

}  // namespace zrtest
