/*
 * Builds the map chooser as a two-page view, with a back button and a key listener laid over it.
 * Each page is made by one helper that stretches the background and lifts a named content node out
 * of an editor file; the caller then adds that node to the page. Missing pictures or files cost
 * only their own part, so the page view still gets both pages. The chooser button, the back button
 * and the back key all end in the same method, which replaces the running scene with a new main
 * scene.
 */
#include "app/game/LevelScene.h"

#include "app/game/MainScene.h"
#include "quillon/2d/QLTransition.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventListenerKeyboard.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"
#include "quillon/ui/UIButton.h"
#include "quillon/ui/UIImageView.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UIPageView.h"

using quillon::Vec2;

namespace {

// Puts the node's middle (whatever its anchor) at `point`.
void centreAt(quillon::Node* node, const Vec2& point) {
    // A node's position is where its anchor sits, so the anchor's offset from the middle is added.
    // With anchor (0, 0), size 200 x 100 and point (360, 640) the position is (260, 590); with
    // anchor (0.5, 0.5) nothing is added.
    const quillon::Size size = node->getContentSize();
    const Vec2 anchor = node->getAnchorPoint();
    node->setPosition(point + Vec2((anchor.x - 0.5f) * size.width, (anchor.y - 0.5f) * size.height));
}

// A page of the chooser: the background stretched across, and the content of `file`'s child
// `contentName`, taken out of the loaded root, centred.
quillon::ui::Layout* choosePage(const quillon::Size& win, const char* file, const char* contentName,
                                quillon::Node** contentOut) {
    // The content is handed back through `contentOut` and not added here, so that the caller can
    // first put its own button into it. `contentOut` is null when the file or the child is
    // missing; the page is returned all the same.
    auto* page = quillon::ui::Layout::create();
    page->setContentSize(win);
    if (auto* bg = quillon::ui::ImageView::create("res/choose_bg.png")) {
        const float w = bg->getContentSize().width;
        // Only the width is stretched, and a picture of zero width is left alone rather than
        // divided by. A 640 wide picture in a 720 wide window gets a scale of 1.125.
        if (w > 0) bg->setScaleX(win.width / w);
        bg->setPosition(Vec2(win.width / 2, win.height / 2));
        page->addChild(bg);
    }
    *contentOut = nullptr;
    quillon::Node* root = quillon::QWLoader::createNode(file);
    quillon::Node* content = root ? root->getChildByName(contentName) : nullptr;
    if (!content) {
        quillon::log("%s: no %s", file, contentName);
        return page;
    }
    // The parent's reference may be the only one, so the content is retained before the root lets
    // go of its children; without this it could be freed on the next line.
    content->retain();
    root->removeAllChildren();
    centreAt(content, Vec2(win.width / 2, win.height / 2));
    if (quillon::Node* map = content->getChildByName("choose_china_7")) {
        const float w = map->getContentSize().width;
        // Here both axes scale, so the map fills the window's width and keeps its shape: 1440 wide
        // in a 720 window gives 0.5.
        if (w > 0) map->setScale(win.width / w);
    }
    *contentOut = content;
    // Balances the retain above. The caller has to add the content to a parent before the
    // autorelease pool is next emptied, as init does straight away.
    content->autorelease();
    return page;
}

}  // namespace

LevelScene* LevelScene::create() { return quillon::createAutoreleased<LevelScene>(); }

bool LevelScene::init() {
    if (!Scene::init()) return false;
    // A layer that cannot be made leaves an empty scene, not a failed one.
    if (LevelLayer* layer = LevelLayer::create()) addChild(layer);
    return true;
}

LevelLayer* LevelLayer::create() { return quillon::createAutoreleased<LevelLayer>(); }

bool LevelLayer::init() {
    if (!Layer::init()) return false;
    const quillon::Size win = quillon::Director::getInstance()->getWinSize();
    auto* pages = quillon::ui::PageView::create();
    pages->setIndicatorEnabled(true);
    pages->setContentSize(win);
    pages->setPosition(Vec2(0, 0));

    quillon::Node* content = nullptr;
    quillon::ui::Layout* first = choosePage(win, "Choose_ChinaMap.qwb", "content", &content);
    if (content) {
        if (quillon::Node* placeholder = content->getChildByName("Button_1")) {
            // The editor's button stays in the tree, hidden, and serves only to give the real
            // button its horizontal place.
            placeholder->setVisible(false);
            if (auto* choose = quillon::ui::Button::create("choose_click_button_normal.png", "choose_click_button.png")) {
                // The height comes from the button itself: half its height plus 64 puts the lower
                // edge 64 above the content's origin when the anchor is in the middle. An 80 high
                // button sits at y 104.
                choose->setPosition(Vec2(placeholder->getPositionX(), choose->getContentSize().height * 0.5f + 64));
                choose->addClickEventListener([this](quillon::Ref*) { goToMainScene(); });
                content->addChild(choose);
            }
        }
        first->addChild(content);
    }
    pages->addPage(first);

    // `content` is used again for the second page. choosePage clears it first, so the first page's
    // node cannot end up here when the second file fails to load.
    quillon::ui::Layout* second = choosePage(win, "Choose_MoreMap.qwb", "content_2", &content);
    if (content) second->addChild(content);
    pages->addPage(second);
    addChild(pages);
    pages->addEventListener([](quillon::Ref*, quillon::ui::PageView::EventType) { quillon::log("change: onview page"); });

    if (auto* back = quillon::ui::Button::create("ic_back.png", "ic_back_click.png")) {
        back->addClickEventListener([this](quillon::Ref*) { goToMainScene(); });
        // Half the size plus 30 leaves a 30 point margin from the left and top edges of the
        // window. A 100 x 60 button is placed at x 80 and 60 below the top.
        const quillon::Size s = back->getBoundingBox().size;
        back->setPosition(Vec2(s.width * 0.5f + 30, win.height - s.height * 0.5f - 30));
        addChild(back);
    }

    auto* keys = quillon::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](quillon::EventKeyboard::KeyCode code, quillon::Event*) {
        quillon::log("on key Relsese:  %d", static_cast<int>(code));
        if (code == quillon::EventKeyboard::KeyCode::KEY_BACK) goToMainScene();
    };
    // The listener is bound to this layer, which is also what its callback captures, so it has to
    // go when the layer goes.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void LevelLayer::goToMainScene() {
    // If the new scene cannot be made, the chooser simply stays up. Nothing of the old map scene
    // is reused: the new one reads its state afresh.
    if (MainScene* scene = MainScene::create())
        quillon::Director::getInstance()->replaceScene(quillon::TransitionSlideInL::create(0.5f, scene));
}
