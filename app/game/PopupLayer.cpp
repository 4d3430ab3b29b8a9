/*
 * Runs a modal popup from creation to its own removal. The arrival panel is loaded into a
 * file-wide pointer that getPanel(), setArriveCity() and the destructor share. setArriveCity()
 * starts the entrance, the button's click plays the exit, and the exit's last frame leads to
 * onCloseAnimationEnd(), which reports to the close callback and then detaches the popup. The
 * callback has to be set before that last step, or the closing goes unreported.
 */
#include "app/game/PopupLayer.h"

#include "quillon/2d/QLActionInstant.h"
#include "quillon/2d/QLScene.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventListenerTouch.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"
#include "quillon/ui/UIWidget.h"

namespace {
// The one arrival panel on screen (the popup owns it as its child).
quillon::Node* arrivePanel = nullptr;
constexpr const char* kArrivePanelFile = "arriveCityNode.qwb";
}  // namespace

PopupLayer* PopupLayer::create() { return quillon::createAutoreleased<PopupLayer>(); }

PopupLayer* PopupLayer::createArriveCityPopup() {
    PopupLayer* popup = create();
    if (!popup) return nullptr;
    arrivePanel = quillon::QWLoader::createNode(kArrivePanelFile);
    // A panel that failed to load still yields a popup; setArriveCity() then finds no button and
    // closes it.
    if (arrivePanel) {
        const quillon::Size win = quillon::Director::getInstance()->getWinSize();
        arrivePanel->setPosition(quillon::Vec2(win.width / 2, win.height / 2));
        popup->addChild(arrivePanel);
    }
    return popup;
}

PopupLayer::~PopupLayer() {
    arrivePanel = nullptr;
    closeCallback_ = nullptr;
    if (arriveTimeline_) arriveTimeline_->release();
}

bool PopupLayer::init() {
    if (!Layer::init()) return false;
    const quillon::Size win = quillon::Director::getInstance()->getWinSize();
    // Black at alpha 153 of 255, so the scene below keeps 40% of its brightness.
    if (!initWithColor(quillon::Color4B(0, 0, 0, 153), win.width, win.height)) return false;
    touchListener_ = quillon::EventListenerTouchOneByOne::create();
    touchListener_->onTouchBegan = [this](quillon::Touch* t, quillon::Event* e) { return onTouchBegan(t, e); };
    touchListener_->setSwallowTouches(true);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
    return true;
}

void PopupLayer::onEnter() { LayerColor::onEnter(); }

void PopupLayer::onExit() {
    quillon::log("popup layer onExit");
    LayerColor::onExit();
}

// Claims every touch, wherever it lands: the listener swallows only touches that its began handler
// accepts.
bool PopupLayer::onTouchBegan(quillon::Touch*, quillon::Event*) { return true; }

// Looks up the child named "panel" inside the loaded root, and gives null when no root is loaded.
quillon::Node* PopupLayer::getPanel() const { return arrivePanel ? arrivePanel->getChildByName("panel") : nullptr; }

void PopupLayer::setArriveCity(City* city, ArrialCity* record) {
    city_ = city;
    arrialCity_ = record;
    quillon::Node* panel = getPanel();
    auto* button = panel ? dynamic_cast<quillon::ui::Widget*>(panel->getChildByName("arrive_city_btn")) : nullptr;
    if (!arriveTimeline_) {
        arriveTimeline_ = quillon::QWLoader::createTimeline(kArrivePanelFile);
        // Keeps a reference of the popup's own, since the click handler needs the timeline long
        // after this call; the destructor gives it back.
        if (arriveTimeline_) arriveTimeline_->retain();
    }
    if (!button || !arriveTimeline_) {
        // Closed on the first frame after show(), once the close callback is in place.
        quillon::log("arrival panel incomplete: the popup closes at once");
        runAction(quillon::CallFunc::create([this] { onCloseAnimationEnd(); }));
        return;
    }
    // A button was found, so the root exists and needs no check here. The timeline runs on that
    // root, not on the inner panel.
    arrivePanel->runAction(arriveTimeline_);
    arriveTimeline_->gotoFrameAndPlay(0, 120, false);
    button->setTouchEnabled(true);
    button->addClickEventListener([this](quillon::Ref*) { onArriveButtonClick(); });
}

void PopupLayer::onArriveButtonClick() {
    if (!arriveTimeline_) return;
    // Set only now, so that the entrance reaching its end at frame 120 doesn't close the popup.
    arriveTimeline_->setLastFrameCallFunc([this] { onCloseAnimationEnd(); });
    arriveTimeline_->gotoFrameAndPlay(120, 135, false);
}

void PopupLayer::show() {
    if (quillon::Scene* scene = quillon::Director::getInstance()->getRunningScene()) scene->addChild(this, 1000);
}

void PopupLayer::onCloseAnimationEnd() {
    // A repeated call stops here, so the callback runs at most once per popup.
    if (closing_) return;
    closing_ = true;
    // Keep this popup alive through its own removal, called from its timeline.
    retain();
    if (closeCallback_) closeCallback_(city_, arrialCity_);
    if (touchListener_) touchListener_->setSwallowTouches(false);
    if (arriveTimeline_) arriveTimeline_->setLastFrameCallFunc(nullptr);
    if (getParent()) removeFromParentAndCleanup(true);
    // Balances the retain() above, but later, when the pool drains, so the members stay valid
    // until the calling timeline has returned.
    autorelease();
}
