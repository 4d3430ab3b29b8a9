#pragma once
// Fixes for the run tests: a straight line to the east from a start point, metres and seconds
// from the start, with a speed and an accuracy.
#include <cmath>
#include <memory>
#include <vector>

#include "app/Foundation/ZRAlertView.h"
#include "app/Running/ZRRunningButtomView.h"
#include "phone/foundation/RunLoop.h"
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

// Drags the lock strip's knob with one finger, starting at `fromX` (the knob's centre by
// default; the bar's coordinates), a point at a time until the knob's centre reaches `toX` (the
// knob trails the finger by the drag's first step), then lifts it.
inline void slideKnob(phone::Window& window, ZRRunningButtomView& bar, double toX, double fromX = -1) {
    phone::View& knob = *bar.moveImageView();
    const double y = knob.center().y;
    if (fromX < 0) fromX = knob.center().x;
    auto at = [&](double x) { return bar.convertPointToView({x, y}, nullptr); };
    auto& loop = phone::RunLoop::main();
    window.touchDown(0, at(fromX));
    loop.advance(0.01);
    double x = fromX;
    while (knob.center().x < toX && x < toX + 80) {
        x += 1;
        window.touchMove(0, at(x));
        loop.advance(0.01);
    }
    window.touchUp(0, at(x));
    loop.advance(0.01);
}

}  // namespace zrtest
