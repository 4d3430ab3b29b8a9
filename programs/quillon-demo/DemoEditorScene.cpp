/*
 * Loads two converted editor scenes and a timeline, and puts both scenes under one scaled stage
 * node so that they keep their layout in a window of any size.
 */
#include "DemoEditorScene.h"

#include <algorithm>

#include "DemoAssets.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"

quillon::Scene* makeEditorDemoScene(const quillon::Size& size) {
    quillon::Scene* scene = quillon::Scene::create();
    quillon::Node* root = demoAsset(quillon::QWLoader::createNode("scenes/editor.qwb"), "scenes/editor.qwb");
    auto* action = demoAsset(quillon::QWLoader::createTimeline("scenes/editor.qwb"), "the timeline of scenes/editor.qwb");
    quillon::Node* widgets = demoAsset(quillon::QWLoader::createNode("scenes/widgets.qwb"), "scenes/widgets.qwb");
    // Checked only after all three loads, so that each missing piece is reported; the scene then
    // stays empty.
    if (!root || !action || !widgets) return scene;
    // Both scenes are laid out for 320 x 240: side by side, scaled to fit the window and centred.
    quillon::Node* stage = quillon::Node::create();
    // A 960 x 480 window gives min(1.5, 2) = 1.5: the stage fills the width and is 360 high, with
    // 60 left above and below.
    const float scale = std::min(size.width / 640, size.height / 240);
    stage->setScale(scale);
    stage->setPosition(quillon::Vec2((size.width - 640 * scale) / 2, (size.height - 240 * scale) / 2));
    scene->addChild(stage);
    stage->addChild(root);
    widgets->setPosition(quillon::Vec2(320, 0));
    stage->addChild(widgets);
    root->runAction(action);
    action->gotoFrameAndPlay(0, true);
    if (quillon::Node* part = root->getChildByName("part")) {
        // The nested part's own timeline is looked up under the part's tag.
        if (auto* inner = dynamic_cast<quillwork::timeline::ActionTimeline*>(part->getActionByTag(part->getTag()))) {
            inner->play("bob", true);
        }
    }
    return scene;
}
