#include "DemoEditor3D.h"

#include "DemoAssets.h"
#include "quillon/2d/QLCamera.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"

void addEditor3DScene(quillon::Scene* scene) {
    quillon::Node* world = demoAsset(quillon::QWLoader::createNode("scenes/scene3d.qwb"), "scenes/scene3d.qwb");
    if (!world) return;
    // Its own camera draws first, sky box and all; the default camera draws the 2D nodes over it.
    if (auto* eye = dynamic_cast<quillon::Camera*>(world->getChildByName("eye"))) eye->setDepth(-1);
    scene->addChild(world);
}
