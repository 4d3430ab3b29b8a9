#pragma once
// The demo's armature scene: the walking figure of resources/armature crosses the screen on its
// "walk" movement; each "step" frame event leaves a puff of dust under the foot that fades. The
// figure's files are copied into `folder` (its pictures drawn there from their SVGs), which joins
// the search paths.
#include <string>

#include "quillon/2d/QLScene.h"

quillon::Scene* makeArmatureDemoScene(const quillon::Size& size, const std::string& folder);
