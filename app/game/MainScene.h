#pragma once
// The game's map scene: the map layer with the HUD over it, linked both ways. The game-map screen
// runs it first; the map chooser's way back makes a new one. Engine thread only.
#include "quillon/2d/QLScene.h"

class BaseLayer;
class MapLayer;

class MainScene : public quillon::Scene {
public:
    static MainScene* create();
    bool init() override;

    // The scene's map layer (a child of the scene; not counted here).
    MapLayer* mapLayer = nullptr;
    // The HUD over it (likewise).
    BaseLayer* baseLayer = nullptr;

    // The map layer of the running scene when it is a MainScene, else null: what the screen
    // reaches the map through, since the scene it started may have been replaced.
    static MapLayer* runningMapLayer();

protected:
    MainScene() = default;
    ~MainScene() override = default;
    friend struct quillon::CreateAccess;
};
