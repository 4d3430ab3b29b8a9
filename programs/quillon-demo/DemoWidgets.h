#pragma once
// The demo's widget scene: a vertical scroll view holding a title, a horizontal list of coloured
// items that glides to its sixth item, a button and a slider, and a page view of three pages with
// its dots that turns to the second page; the outer view scrolls down meanwhile. The button's and
// the slider's images are written into `folder`, which joins the search paths; the page dots are
// the engine's resources.
#include <string>

#include "quillon/2d/QLScene.h"

quillon::Scene* makeWidgetDemoScene(const quillon::Size& size, const std::string& folder);
