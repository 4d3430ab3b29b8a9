#pragma once
// The demo's editor scenes, as the build converted them from resources/scenes: editor.qwb, loaded
// by the scene loader with its timeline playing in a loop (the sprite walks, the button pulses,
// the badge fades, and the nested part's coin bobs on its own timeline), and beside it
// widgets.qwb (a panel with a title, a scroll view, a list, a slider, an atlas score, a text
// field and a page view).
#include <string>

#include "quillon/2d/QLScene.h"

quillon::Scene* makeEditorDemoScene(const quillon::Size& size);
