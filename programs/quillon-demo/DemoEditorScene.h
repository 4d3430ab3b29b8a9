#pragma once
// The demo's editor scene: resources/scenes/editor.xml as the build converted it (editor.qwb),
// loaded by the scene loader with its timeline playing in a loop: the sprite walks, the button
// pulses, the badge fades, and the nested part's coin bobs on its own timeline.
#include <string>

#include "quillon/2d/QLScene.h"

quillon::Scene* makeEditorDemoScene(const quillon::Size& size);
