#include "DemoEditorScene.h"

#include "DemoAssets.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"

quillon::Scene* makeEditorDemoScene(const quillon::Size& size) {
    quillon::Scene* scene = quillon::Scene::create();
    quillon::Node* root = demoAsset(quillon::QWLoader::createNode("scenes/editor.qwb"), "scenes/editor.qwb");
    auto* action = demoAsset(quillon::QWLoader::createTimeline("scenes/editor.qwb"), "the timeline of scenes/editor.qwb");
    if (!root || !action) return scene;
    // The scene is laid out for 320 x 240: centred in a window of another size.
    root->setPosition(quillon::Vec2((size.width - 320) / 2, (size.height - 240) / 2));
    scene->addChild(root);
    root->runAction(action);
    action->gotoFrameAndPlay(0, true);
    if (quillon::Node* part = root->getChildByName("part")) {
        if (auto* inner = dynamic_cast<quillwork::timeline::ActionTimeline*>(part->getActionByTag(part->getTag()))) {
            inner->play("bob", true);
        }
    }
    return scene;
}
