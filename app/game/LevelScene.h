#pragma once
// The map chooser: a page view of the China map and the maps still to come, reached from the
// HUD's world-map button; its back button, its chooser button and the back key return to a new
// MainScene. Engine thread only.
#include "quillon/2d/QLLayer.h"
#include "quillon/2d/QLScene.h"

class LevelScene : public quillon::Scene {
public:
    static LevelScene* create();
    bool init() override;

protected:
    LevelScene() = default;
    ~LevelScene() override = default;
    friend struct quillon::CreateAccess;
};

class LevelLayer : public quillon::Layer {
public:
    static LevelLayer* create();
    bool init() override;
    void goToMainScene();

protected:
    LevelLayer() = default;
    ~LevelLayer() override = default;
    friend struct quillon::CreateAccess;
};
