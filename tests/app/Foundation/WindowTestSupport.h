#pragma once
// The clock and the finger of the screen tests: the virtual clock moved with the animations
// brought along, and taps on a window.
#include "phone/foundation/RunLoop.h"
#include "phone/ui/AnimationDriver.h"
#include "phone/ui/View.h"
#include "phone/ui/Window.h"

namespace zestrel::testing {

// Moves the clock and brings the animations' values to the present.
inline void advanceUI(double seconds) {
    phone::RunLoop::main().advance(seconds);
    phone::AnimationDriver::shared().update();
}

// A finger down at `p` (window points) and up 0.05 s later; what the tap set off then runs.
inline void tapWindow(phone::Window& window, phone::Point p) {
    window.touchDown(0, p);
    advanceUI(0.05);
    window.touchUp(0, p);
    advanceUI(0);
}

// A tap on the middle of the view.
inline void tapWindow(phone::Window& window, const phone::View& v) {
    const phone::Rect f = v.convertRectToView(v.bounds(), nullptr);
    tapWindow(window, phone::Point(f.midX(), f.midY()));
}

}  // namespace zestrel::testing
