/*
 * Builds the game map and plays the journey on it. init loads the saved state through the data
 * manager, places cities, route lines and the role marker, lays the two picture halves beneath
 * them and then adds the companions. A run first changes the data and then animates the marker
 * towards the new place; arrival effects wait until that walk ends. The HUD is linked later and
 * may be absent, as may the marker and its parts, so the methods test for them. Child nodes belong
 * to the scene tree and are held here as plain pointers, while city nodes and the data manager are
 * owned.
 */
#include "app/game/MapLayer.h"

#include <cmath>
#include <cstring>

#include "app/game/BaseLayer.h"
#include "app/game/CityNode.h"
#include "app/game/FriendsNode.h"
#include "app/game/GameConstants.h"
#include "app/game/GameImageDownload.h"
#include "app/game/GameReplyReader.h"
#include "app/game/MapFriendInfo.h"
#include "app/game/PopupLayer.h"
#include "app/game/ZRGameMapBridge.h"
#include "quillon/2d/QLActionEase.h"
#include "quillon/2d/QLActionInstant.h"
#include "quillon/2d/QLActionInterval.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLData.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventListenerTouch.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureCache.h"
#include "quillon/ui/UIImageView.h"
#include "quillon/ui/UIRichText.h"
#include "quillon/ui/UIText.h"
#include "quillon/ui/UIWidget.h"

using quillon::Vec2;

namespace {

// Drawing order: the shade lies under its line, both lie over the halves, and the player's marker
// stays above the companions. Because of these values the order in which init adds things does not
// matter.
constexpr int kHalvesZ = 2, kShadeZ = 3, kLineZ = 4, kFriendZ = 6, kRoleZ = 7;
constexpr int kRoleMoveTag = 1, kTipFadeTag = 2;

// The pixels of a map half's prepared texture (an uncompressed one-level PVR of 5-6-5 pixels,
// rows top first, as the build writes it), or nullptr for anything else.
const unsigned char* preparedPixels(const quillon::Data& file, int& width, int& height) {
    constexpr ssize_t kHeader = 52;
    const unsigned char* bytes = file.getBytes();
    // This must pass before any word is read: the last one, at offset 48, ends exactly at the
    // header's 52 bytes.
    if (file.isNull() || file.getSize() < kHeader) return nullptr;
    // Puts a little-endian number together byte by byte, so neither the alignment of the buffer
    // nor the byte order of the device matters.
    const auto word = [bytes](int at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    static const unsigned char kRGB565[8] = {'r', 'g', 'b', 0, 5, 6, 5, 0};
    // Besides the format, this asks for a single picture level and no metadata. Metadata would sit
    // between header and pixels, and the pixels are taken from a fixed offset.
    if (word(0) != 0x03525650 || std::memcmp(bytes + 8, kRGB565, sizeof kRGB565) != 0 || word(44) != 1 ||
        word(48) != 0)
        return nullptr;
    height = int(word(24));
    width = int(word(28));
    // The size has to match exactly, so a truncated file is refused before the texture reads past
    // its end. A 1024 x 1024 picture needs 52 + 2097152 bytes. The width is widened before the
    // multiplication so that a 64-bit build does not overflow on large header values.
    if (width <= 0 || height <= 0 || file.getSize() != kHeader + ssize_t(width) * height * 2)
        return nullptr;
    // Points into `file`, so the data must outlive every use of the pixels.
    return bytes + kHeader;
}

// A map half. The halves are opaque JPEGs that the build also writes as dithered 5-6-5
// textures (NAME.pvr beside NAME.jpg): they take half the memory of the 8-bit ones (4.5 MiB
// each where RGBA takes 9), look the same through the dither, and go up as they are, with no
// decoding while the map opens. Without its prepared texture a half goes the engine's usual way.
quillon::Sprite* createHalf(const std::string& name) {
    auto* files = quillon::FileUtils::getInstance();
    // "map_left.jpg" becomes "map_left.pvr".
    const std::string prepared = name.substr(0, name.rfind('.')) + ".pvr";
    const std::string path = files->fullPathForFilename(prepared);
    quillon::Sprite* sprite = nullptr;
    if (!path.empty()) {
        const quillon::Data file = files->getDataFromFile(path);
        int width = 0, height = 0;
        if (const unsigned char* pixels = preparedPixels(file, width, height)) {
            auto* texture = new (std::nothrow) quillon::Texture2D();
            if (texture && texture->initWithData(pixels, ssize_t(width) * height * 2,
                                                 quillon::Texture2D::PixelFormat::RGB565, width, height,
                                                 quillon::Size(float(width), float(height))))
                sprite = quillon::Sprite::createWithTexture(texture);
            // Drops the reference that came from `new`. A sprite made from the texture holds its
            // own, and a texture that failed to initialise is freed here.
            QL_SAFE_RELEASE(texture);
        }
    }
    // Covers a prepared file that is missing, one that was refused and a texture that could not be
    // made.
    return sprite ? sprite : quillon::Sprite::create(name);
}

}  // namespace

MapLayer* MapLayer::create() { return quillon::createAutoreleased<MapLayer>(); }

MapLayer::MapLayer() = default;

MapLayer::~MapLayer() {
    // This is the token handed to downloadImage beside a callback that captures the layer, so it
    // is given up before anything that callback would touch.
    alive_.reset();
    dataManager_.reset();
    cityNodes_.clear();
    friends_.clear();
    quillon::log("destory Maplayer");
}

bool MapLayer::init() {
    if (!Layer::init()) return false;
    scheduleUpdate();
    auto* director = quillon::Director::getInstance();
    const quillon::Size visibleSize = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    const quillon::Size winSize = director->getWinSize();
    // Creates the data manager, which loadFriends further down needs to place the companions.
    initMap();
    pinchStarted_ = false;
    pinchStartDistance_ = 0;
    leftHalf_ = createHalf("map_left.jpg");
    // At the smallest scale the map is exactly as high as the window, and the largest is half as
    // much again. The scale itself is not set here: clampToEdges brings it into this range on the
    // first touch move or glide step.
    minScale_ = winSize.height / kMapHeight;
    maxScale_ = minScale_ * 1.5f;
    setContentSize(quillon::Size(kMapWidth, kMapHeight));
    auto* rightHalf = createHalf("map_right.jpg");
    if (rightHalf) {
        rightHalf->setAnchorPoint(Vec2(0, 0));
        rightHalf->setPosition(Vec2(kMapWidth / 2, 0));
    }
    setPosition(origin + Vec2(visibleSize.width / 2, visibleSize.height / 2));
    // The position has to mean the anchor's place and not the lower left corner, since pinching
    // moves the anchor to the point between the fingers and then positions the map by it.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    if (leftHalf_) {
        leftHalf_->setAnchorPoint(Vec2(0, 0));
        addChild(leftHalf_, kHalvesZ);
    }
    if (rightHalf) addChild(rightHalf, kHalvesZ);
    // The halves are opaque pictures: blending them over what lies below gives them back as they
    // are, at the cost of reading every pixel under them.
    for (quillon::Sprite* half : {leftHalf_, rightHalf})
        if (half) half->setBlendFunc(quillon::BlendFunc::DISABLE);
    baseScale_ = getScale();
    auto* listener = quillon::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<quillon::Touch*>& t, quillon::Event* e) { onTouchesBegan(t, e); };
    listener->onTouchesMoved = [this](const std::vector<quillon::Touch*>& t, quillon::Event* e) { onTouchesMoved(t, e); };
    listener->onTouchesEnded = [this](const std::vector<quillon::Touch*>& t, quillon::Event* e) { onTouchesEnded(t, e); };
    listener->onTouchesCancelled = [this](const std::vector<quillon::Touch*>& t, quillon::Event* e) {
        onTouchesCancelled(t, e);
    };
    // The callbacks capture the layer, and the listener is bound to that same layer, so they share
    // its lifetime.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    loadFriends();
    return true;
}

void MapLayer::initMap() {
    dataManager_ = std::make_unique<GameMapDataManager>();
    // Everything below reads the loaded state: the cities and lines, the marker's place, the
    // picture's address and the tip's percentage.
    dataManager_->load();
    dataManager_->forEachCity([this](City* city) { addCityNode(city); });
    dataManager_->forEachLine([this](CityLine* line) { addLine(line); });
    role_ = quillon::QWLoader::createNode("map_role.qwb");
    if (!role_) {
        quillon::log("map_role.qwb missing: the map has no role marker");
        // Without a marker, role_, tip_, roleTop_ and richText_ all stay unset. The map still
        // works: runToPoint then finishes a run at once.
        return;
    }
    Vec2 position;
    dataManager_->getRolePosition(position);
    role_->setPosition(position);
    if (auto* timeline = quillon::QWLoader::createTimeline("map_role.qwb")) {
        role_->runAction(timeline);
        role_->setVisible(true);
        timeline->gotoFrameAndPlay(0, 60, true);
    }
    tip_ = dynamic_cast<quillon::ui::Widget*>(role_->getChildByName("map_role_tip"));
    if (tip_) tip_->setTouchEnabled(false);
    roleTop_ = dynamic_cast<quillon::ui::Widget*>(role_->getChildByName("map_role_top"));
    if (roleTop_) roleTop_->addClickEventListener([this](quillon::Ref*) { onRoleClick(); });
    updateLogo();
    updateRoleImage();
    if (tip_) {
        richText_ = quillon::ui::RichText::create();
        richText_->setAnchorPoint(Vec2(0.5f, 1.0f));
        richText_->setPosition(Vec2(50, 37));
        tip_->addChild(richText_);
        // Has to follow the creation of richText_, because updateTipText returns at once without
        // it.
        updateTipText();
    }
    addChild(role_, kRoleZ);
}

void MapLayer::addCityNode(City* city) {
    auto node = std::make_unique<CityNode>();
    // A city whose node cannot be made remains in the data, so getCityNode can return null for a
    // valid id and its callers must check.
    if (!node->init(this)) return;
    node->setCity(city);
    node->setCallbacks([this](City* c) { onCityClick(c); }, [this](City* c) { showRole(c); });
    // The map owns the node; a second city with the same id would replace the first one's node.
    cityNodes_[city->id] = std::move(node);
}

CityNode* MapLayer::getCityNode(int cityId) const {
    auto it = cityNodes_.find(cityId);
    return it == cityNodes_.end() ? nullptr : it->second.get();
}

void MapLayer::addLine(CityLine* cityLine) {
    auto* cache = quillon::Director::getInstance()->getTextureCache();
    quillon::Texture2D* lineTexture = cache->addImage("line.png");
    quillon::Texture2D* shadeTexture = cache->addImage("line_shade.png");
    // Both pictures are needed; without either one the route is left out and the cities still
    // show.
    if (!lineTexture || !shadeTexture) return;
    // Repeat needs power-of-two textures on GL ES 2; the route tiles are 64 points wide.
    const quillon::Texture2D::TexParams params{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT};
    // The textures come from the shared cache, so this setting applies to every line. Repeating is
    // what lets layLine ask for a rectangle wider than the picture.
    lineTexture->setTexParameters(params);
    shadeTexture->setTexParameters(params);
    auto* line = quillon::Sprite::createWithTexture(lineTexture);
    auto* shade = quillon::Sprite::createWithTexture(shadeTexture);
    layLine(line, shade, cityLine->start->position, cityLine->end->position);
    addChild(line, kLineZ);
    addChild(shade, kShadeZ);
}

void MapLayer::layLine(quillon::Sprite* line, quillon::Sprite* shade, const Vec2& from, const Vec2& to) {
    for (auto* s : {line, shade}) {
        // Anchored at the middle of the left edge, the strip starts at `from` and turns about that
        // point.
        s->setAnchorPoint(Vec2(0, 0.5f));
        s->setPosition(from);
    }
    const Vec2 d = to - from;
    const int n = static_cast<int>(d.length());
    // The length is rounded down to whole tiles so that no tile is cut. From (0, 0) to (300, 400)
    // the distance is 500, of which 52 is left over, so the strip is 448 long.
    const float w = static_cast<float>(n - n % 64);
    const float h = line->getContentSize().height;
    line->setTextureRect(quillon::Rect(0, 0, w, h));
    shade->setTextureRect(quillon::Rect(0, 0, w, h));
    // Converts radians to degrees and flips the sign, because the engine turns clockwise for
    // positive angles while atan2 counts the other way. The example above gives about -53.13.
    const float degrees = std::atan2(d.y, d.x) * -57.29578f;
    line->setRotation(degrees);
    shade->setRotation(degrees);
    // Comes after the loop, which put both sprites on the same point; the shade then shows 2
    // points below the line.
    shade->setPosition(from - Vec2(0, 2));
}

void MapLayer::updateRoleImage() {
    if (!roleTop_) return;
    if (auto* bg = dynamic_cast<quillon::Sprite*>(roleTop_->getChildByName("map_role_bg")))
        bg->setTexture(dataManager_->getSex() == 2 ? "map_role.png" : "map_role_man.png");
}

void MapLayer::updateTipText() {
    // richText_ is made only when tip_ exists, so this one test covers the uses of tip_ below as
    // well.
    if (!richText_) return;
    const int percent = dataManager_->getProgressPercent();
    const std::string value = intToString(percent) + "%";
    // The old pieces are taken out before new ones go in, otherwise each update would append to
    // the text. The pointers are then cleared, since a removed element may already be freed.
    if (progressElement_) richText_->removeElement(progressElement_);
    if (valueElement_) richText_->removeElement(valueElement_);
    progressElement_ = nullptr;
    valueElement_ = nullptr;
    const quillon::Color3B white(255, 255, 255);
    // At the end of the route one closing sentence takes the place of label and percentage, so
    // progressElement_ stays null, which the removal above allows for.
    if (dataManager_->isRouteEnd()) {
        if (auto* headline = dynamic_cast<quillon::ui::Text*>(tip_->getChildByName("tip1"))) {
            headline->setString("太棒了!");
            headline->setFontSize(20);
        }
        if (auto* picture = tip_->getChildByName("Image_1")) picture->setScale(1.3f);
        valueElement_ = quillon::ui::RichElementText::create(2, white, 255, "你跑完中国了", "", 20);
        richText_->pushBackElement(valueElement_);
    } else {
        progressElement_ = quillon::ui::RichElementText::create(1, white, 255, "已完成", "", 18);
        valueElement_ = quillon::ui::RichElementText::create(2, quillon::Color3B(255, 255, 0), 255, value, "", 18);
        richText_->pushBackElement(progressElement_);
        richText_->pushBackElement(valueElement_);
    }
}

void MapLayer::onRoleClick() {
    if (tipExpanded_) {
        collapseTip();
    } else {
        expandTip();
    }
    // Flipped after either branch, and also when there is no tip, so the flag follows the taps and
    // not the animation.
    tipExpanded_ = !tipExpanded_;
}

void MapLayer::collapseTip() {
    if (!tip_) return;
    for (quillon::Node* n : {tip_->getChildByName("Image_1"), tip_->getChildByName("tip1"),
                             static_cast<quillon::Node*>(richText_)})
        if (n) n->runAction(quillon::FadeOut::create(0.3f));
    // Starts from full size even if a tap lands while the tip is still growing. The easing swells
    // it slightly before it shrinks to nothing.
    tip_->setScale(1);
    tip_->runAction(quillon::EaseBackIn::create(quillon::ScaleTo::create(0.3f, 0)));
}

void MapLayer::expandTip() {
    if (!tip_) return;
    for (quillon::Node* n : {tip_->getChildByName("Image_1"), tip_->getChildByName("tip1"),
                             static_cast<quillon::Node*>(richText_)}) {
        if (!n) continue;
        // The parts have to start fully transparent and the tip at scale 0, or the first frame
        // would show them complete before they grow.
        n->setOpacity(0);
        n->runAction(quillon::FadeIn::create(0.3f));
    }
    tip_->setScale(0);
    tip_->runAction(quillon::EaseBackOut::create(quillon::ScaleTo::create(0.3f, 1)));
}

void MapLayer::showDistanceTips() {
    if (!tip_) return;
    quillon::ui::Widget* tip = tip_;
    auto* action = quillon::Sequence::create(quillon::FadeTo::create(0.3f, 255),
                                             quillon::CallFunc::create([tip] { tip->setVisible(true); }), nullptr);
    action->setTag(kTipFadeTag);
    tip_->runAction(action);
}

void MapLayer::hideDistanceTips() {
    if (!tip_) return;
    quillon::ui::Widget* tip = tip_;
    auto* action = quillon::Sequence::create(quillon::FadeTo::create(0.3f, 0), quillon::CallFunc::create([this, tip] {
                                                 // The percentage is replaced once the tip has faded
                                                 // out, so the number is not seen to jump. runToPoint
                                                 // starts this after the data has advanced, so the
                                                 // new value is what comes back.
                                                 updateTipText();
                                                 tip->setVisible(false);
                                             }),
                                             nullptr);
    action->setTag(kTipFadeTag);
    tip_->runAction(action);
}

// Moves the journey on by `distance`. The previous city and the question whether a city will be
// reached both have to be read before advance, which changes the state they depend on.
void MapLayer::runDistance(int distance) {
    City* prev = dataManager_->getCurrentCity();
    const bool arrive = dataManager_->willArrive(distance);
    Vec2 target;
    dataManager_->advance(distance, target);
    // This point is the data manager's answer for no move, so neither the marker nor the HUD is
    // touched.
    if (target == Vec2(-1, -1)) return;
    // The camera scrolls only when the city being walked towards is out of view, so a player
    // looking at that stretch keeps their view.
    if (prev && prev->next && !isPointOnScreen(prev->next->position)) centerOnPoint(target, 1);
    const Vec2 from = role_ ? role_->getPosition() : target;
    // The marker takes 1.5 seconds for each 100 points: a 400 point walk lasts 6 seconds. The HUD
    // gets the same time, so its energy display changes alongside the walk. Without a marker the
    // distance is zero and so is the time.
    const float time = (target - from).length() / 100 * 1.5f;
    runToPoint(time, arrive, target);
    if (hud_) hud_->updatePool(dataManager_->getEnergyValue(), time);
}

void MapLayer::runToPoint(float time, bool arrive, const Vec2& point) {
    isRunning_ = true;
    // Runs when the walk ends, or at once without a marker. The data advanced before the walk
    // began, so the current city is looked up here and not captured earlier.
    auto finish = [this, arrive] {
        if (arrive) {
            if (City* city = dataManager_->getCurrentCity()) {
                // The popup and the count below do not depend on this node, so a city without one
                // is still announced.
                if (CityNode* node = getCityNode(city->id)) {
                    node->unlock();
                    node->showBuilding();
                }
                showArrivedPopup(city, dataManager_->getArrialCity(city->id));
            }
            updateArrivedCount();
        }
        isRunning_ = false;
        showDistanceTips();
    };
    // Must come before the walk and before the direct call of `finish`, since `finish` brings the
    // tip back.
    hideDistanceTips();
    if (!role_) {
        finish();
        return;
    }
    auto* move = quillon::Sequence::create(quillon::MoveTo::create(time, point), quillon::CallFunc::create(finish), nullptr);
    move->setTag(kRoleMoveTag);
    role_->runAction(move);
}

void MapLayer::showRole(City*) {
    // A marker already in view is left alone, so the growing effect plays only for a hidden one.
    if (!role_ || role_->isVisible()) return;
    role_->setScale(0);
    role_->setVisible(true);
    role_->runAction(quillon::ScaleTo::create(0.5f, 1));
}

void MapLayer::onCityClick(City* city) {
    // Only reached cities respond to a tap, and the city with id 0 is left out.
    if (city && city->arrived && city->id != 0) postGameMapNewSkinNotification(city->id);
}

void MapLayer::showArrivedPopup(City* city, ArrialCity* record) {
    PopupLayer* popup = PopupLayer::createArriveCityPopup();
    if (!popup) return;
    popup->setArriveCity(city, record);
    popup->show();
    popup->setCloseCallback([this](City* c, ArrialCity* r) { onArrivedPopupClosed(c, r); });
}

void MapLayer::onArrivedPopupClosed(City* city, ArrialCity*) {
    if (city) postGameMapNewSkinNotification(city->id);
}

// Called after init, so the data manager exists by then. `hud` may be null, as MainScene passes on
// whatever BaseLayer::create gave; the layer then runs without a display.
void MapLayer::setBaseLayer(BaseLayer* hud) {
    hud_ = hud;
    updateArrivedCount();
    if (!hud_) return;
    hud_->setMaxEnergy(dataManager_->getMaxEnergy());
    hud_->setEnergy(dataManager_->getEnergyValue());
}

void MapLayer::updateArrivedCount() {
    if (hud_) hud_->setArrivedCities(dataManager_->getArrivedCityCount(), dataManager_->getTargetCityCount());
}

// False means there was no energy popup to close; otherwise the HUD's own answer is passed on.
bool MapLayer::closeHudPopup() {
    if (!hud_ || !hud_->isEnergyEmptyShown()) return false;
    return hud_->closeEnergyEmpty();
}

// These accessors also answer when there is no data manager, with false, 0 or an empty string;
// setters then do nothing.
bool MapLayer::isRouteEnd() const { return dataManager_ && dataManager_->isRouteEnd(); }
int MapLayer::getEnergyValue() const { return dataManager_ ? dataManager_->getEnergyValue() : 0; }
void MapLayer::setEnergyValue(int value) {
    if (dataManager_) dataManager_->setEnergyValue(value);
}
std::string MapLayer::getToken() const { return dataManager_ ? dataManager_->getToken() : std::string(); }
bool MapLayer::isNewUser() const { return dataManager_ && dataManager_->isNewUser(); }
void MapLayer::addArrialCity(std::unique_ptr<ArrialCity> record) {
    // Ownership moves to the data manager; without one the record is destroyed on return.
    if (dataManager_) dataManager_->addArrialCity(std::move(record));
}

void MapLayer::onEnter() {
    Layer::onEnter();
    // Starts a 3 second scroll to the marker each time the layer enters the stage. A touch that
    // begins during it stops it.
    focusOnRole();
}

// Three cases: no address shows the default picture, a file already on the device is shown
// directly, and anything else shows the default while the download runs.
void MapLayer::updateLogo() {
    const std::string url = dataManager_->getLogoUrl();
    quillon::log("logoUrl logo: %s", url.c_str());
    if (url.empty()) {
        setLogo(kDefaultLogo);
        return;
    }
    const std::string name = imageFileNameForUrl(url);
    auto* files = quillon::FileUtils::getInstance();
    if (files && files->isFileExist(name)) {
        quillon::log("updateLogo");
        setLogo(name);
        return;
    }
    quillon::log("downloadFile");
    setLogo(kDefaultLogo);
    downloadImage(url, alive_, [this](quillon::network::HttpClient* c, quillon::network::HttpResponse* r) {
        onLogoDownloaded(c, r);
    });
}

void MapLayer::onLogoDownloaded(quillon::network::HttpClient*, quillon::network::HttpResponse* response) {
    auto* files = quillon::FileUtils::getInstance();
    if (!response || !files) return;
    // The name is derived from the address in the same way as in updateLogo, so a saved picture
    // carries the name that isFileExist is asked about there.
    const std::string name = imageFileNameForUrl(dataManager_->getLogoUrl());
    // When saving fails the default picture set before the download stays up.
    if (!saveDownloadedImage(response, files->getWritablePath() + name)) return;
    setLogo(name);
}

void MapLayer::setLogo(const std::string& name) {
    if (!roleTop_) return;
    // Skips rebuilding the avatar when the same picture is already up. The first call passes even
    // if the names match, because no avatar exists yet.
    if (avatar_ && name == avatarPath_) return;
    avatar_ = showRoundAvatar(roleTop_, avatar_, name);
    avatarPath_ = name;
}

void MapLayer::loadFriends() {
    quillon::log("load friends");
    // The old markers go first, so loading again replaces the companions and does not double them.
    // A missing file gives empty text and so no companions.
    removeFriends();
    auto* files = quillon::FileUtils::getInstance();
    const std::string text = files ? files->getStringFromFile("game_friends_show") : std::string();
    for (auto& info : GameReplyReader::readCompanions(text)) addFriend(std::move(info));
}

void MapLayer::addFriend(std::unique_ptr<MapFriendInfo> info) {
    FriendsNode* node = FriendsNode::create();
    if (!node) return;
    Vec2 position;
    // The place has to be worked out before `info` is moved into the node, as the pointer is null
    // afterwards.
    dataManager_->getFriendPosition(position, info->cityId, info->vDistance);
    node->setPosition(position);
    node->setFriendInfo(std::move(info));
    node->setMapLayer(this);
    // The list only points at the node; being a child of the layer is what keeps it alive.
    friends_.push_back(node);
    addChild(node, kFriendZ);
}

void MapLayer::removeFriends() {
    // Detaching may free the node, so the pointers are dropped right after the loop and must not
    // be used in between.
    for (FriendsNode* node : friends_) node->removeFromParentAndCleanup(true);
    friends_.clear();
}

std::vector<std::string> MapLayer::getOverlappingFriendIds(const quillon::Rect& rect, const std::string& accountId) const {
    // The given companion comes first, whether or not its marker is in the list, followed by those
    // whose marker touches `rect`. If B overlaps A and C does not, asking for A gives A, B. `rect`
    // must be in the same coordinates as getMarkerRect.
    std::vector<std::string> ids{accountId};
    for (FriendsNode* node : friends_) {
        MapFriendInfo* info = node->getFriendInfo();
        // Compares ids and not nodes, so a second marker with the same account is not listed
        // twice.
        if (!info || info->accountId == accountId) continue;
        if (!node->getMarkerRect().intersectsRect(rect)) continue;
        quillon::log("intersect id: %s", info->accountId.c_str());
        ids.push_back(info->accountId);
    }
    return ids;
}
