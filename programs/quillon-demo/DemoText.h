#pragma once
// The demo's text, tile-map and particle scene: a label of each kind, a small tile map and a
// particle effect; the files they read (a bitmap font, a character map, a tileset, a particle
// plist and its spark) are written into `folder` first.
#include <string>

#include "quillon/2d/QLScene.h"

quillon::Scene* makeTextDemoScene(const quillon::Size& size, const std::string& folder);
