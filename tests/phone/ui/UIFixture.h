#pragma once
// A fresh main run loop on a virtual clock, the UI's process-wide state reset (a default
// screen, no running gestures, animations or alerts), main-thread checks on, and a visible key
// window to put views in.
#include <gtest/gtest.h>

#include "phone/foundation/RunLoop.h"
#include "phone/ui/Animation.h"
#include "phone/ui/AnimationDriver.h"
#include "phone/ui/Application.h"
#include "phone/ui/GestureRecognizer.h"
#include "phone/ui/Screen.h"
#include "phone/ui/UiState.h"
#include "phone/ui/Window.h"

namespace phone::testing {

class UiScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().useVirtualClock(1'000'000);
        resetUi();
        UiState::shared().setMainThreadChecksEnabled(true);
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        resetUi();  // first: no recogniser fires into a finished test's locals
        window.reset();
        resetUi();
        RunLoop::main().reset();
    }
    static void resetUi() { UiState::shared().reset(); }
    // Moves the clock and brings the animations' values to the present.
    static void advance(double s) {
        RunLoop::main().advance(s);
        AnimationDriver::shared().update();
    }
    void tap(Point p) {
        window->touchDown(0, p);
        advance(0.05);
        window->touchUp(0, p);
    }
    std::shared_ptr<View> addView(const Rect& r, View* parent = nullptr) {
        auto v = std::make_shared<View>(r);
        (parent ? parent : window.get())->addSubview(v);
        return v;
    }

    std::shared_ptr<Window> window;
};

}  // namespace phone::testing
