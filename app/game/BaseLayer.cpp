/*
 * Builds the map's heads-up display and runs its energy gauge, tutorial, empty-energy panel,
 * toasts and loading indicator. An amount enters through setEnergy(), which starts the tutorial or
 * passes it to updatePool(); there an action moves the gauge and a scheduled step moves the
 * number, both starting from the total stored by the previous update. A tap on the pool leads to
 * the game call or, with no energy left, to the panel. The panel and the loading indicator share
 * maskListener_, so whoever turns its swallowing on relies on a later call to turn it off.
 */
#include "app/game/BaseLayer.h"

#include <cstdlib>

#include "app/game/GameConstants.h"
#include "app/game/LevelScene.h"
#include "app/game/MapLayer.h"
#include "app/game/ZRGameMapBridge.h"
#include "quillon/2d/QLActionEase.h"
#include "quillon/2d/QLActionInstant.h"
#include "quillon/2d/QLActionInterval.h"
#include "quillon/2d/QLActionProgressTimer.h"
#include "quillon/2d/QLProgressTimer.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLTransition.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventListenerKeyboard.h"
#include "quillon/base/QLEventListenerTouch.h"
#include "quillon/base/QLTouch.h"
#include "quillon/base/QLUserDefault.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"
#include "quillon/ui/UIButton.h"
#include "quillon/ui/UIImageView.h"
#include "quillon/ui/UIScale9Sprite.h"
#include "quillon/ui/UIText.h"

using quillon::Vec2;

namespace {

constexpr const char* kArialFont = "fonts/arial.ttf";
constexpr const char* kEmptyPanelFile = "energyEmptyNode.qwb";
constexpr const char* kEmptyPanelDefaultText = "跑步的距离会转化为能量值，释放它获得前进！";
constexpr int kGetEnergyTipTag = 100, kReleaseTipTag = 200;

quillon::UserDefault* defaults() { return quillon::UserDefault::getInstance(); }

// The bounding box takes in the node's scale. A null node counts as 0 x 0, so the layout sums
// still work without it.
quillon::Size sizeOf(const quillon::Node* node) { return node ? node->getBoundingBox().size : quillon::Size(); }

quillon::ui::Button* hudButton(const std::string& normal, const std::string& pressed) {
    return quillon::ui::Button::create(normal, pressed);
}

}  // namespace

BaseLayer* BaseLayer::create() { return quillon::createAutoreleased<BaseLayer>(); }

BaseLayer::~BaseLayer() {
    // Replies still under way hold a weak pointer to alive_. Dropping it first makes their
    // callbacks return before they use this layer.
    alive_.reset();
    // Gives back the hold that showEnergyEmpty took with retain().
    if (energyEmptyTimeline_) energyEmptyTimeline_->release();
}

bool BaseLayer::init() {
    if (!Layer::init()) return false;
    visibleSize_ = quillon::Director::getInstance()->getVisibleSize();
    const float W = visibleSize_.width, H = visibleSize_.height;

    auto* back = backButton_ = hudButton("ic_back.png", "ic_back_click.png");
    const quillon::Size bs = sizeOf(back);
    back->setPosition(Vec2(bs.width / 2 + 30, H - bs.height / 2 - 30));
    back->addClickEventListener([this](quillon::Ref*) { onBackClick(); });
    addChild(back);

    auto* worldMap = hudButton("ic_world_map.png", "ic_world_map_click.png");
    const quillon::Size ms = sizeOf(worldMap);
    worldMap->setPosition(Vec2(1.5f * ms.width + 50, H - ms.height / 2 - 30));
    worldMap->addClickEventListener([this](quillon::Ref*) { onWorldMapClick(); });
    addChild(worldMap);

    auto* country = hudButton("bg_country.png", "bg_country.png");
    country->setTitleText("中国");
    country->setTitleFontSize(32);
    country->setTitleColor(quillon::Color3B(255, 255, 255));
    const quillon::Size cs = sizeOf(country);
    country->setPosition(Vec2(W - cs.width / 2, H - cs.height / 2 - 30));
    addChild(country);

    arrivedText_ = quillon::ui::Text::create("抵达城市 0/19", "", 20);
    arrivedText_->setTextColor(quillon::Color4B(0, 0, 0, 179));
    const quillon::Size as = sizeOf(arrivedText_);
    arrivedText_->setPosition(Vec2(W - as.width / 2 - 30, H - cs.height - 50));
    addChild(arrivedText_);

    auto* friends = hudButton("map_friends.png", "map_friends_click.png");
    friends->setPosition(Vec2(ms.width / 2 + 20, ms.height / 2 + 30));
    friends->addClickEventListener([this](quillon::Ref*) { onAddFriendClick(); });
    addChild(friends);

    // Has to come before the maximum label, whose position is worked out from the size of
    // poolButton_.
    initEnergyPool();

    const quillon::Size ps = sizeOf(poolButton_);
    maxEnergyText_ = quillon::ui::Text::create("4000", kArialFont, 18);
    maxEnergyText_->setTextColor(quillon::Color4B(0, 0, 0, 153));
    maxEnergyText_->setPosition(Vec2(W - ps.width / 2 - 12, ps.height + 12));
    addChild(maxEnergyText_);

    energyText_ = quillon::ui::Text::create("0", kArialFont, 28);
    energyText_->setTextColor(quillon::Color4B(255, 255, 255, 179));
    addChild(energyText_, 3);
    energyIcon_ = quillon::ui::ImageView::create("ic_energy.png");
    addChild(energyIcon_, 3);
    energyInfoBg_ = quillon::ui::Scale9Sprite::create("bg_energy_info.png");
    energyInfoBg_->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(energyInfoBg_, 2);
    // The text, the icon and the background must all exist by now, as the layout measures the
    // first two to size the third.
    layoutEnergyInfo();

    freeEnergyTip_ = quillon::ui::ImageView::create("tip_energy_free.png");
    freeEnergyTip_->setVisible(false);
    freeEnergyTip_->setAnchorPoint(Vec2(0.5f, 0.5f));
    const quillon::Size fs = sizeOf(freeEnergyTip_);
    freeEnergyTip_->setPosition(Vec2(W - fs.width / 2 - 212, fs.height / 2 + 84));
    addChild(freeEnergyTip_, 6);

    // Order 7 puts the mask over the gauge and the tips (2 to 6), but under the loading indicator
    // (100) and the toasts (200).
    maskLayer_ = quillon::LayerColor::create(quillon::Color4B(0, 0, 0, 153));
    maskLayer_->setVisible(false);
    addChild(maskLayer_, 7);
    // Visibility and swallowing are separate switches: showing the panel turns both on, closing it
    // turns both off. The loading indicator uses the swallowing alone and leaves the mask hidden.
    maskListener_ = quillon::EventListenerTouchOneByOne::create();
    maskListener_->onTouchBegan = [this](quillon::Touch* t, quillon::Event* e) { return onTouchBegan(t, e); };
    maskListener_->onTouchEnded = [this](quillon::Touch* t, quillon::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(maskListener_, maskLayer_);

    tutorialOverlay_ = quillon::LayerColor::create(quillon::Color4B(0, 0, 0, 153));
    tutorialOverlay_->setVisible(false);
    auto* getEnergy = quillon::Node::create();
    getEnergy->setTag(kGetEnergyTipTag);
    getEnergy->setAnchorPoint(Vec2(0, 0));
    auto* bar = quillon::ui::ImageView::create("tip_get_energy_bar.png");
    bar->setAnchorPoint(Vec2(0, 0));
    getEnergy->addChild(bar);
    auto* barButton = hudButton("tip_get_energy_bar_button.png", "tip_get_energy_bar_button.png");
    barButton->setAnchorPoint(Vec2(0, 0));
    barButton->addClickEventListener([this](quillon::Ref*) { onGetEnergyClick(); });
    getEnergy->addChild(barButton);
    getEnergy->setPosition(Vec2(W - sizeOf(bar).width - 212, 50));
    tutorialOverlay_->addChild(getEnergy);
    auto* release = quillon::Node::create();
    release->setTag(kReleaseTipTag);
    release->setVisible(false);
    release->setAnchorPoint(Vec2(0, 0));
    auto* releaseBar = quillon::ui::ImageView::create("tip_release_energy_bar.png");
    releaseBar->setAnchorPoint(Vec2(0, 0));
    release->setContentSize(sizeOf(releaseBar));
    release->addChild(releaseBar);
    // Holds "0" until onGetEnergyClick puts the waiting amount in.
    releaseEnergyText_ = quillon::ui::Text::create("0", "", 30);
    releaseEnergyText_->setTag(kReleaseTipTag);
    releaseEnergyText_->setAnchorPoint(Vec2(0, 0));
    releaseEnergyText_->setPosition(Vec2(80, 72));
    releaseEnergyText_->setTextColor(quillon::Color4B(255, 186, 66, 255));
    release->addChild(releaseEnergyText_);
    release->setPosition(Vec2(W - sizeOf(releaseBar).width - 212, 84));
    tutorialOverlay_->addChild(release);
    // At order 3 the overlay lies under the pool button (4) and the gauge (5), so the control that
    // the release tip leads to is not dimmed and can take the tap that ends the tutorial.
    addChild(tutorialOverlay_, 3);
    overlayListener_ = quillon::EventListenerTouchOneByOne::create();
    overlayListener_->onTouchBegan = [this](quillon::Touch* t, quillon::Event* e) { return onTouchBegan(t, e); };
    overlayListener_->onTouchEnded = [this](quillon::Touch* t, quillon::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(overlayListener_, tutorialOverlay_);

    auto* keys = quillon::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](quillon::EventKeyboard::KeyCode code, quillon::Event* e) { onKeyReleased(code, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    // A missing setting counts as true, so the tip comes back with each new layer until
    // onAddFriendClick stores false.
    if (defaults()->getBoolForKey("show_add_friends_tip", true)) showFriendTips(true);
    return true;
}

void BaseLayer::initEnergyPool() {
    poolButton_ = hudButton("pic_energy_bg.png", "pic_energy_bg.png");
    const quillon::Size ps = sizeOf(poolButton_);
    // One centre for the button, glow, gauge, line and monkey. They are stacked by their orders
    // alone, from the glow at 3 to the line and monkey at 6.
    const Vec2 P(visibleSize_.width - ps.width / 2 - 12, ps.height / 2 + 12);
    poolButton_->setPosition(P);
    poolButton_->addClickEventListener([this](quillon::Ref*) { onEnergyPoolClick(); });
    // The click listener does the work, while this second listener only scales the monkey as press
    // feedback.
    poolButton_->addTouchEventListener([this](quillon::Ref* sender, quillon::ui::Widget::TouchEventType type) {
        onEnergyPoolTouch(sender, type);
    });
    addChild(poolButton_, 4);

    energyGlow_ = quillon::QWLoader::createNode("EnergyGlow.qwb");
    // The glow and the monkey come from layout files and may be null, as may their timelines, so
    // later code tests each pointer before using it.
    if (energyGlow_) {
        energyGlow_->setVisible(false);
        energyGlow_->setPosition(P);
        addChild(energyGlow_, 3);
        energyGlowTimeline_ = quillon::QWLoader::createTimeline("EnergyGlow.qwb");
        if (energyGlowTimeline_) energyGlow_->runAction(energyGlowTimeline_);
    }
    energyProgress_ = quillon::ProgressTimer::create(quillon::Sprite::create("pic_energy.png"));
    energyProgress_->setType(quillon::ProgressTimer::Type::RADIAL);
    energyProgress_->setReverseDirection(false);
    energyProgress_->setPercentage(0);
    energyProgress_->setPosition(P);
    addChild(energyProgress_, 5);
    if (auto* line = quillon::ui::ImageView::create("pic_energy_line.png")) {
        line->setPosition(P);
        addChild(line, 6);
    }
    energyMonkey_ = quillon::QWLoader::createNode("EnergyMonkey.qwb");
    if (energyMonkey_) {
        energyMonkey_->setPosition(P);
        addChild(energyMonkey_, 6);
        energyMonkeyTimeline_ = quillon::QWLoader::createTimeline("EnergyMonkey.qwb");
        if (energyMonkeyTimeline_) {
            energyMonkey_->runAction(energyMonkeyTimeline_);
            // From frame 0 to frame 0 without a loop: the monkey rests in its first pose until
            // updatePool plays a part of the timeline.
            energyMonkeyTimeline_->gotoFrameAndPlay(0, 0, false);
        }
    }
}

// Lays the group out leftwards from the right edge, so a longer number pushes the icon left. With
// a text 60 wide and an icon 30 wide, the text spans W-264 to W-204, the icon W-302 to W-272 and
// the background, 122 wide, W-314 to W-192: 12 points of margin on both sides. Call it after every
// change of the text, since it measures the text as it stands.
void BaseLayer::layoutEnergyInfo() {
    const float W = visibleSize_.width;
    const quillon::Size t = sizeOf(energyText_);
    const quillon::Size i = sizeOf(energyIcon_);
    energyText_->setPosition(Vec2(W - t.width / 2 - 204, t.height / 2 + 32));
    energyIcon_->setPosition(Vec2(W - t.width - i.width / 2 - 212, i.height / 2 + 34));
    energyInfoBg_->setPreferredSize(quillon::Size(t.width + i.width + 32, 40));
    const quillon::Size g = energyInfoBg_->getContentSize();
    energyInfoBg_->setPosition(Vec2(W - g.width / 2 - 192, g.height / 2 + 28));
}

void BaseLayer::setArrivedCities(int reached, int total) {
    arrivedText_->setString("抵达城市 " + intToString(reached) + "/" + intToString(total));
}

void BaseLayer::setMaxEnergy(int max) {
    // A negative value keeps the previous maximum, and the label is rewritten either way. The
    // gauge is not redrawn here: updatePool works out percentages from the maximum it finds, so
    // set the maximum before the energy.
    if (max >= 0) maxEnergy_ = max;
    maxEnergyText_->setString("Max " + intToString(maxEnergy_));
}

void BaseLayer::setEnergy(int energy) {
    // Kept because the tutorial holds the update back: onGetEnergyClick later passes this amount
    // to updatePool.
    pendingEnergy_ = energy;
    if (mapLayer_ && mapLayer_->isNewUser() && defaults()->getBoolForKey("first_run", true)) {
        // Stored when the tutorial starts, not when it ends, so leaving halfway does not bring it
        // back.
        defaults()->setBoolForKey("first_run", false);
        tutorialOverlay_->setVisible(true);
        tutorialOverlay_->getChildByTag(kGetEnergyTipTag)->setVisible(true);
        tutorialOverlay_->getChildByTag(kReleaseTipTag)->setVisible(false);
        // The pool stays dead while the number counts up. The end of a rising count, or an update
        // that changes no percentage, turns it on again once the release tip is visible.
        poolButton_->setTouchEnabled(false);
        overlayListener_->setSwallowTouches(true);
        return;
    }
    updatePool(energy, 2);
}

// Moves the gauge and the number from the stored total to the new energy. The stored total is
// replaced at once, before the animation ends, so an update in the middle of a count starts from
// the previous target and not from the number on screen.
void BaseLayer::updatePool(int energy, float duration) {
    currentEnergy_ = energy;
    const int last = defaults()->getIntegerForKey("total_energy", 0);
    defaults()->setIntegerForKey("total_energy", energy);
    const auto percentOf = [this](int value) {
        // Widened to long long so that value * 100 cannot overflow an int. The division cuts off
        // the fraction: 3999 of 4000 gives 99, and only the full 4000 gives 100. A maximum of 0
        // gives 0 instead of a division by zero.
        return maxEnergy_ == 0 ? 0 : static_cast<int>(static_cast<long long>(value) * 100 / maxEnergy_);
    };
    const int lastPer = percentOf(last);
    const int curPer = percentOf(energy);
    quillon::log("updatePool lastTimePer = %d -- currentLeftPer = %d  currentEnergy = %d", lastPer, curPer, energy);
    shownEnergy_ = last;
    const int diff = curPer - lastPer;
    if (energyGlow_) energyGlow_->setVisible(false);
    // An earlier run must stop first, or two actions would pull the gauge to different percentages
    // and the old one could still call endOfRise.
    energyProgress_->stopAllActions();
    // Too small a change to see on the gauge is shown without animation. With a maximum of 4000,
    // going from 1000 to 1010 stays at 25 percent, so the number jumps to 1010 and a count still
    // running is stopped.
    if (diff == 0) {
        quillon::log("currentLeftPer =%d", curPer);
        if (tutorialOverlay_->getChildByTag(kReleaseTipTag)->isVisible()) poolButton_->setTouchEnabled(true);
        updateEnergyGlow(energy);
        energyProgress_->setPercentage(static_cast<float>(curPer));
        energyText_->setString(intToString(energy));
        layoutEnergyInfo();
        unschedule(QL_SCHEDULE_SELECTOR(BaseLayer::stepEnergyNumber));
        return;
    }
    // Cannot be 0 here: different percentages need different energies, so the division below is
    // defined.
    const long long steps = std::llabs(static_cast<long long>(energy) - last);
    // Seconds for each integer. From 1000 to 3000 of 4000 the gauge goes from 25 to 75 percent, so
    // with a duration of 2 the count takes 50 * 2 / 100 = 1 second over 2000 steps, or 0.0005
    // seconds each. A bigger jump in percent takes longer.
    countInterval_ = static_cast<float>(std::abs(diff)) * duration / 100 / static_cast<float>(steps);
    countElapsed_ = 0;
    quillwork::timeline::ActionTimeline* monkey = energyMonkeyTimeline_;
    if (diff > 0) {
        // The sequence puts the monkey's frames and endOfRise after the gauge has arrived, so the
        // glow cannot appear on a gauge that is still filling.
        energyProgress_->runAction(quillon::Sequence::create(
            quillon::EaseQuadraticActionOut::create(quillon::ProgressTo::create(duration, static_cast<float>(curPer))),
            quillon::CallFunc::create([monkey] {
                if (monkey) monkey->gotoFrameAndPlay(0, 36, false);
            }),
            quillon::CallFunc::create([this] { endOfRise(); }), nullptr));
        poolRising_ = true;
    } else {
        // On a fall the monkey plays alongside the gauge, after a short wait, and endOfRise is not
        // called: the glow hidden above stays hidden.
        energyProgress_->runAction(quillon::Sequence::create(
            quillon::DelayTime::create(0.2f),
            quillon::Spawn::create(
                quillon::EaseQuadraticActionOut::create(quillon::ProgressTo::create(duration, static_cast<float>(curPer))),
                quillon::CallFunc::create([monkey] {
                    if (monkey) monkey->gotoFrameAndPlay(0, 112, false);
                }),
                nullptr),
            nullptr));
        poolRising_ = false;
    }
    // A count already scheduled is left running. It reads the target, direction and interval from
    // the fields on each frame, so it picks up the values just set.
    if (!isCounting()) schedule(QL_SCHEDULE_SELECTOR(BaseLayer::stepEnergyNumber), 0);
}

bool BaseLayer::isCounting() const {
    return getScheduler() && getScheduler()->isScheduled(QL_SCHEDULE_SELECTOR(BaseLayer::stepEnergyNumber), this);
}

// The count moves as many integers as the time since the last frame covers at its interval,
// so it ends with the gauge whatever the frame rate; each integer on the way is passed.
void BaseLayer::stepEnergyNumber(float dt) {
    countElapsed_ += dt;
    // Without a positive interval, as with a duration of 0, the count moves one integer per frame.
    long long steps = countInterval_ > 0 ? static_cast<long long>(countElapsed_ / countInterval_) : 1;
    if (steps <= 0) return;
    // The unused part of the time is carried to the next frame; dropping it would slow the count.
    // Rounding can leave it slightly below zero, hence the clamp.
    countElapsed_ -= static_cast<float>(steps) * countInterval_;
    if (countElapsed_ < 0) countElapsed_ = 0;
    const int target = currentEnergy_;
    if (poolRising_) {
        // shownEnergy_ holds the next number to show, so it passes the target only after the
        // target itself was on screen. That is the moment to stop and, in the tutorial, to free
        // the pool button.
        if (shownEnergy_ > target) {
            if (tutorialOverlay_->getChildByTag(kReleaseTipTag)->isVisible()) poolButton_->setTouchEnabled(true);
            unschedule(QL_SCHEDULE_SELECTOR(BaseLayer::stepEnergyNumber));
            return;
        }
        // One of the steps is the number already waiting, hence the minus 1: with 1000 waiting and
        // 40 steps, 1039 is shown and 1040 waits. The sum is made in long long and capped at the
        // target, so a slow frame cannot overshoot.
        shownEnergy_ = static_cast<int>(std::min<long long>(static_cast<long long>(shownEnergy_) + steps - 1, target));
        energyText_->setString(intToString(shownEnergy_));
        layoutEnergyInfo();
        shownEnergy_ += 1;
    } else {
        if (shownEnergy_ < target) {
            unschedule(QL_SCHEDULE_SELECTOR(BaseLayer::stepEnergyNumber));
            return;
        }
        // The mirror of the rise: with 3000 waiting and 40 steps, 2961 is shown and 2960 waits,
        // never going below the target.
        shownEnergy_ = static_cast<int>(std::max<long long>(static_cast<long long>(shownEnergy_) - steps + 1, target));
        energyText_->setString(intToString(shownEnergy_));
        layoutEnergyInfo();
        shownEnergy_ -= 1;
    }
}

void BaseLayer::endOfRise() {
    // The tip that energy can be released is shown once, as is_show_release is stored. It also
    // needs first_run to be false, which setEnergy stores when it starts the tutorial, and the
    // overlay to be gone, so the two hints do not overlap.
    if (!defaults()->getBoolForKey("is_show_release", false) && !defaults()->getBoolForKey("first_run", true) &&
        !tutorialOverlay_->isVisible()) {
        freeEnergyTip_->setVisible(true);
        defaults()->setBoolForKey("is_show_release", true);
    }
    updateEnergyGlow(currentEnergy_);
}

void BaseLayer::updateEnergyGlow(int energy) {
    quillon::log("energyGlow currentEnergy =%d", energy);
    // Only an exact match with the maximum counts as full. The glow then loops over frames 0 to
    // 35, while the monkey is held at frame 115.
    if (energy != maxEnergy_) return;
    if (energyGlow_) energyGlow_->setVisible(true);
    if (energyGlowTimeline_) energyGlowTimeline_->gotoFrameAndPlay(0, 35, true);
    if (energyMonkeyTimeline_) energyMonkeyTimeline_->gotoFrameAndPlay(115, 115, false);
}

void BaseLayer::onGetEnergyClick() {
    quillon::Node* getTip = tutorialOverlay_->getChildByTag(kGetEnergyTipTag);
    // The tip is hidden on the first tap, so a second one cannot start the count again.
    if (!getTip->isVisible()) return;
    getTip->setVisible(false);
    releaseEnergyText_->setString(intToString(pendingEnergy_));
    // Must be visible before updatePool: if the percentage does not change, updatePool looks for
    // this tip at once to turn the pool button back on.
    tutorialOverlay_->getChildByTag(kReleaseTipTag)->setVisible(true);
    updatePool(pendingEnergy_, 2);
}

void BaseLayer::onBackClick() {
    quillon::log("on back");
    // While the empty-energy panel is up, its mask has to be closed first. The loading indicator
    // does not show the mask, so the button still works during a game call.
    if (maskLayer_->isVisible()) return;
    leaveGame();
}

void BaseLayer::leaveGame() {
    quillon::Director::getInstance()->end();
    postExitGameMapNotification();
}

void BaseLayer::onWorldMapClick() {
    // If the scene cannot be made, the player stays on the map.
    if (LevelScene* level = LevelScene::create())
        quillon::Director::getInstance()->replaceScene(quillon::TransitionSlideInR::create(0.5f, level));
}

void BaseLayer::onAddFriendClick() {
    quillon::log("on add Friend");
    postGameMapAddFriendNotification();
    showFriendTips(false);
}

// The order of the checks matters: hints are cleared first whatever follows, then the end of the
// route wins over any energy left, and energy is spent only when no run is under way. A tap during
// a run does nothing. Without a map layer the empty-energy panel is shown.
void BaseLayer::onEnergyPoolClick() {
    if (freeEnergyTip_->isVisible()) freeEnergyTip_->setVisible(false);
    if (tutorialOverlay_->isVisible()) {
        overlayListener_->setSwallowTouches(false);
        tutorialOverlay_->setVisible(false);
    }
    if (mapLayer_ && mapLayer_->isRouteEnd()) {
        showTips("无法再前进了，请等待未知国度的开启…");
        return;
    }
    if (mapLayer_ && mapLayer_->getEnergyValue() != 0) {
        if (!mapLayer_->isRunning()) requestGameRun();
        return;
    }
    // The hint was stored by the checkEnergy reply; when it is empty, the panel shows its default
    // sentence.
    showEnergyEmpty(defaults()->getStringForKey("check_energy_reslut", ""));
}

// Takes the mask away at once, without the closing frames, since the player is sent on to the run
// screen. The panel stays in the hidden mask until showEnergyEmpty clears it.
void BaseLayer::onRunClick() {
    quillon::log("onRunLisenter");
    closingEnergyEmpty_ = false;
    maskLayer_->setVisible(false);
    maskListener_->setSwallowTouches(false);
    postGameMapGoToRunNotification();
}

void BaseLayer::showEnergyEmpty(const std::string& text) {
    // Closing only hides the mask, so the previous panel is still its child and would otherwise
    // lie under the new one.
    maskLayer_->removeAllChildren();
    maskLayer_->setVisible(true);
    maskListener_->setSwallowTouches(true);
    closingEnergyEmpty_ = false;
    quillon::Node* node = quillon::QWLoader::createNode(kEmptyPanelFile);
    // Without a panel the dimmed mask stays up; a touch on it still goes to closeEnergyEmpty.
    if (!node) return;
    const quillon::Size n = node->getContentSize();
    node->setPosition(Vec2((visibleSize_.width - n.width) / 2, (visibleSize_.height - n.height) / 2));
    maskLayer_->addChild(node);
    if (quillon::Node* panel = node->getChildByName("panel")) {
        if (auto* description = dynamic_cast<quillon::ui::Text*>(panel->getChildByName("text_description")))
            description->setString(text.empty() ? kEmptyPanelDefaultText : text);
        if (auto* run = dynamic_cast<quillon::ui::Widget*>(panel->getChildByName("button_run"))) {
            run->setTouchEnabled(true);
            run->addClickEventListener([this](quillon::Ref*) { onRunClick(); });
        }
    }
    if (energyEmptyTimeline_) energyEmptyTimeline_->release();
    energyEmptyTimeline_ = quillon::QWLoader::createTimeline(kEmptyPanelFile);
    if (energyEmptyTimeline_) {
        // Kept by hand because the pointer is used again when the panel closes, after the opening
        // frames have ended. Each new panel releases the hold on the timeline before it.
        energyEmptyTimeline_->retain();
        node->runAction(energyEmptyTimeline_);
        energyEmptyTimeline_->gotoFrameAndPlay(0, 40, false);
    }
}

bool BaseLayer::isEnergyEmptyShown() const { return maskLayer_ && maskLayer_->isVisible(); }

void BaseLayer::onEnergyPoolTouch(quillon::Ref*, quillon::ui::Widget::TouchEventType type) {
    if (!energyMonkey_) return;
    // Any other type, such as an end or a cancel, brings the monkey back to its normal size.
    const bool down = type == quillon::ui::Widget::TouchEventType::BEGAN || type == quillon::ui::Widget::TouchEventType::MOVED;
    energyMonkey_->setScale(down ? 1.05f : 1.0f);
}

bool BaseLayer::onTouchBegan(quillon::Touch* touch, quillon::Event*) {
    // While a game call runs every touch is held back but the back button's: a server that
    // never answers must not keep the player on the map until the client gives up.
    if (isLoading() && touch && backButton_ &&
        backButton_->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation())))
        return false;
    // The mask's and the tutorial's listeners share this handler, so the mask is tested here.
    // Returning true claims the touch; whether others also get it depends on the listener's
    // swallowing.
    if (maskLayer_->isVisible()) closeEnergyEmpty();
    return true;
}

// The named child is the only record of a running call, so showLoading and hideLoading must keep
// using the same name.
bool BaseLayer::isLoading() const { return getChildByName("loading") != nullptr; }

bool BaseLayer::closeEnergyEmpty() {
    // A second touch during the closing frames would start them again and delay the end.
    if (closingEnergyEmpty_) return true;
    // A panel without its timeline closes at once.
    if (!energyEmptyTimeline_ || !energyEmptyTimeline_->getTarget()) {
        onEnergyEmptyClosed();
        return true;
    }
    // Set before the frames play. The mask stays visible and keeps swallowing touches until frame
    // 80 is reached, so nothing under the panel reacts while it closes.
    energyEmptyTimeline_->setLastFrameCallFunc([this] { onEnergyEmptyClosed(); });
    energyEmptyTimeline_->gotoFrameAndPlay(60, 80, false);
    closingEnergyEmpty_ = true;
    return true;
}

void BaseLayer::onEnergyEmptyClosed() {
    closingEnergyEmpty_ = false;
    maskLayer_->setVisible(false);
    maskListener_->setSwallowTouches(false);
    if (energyEmptyTimeline_) energyEmptyTimeline_->setLastFrameCallFunc(nullptr);
}

void BaseLayer::showTips(const std::string& text) {
    auto* toast = quillon::Node::create();
    auto* label = quillon::ui::Text::create(text, "", 32);
    label->setTextColor(quillon::Color4B(255, 255, 255, 255));
    toast->addChild(label, 2);
    auto* bg = quillon::ui::Scale9Sprite::create("toast_bg.png");
    // The background is measured from the finished label, with 90 points more in width and 40 in
    // height. Its lower edge sits 80 points above the bottom: for a height of 76 the centre is at
    // 118.
    bg->setPreferredSize(sizeOf(label) + quillon::Size(90, 40));
    toast->addChild(bg, 1);
    toast->setPosition(Vec2(visibleSize_.width / 2, bg->getContentSize().height / 2 + 80));
    // The label and the background fade separately, each with its own opacity. The toast is gone
    // after 0.5 + 1.5 + 0.5 = 2.5 seconds.
    for (quillon::Node* n : {static_cast<quillon::Node*>(label), static_cast<quillon::Node*>(bg)}) {
        n->setOpacity(0);
        n->runAction(quillon::Sequence::create(quillon::FadeIn::create(0.5f), quillon::DelayTime::create(1.5f),
                                               quillon::FadeOut::create(0.5f),
                                               quillon::CallFunc::create([toast] { toast->removeFromParentAndCleanup(true); }),
                                               nullptr));
    }
    addChild(toast, 200, "toast");
}

void BaseLayer::showLoading() {
    auto* loading = quillon::Node::create();
    loading->setPosition(Vec2(visibleSize_.width / 2, visibleSize_.height / 2));
    auto* dim = quillon::LayerColor::create(quillon::Color4B(0, 0, 0, 153), visibleSize_.width, visibleSize_.height);
    dim->ignoreAnchorPointForPosition(false);
    dim->setAnchorPoint(Vec2(0.5f, 0.5f));
    loading->addChild(dim);
    auto* bg = quillon::ui::Scale9Sprite::create("loading_bg.png");
    bg->setPreferredSize(quillon::Size(200, 200));
    loading->addChild(bg);
    if (auto* spinner = quillon::Sprite::create("loading.png")) {
        spinner->runAction(quillon::RepeatForever::create(quillon::RotateBy::create(1, 360)));
        loading->addChild(spinner);
    }
    addChild(loading, 100, "loading");
    // Borrowed from the hidden mask: this holds touches back although maskLayer_ is not visible.
    // hideLoading must follow, or the map stays blocked.
    maskListener_->setSwallowTouches(true);
    // Over the dimming, so that the one control still live looks it.
    if (backButton_) backButton_->setLocalZOrder(101);
}

void BaseLayer::hideLoading() {
    if (quillon::Node* loading = getChildByName("loading")) loading->removeFromParentAndCleanup(true);
    // Runs even when no indicator was found, so touches and the back button's order are reset in
    // either case.
    maskListener_->setSwallowTouches(false);
    if (backButton_) backButton_->setLocalZOrder(0);
}

void BaseLayer::showFriendTips(bool show) {
    if (show) {
        if (friendTip_) {
            friendTip_->setVisible(true);
            return;
        }
        friendTip_ = quillon::Node::create();
        friendTip_->setAnchorPoint(Vec2(0, 0));
        auto* text = quillon::ui::Text::create("在这里添加好友同行", "", 30);
        text->setTextColor(quillon::Color4B(72, 72, 77, 255));
        friendTip_->addChild(text, 2);
        auto* image = quillon::ui::Scale9Sprite::create("map_add_freinds_tips.png");
        image->setCapInsets(quillon::Rect(50, 50, 60, 60));
        image->setPreferredSize(sizeOf(text) + quillon::Size(30, 30));
        image->setPosition(Vec2(0, -4));
        friendTip_->addChild(image, 1);
        friendTip_->setPosition(Vec2(image->getContentSize().width / 2 + 16, 170));
        addChild(friendTip_, 2, "showFriendTips");
        return;
    }
    // Later taps on the friends button end here, as the first one has removed the tip and stored
    // the setting.
    if (!friendTip_) return;
    friendTip_->removeFromParentAndCleanup(true);
    friendTip_ = nullptr;
    defaults()->setBoolForKey("show_add_friends_tip", false);
}

void BaseLayer::onKeyReleased(quillon::EventKeyboard::KeyCode code, quillon::Event*) {
    quillon::log("on key Relsese:  %d", static_cast<int>(code));
    if (code != quillon::EventKeyboard::KeyCode::KEY_BACK) return;
    // The key closes an open popup of the map first and leaves the game only when there was none,
    // or when there is no map layer.
    if (!mapLayer_ || !mapLayer_->closeHudPopup()) leaveGame();
}
