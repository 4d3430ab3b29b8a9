#include "app/game/MainScene.h"

#include "app/game/BaseLayer.h"
#include "app/game/MapLayer.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"

MainScene* MainScene::create() { return quillon::createAutoreleased<MainScene>(); }

bool MainScene::init() {
    // The base scene's own init (sizing to the window) is not wanted: the layers size themselves.
    mapLayer = MapLayer::create();
    if (!mapLayer) return false;
    addChild(mapLayer);
    BaseLayer* hud = BaseLayer::create();
    baseLayer = hud;
    if (hud) {
        addChild(hud);
        hud->setMapLayer(mapLayer);
    }
    mapLayer->setBaseLayer(hud);
    return true;
}

MapLayer* MainScene::runningMapLayer() {
    auto* director = quillon::Director::getInstance();
    auto* scene = director ? dynamic_cast<MainScene*>(director->getRunningScene()) : nullptr;
    return scene ? scene->mapLayer : nullptr;
}
