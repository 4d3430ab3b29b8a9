#pragma once
// The demo's 3D particle scene: a fire, a smoke trail that circles, and beams, all built in
// code; their texture goes to `folder`.
#include <string>

#include "quillon/2d/QLScene.h"

quillon::Scene* makeParticleDemoScene(const quillon::Size& size, const std::string& folder);
