#pragma once
// The system's status bar: a strip of kStatusBarHeight points across the top of the screen,
// drawn over every window (signal, clock, battery) in dark or light content.
//
// Whether it shows and in which style is decided as on the platform with per-controller
// appearance: the key window's root controller, or what it presents full screen, or the child
// it names (childViewControllerForStatusBarHidden/Style; a navigation controller names its top
// controller), answers prefersStatusBarHidden and preferredStatusBarStyle. The application's
// own flag (Application::setStatusBarHidden) hides it as well.
#include "phone/graphics/Geometry.h"

namespace phone {

class GraphicsContext;
class ViewController;

constexpr double kStatusBarHeight = 20;

enum class StatusBarStyle {
    Default = 0,       // dark content, for light backgrounds
    LightContent = 1,  // light content, for dark backgrounds
};

enum class StatusBarAnimation { None, Fade, Slide };

// The controller that decides whether the status bar hides (or, with `forStyle`, its style)
// for a tree whose root is `root`; nullptr for none.
ViewController* statusBarDecidingController(ViewController* root, bool forStyle = false);

// Draws the status bar's strip at the top of `ctx` (in the context's points), `width` wide.
void drawStatusBar(GraphicsContext& ctx, double width, StatusBarStyle style);

}  // namespace phone
