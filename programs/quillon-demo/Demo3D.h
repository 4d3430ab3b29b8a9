#pragma once
// The demo's 3D models, added to its scene; their files go to `folder`.
#include <string>

#include "quillon/2d/QLScene.h"

void addModelDemo(quillon::Scene* scene, const quillon::Size& size, const std::string& folder);
