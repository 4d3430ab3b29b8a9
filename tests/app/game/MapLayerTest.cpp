// The map scene drawn and played: the map, the route, the cities, the role with its round
// avatar and the HUD as pixels; a run that reaches a city; the companions' markers; the
// avatars' downloads.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "app/game/BaseLayer.h"
#include "app/game/CityNode.h"
#include "app/game/FriendsNode.h"
#include "app/game/GameReplyReader.h"
#include "app/game/GameImageDownload.h"
#include "app/game/MainScene.h"
#include "app/game/MapFriendInfo.h"
#include "app/game/MapLayer.h"
#include "app/game/PopupLayer.h"
#include "app/game/ZRGameMapBridge.h"
#include "phone/foundation/NotificationCenter.h"
#include "quillon/2d/QLLayer.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/platform/QLImage.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/ui/UIImageView.h"
#include "quillon/ui/UIText.h"
#include "tests/app/game/GameSceneFixture.h"
#include "tests/support/ApiDouble.h"

namespace zestrel::testing {
namespace {

using quillon::Vec2;

std::string companion(const std::string& id, int cityId, int vDistance, const std::string& face = "") {
    return R"({"accountId":")" + id + R"(","nickName":"n)" + id + R"(","userFace":")" + face +
           R"(","sex":2,"cityId":)" + std::to_string(cityId) + R"(,"nextCityId":)" + std::to_string(cityId + 1) +
           R"(,"cityName":"","nextCityName":"","vDistance":)" + std::to_string(vDistance) + "}";
}

class MapLayerTest : public GameSceneTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameSceneTest::SetUp());
        observer = phone::NotificationCenter::defaultCenter().addObserver(
            "", [this](const phone::Notification& n) {
                if (n.name.rfind("ZRGameMap", 0) == 0) posted.push_back(n);
            });
    }
    void TearDown() override {
        phone::NotificationCenter::defaultCenter().removeObserver(observer);
        GameSceneTest::TearDown();
    }
    // The scene after its opening scroll to the role (3 s) when `settle`.
    MainScene* open(bool settle = false) {
        MainScene* scene = MainScene::create();
        show(scene);
        if (settle) stepSeconds(3.2);
        return scene;
    }
    std::vector<phone::Notification> postedNamed(const char* name) const {
        std::vector<phone::Notification> out;
        for (const auto& n : posted)
            if (n.name == name) out.push_back(n);
        return out;
    }
    std::vector<phone::Notification> posted;
    phone::ObserverToken observer{};
};

TEST_F(MapLayerTest, theMapSceneDrawsTheRouteTheCitiesTheRoundAvatarAndTheHud) {
    files.writeFile("game_map_info", gameState(12, 300000, 2000));
    files.writeFile("game_friends_show", R"({"show_friends":[)" + companion("a", 8, 100000) + "]}");
    MainScene* scene = open(true);
    MapLayer* map = scene->mapLayer;
    ASSERT_NE(map->getRole(), nullptr);
    Vec2 expected;
    map->getDataManager()->getRolePosition(expected);
    EXPECT_EQ(map->getRole()->getPosition(), expected);
    // Reached cities show their building, the next ones their lock; the start its flag.
    EXPECT_FALSE(map->getCityNode(11)->isLocked());
    EXPECT_NE(map->getCityNode(11)->getBuilding(), nullptr);
    EXPECT_TRUE(map->getCityNode(13)->isLocked());
    EXPECT_EQ(map->getCityNode(13)->getBuilding(), nullptr);
    EXPECT_EQ(map->getCityNode(0)->getPointButton()->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(map->getFriends().size(), 1u);
    EXPECT_EQ(map->getAvatarPath(), "res/default_logo.png");
    // Route tiles come in whole 64-point tiles.
    int lines = 0, drawn = 0;
    for (quillon::Node* child : map->getChildren()) {
        auto* sprite = dynamic_cast<quillon::Sprite*>(child);
        if (!sprite || child->getLocalZOrder() != 4) continue;
        ++lines;
        // A segment shorter than one tile (the start's to Beijing) draws nothing.
        const int width = static_cast<int>(sprite->getTextureRect().size.width);
        EXPECT_EQ(width % 64, 0);
        if (width > 0) ++drawn;
    }
    EXPECT_EQ(lines, 19);
    EXPECT_GE(drawn, 17);
    look("game_map_scene");

    // The role stands in the window's middle after the opening scroll: its avatar is the
    // default picture (yellow) in the circle's middle and cut away at the square's corner.
    const Vec2 avatar = map->getRole()->convertToWorldSpace(Vec2(0, 85));
    const float s = map->getScale();
    const int ax = static_cast<int>(avatar.x), ay = static_cast<int>(avatar.y);
    const auto at = [&](float dx, float dy) { return frame->pixel(ax + static_cast<int>(dx * s), ay + static_cast<int>(dy * s)); };
    EXPECT_TRUE(quillon::testing::near(at(30, 20), 0xFFD54FFF, 30)) << std::hex << at(30, 20);
    EXPECT_FALSE(quillon::testing::near(at(-40, -40), 0xFFD54FFF, 30)) << std::hex << at(-40, -40);
    // The HUD's pool stands in the lower right corner.
    auto* hud = scene->baseLayer;
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->getArrivedText()->getString(), "抵达城市 12/19");
    EXPECT_EQ(hud->getMaxEnergyText()->getString(), "Max 4000");
    // Its gauge is half full: lit at three o'clock, dark at nine.
    const quillon::Vec2 pool = hud->getEnergyProgress()->getPosition();
    EXPECT_TRUE(pixelIs(static_cast<int>(pool.x + 76), static_cast<int>(pool.y), 0xFFD54FFF, 40));
    EXPECT_FALSE(quillon::testing::near(frame->pixel(static_cast<int>(pool.x - 76), static_cast<int>(pool.y)), 0xFFD54FFF, 40));
}

// The halves are opaque JPEGs: they go up as 5-6-5 textures (half the memory of RGBA), not
// through the texture cache, which would keep nothing of them but the 8-bit texture.
TEST_F(MapLayerTest, theMapHalvesAreUploadedAsFiveSixFiveTextures) {
    files.writeFile("game_map_info", gameState(12, 300000, 2000));
    MapLayer* map = open()->mapLayer;
    int halves = 0;
    for (quillon::Node* child : map->getChildren()) {
        auto* sprite = dynamic_cast<quillon::Sprite*>(child);
        if (!sprite || child->getLocalZOrder() != 2) continue;
        ++halves;
        quillon::Texture2D* texture = sprite->getTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelFormat(), quillon::Texture2D::PixelFormat::RGB565);
        EXPECT_EQ(texture->getPixelsWide(), 1311);
        EXPECT_EQ(texture->getPixelsHigh(), 1800);
    }
    EXPECT_EQ(halves, 2);
}

// The build writes each half's JPEG again as the 5-6-5 texture it goes up as (NAME.pvr): an
// ordinary PVR to the engine, whose every pixel is the JPEG's, each channel cut to 5 or 6 bits
// and raised at most one step by the dither. A stale, turned or plainly cut picture is not.
TEST_F(MapLayerTest, eachHalfsPreparedTextureIsItsJpegCutToFiveSixFiveThroughTheDither) {
    for (const std::string half : {"map_left", "map_right"}) {
        SCOPED_TRACE(half);
        auto* jpeg = new quillon::Image();
        auto* prepared = new quillon::Image();
        ASSERT_TRUE(jpeg->initWithImageFile(half + ".jpg"));
        ASSERT_TRUE(prepared->initWithImageFile(half + ".pvr"));
        ASSERT_EQ(jpeg->getRenderFormat(), quillon::Texture2D::PixelFormat::RGB888);
        ASSERT_EQ(prepared->getRenderFormat(), quillon::Texture2D::PixelFormat::RGB565);
        ASSERT_EQ(prepared->getWidth(), jpeg->getWidth());
        ASSERT_EQ(prepared->getHeight(), jpeg->getHeight());
        const size_t pixels = size_t(jpeg->getWidth()) * size_t(jpeg->getHeight());
        ASSERT_EQ(size_t(prepared->getDataLen()), pixels * 2);
        const unsigned char* rgb = jpeg->getData();
        const unsigned char* packed = prepared->getData();
        size_t wrong = 0, raised = 0;
        for (size_t i = 0; i < pixels; ++i) {
            const unsigned p = unsigned(packed[2 * i]) | unsigned(packed[2 * i + 1]) << 8;
            const unsigned cut[3] = {p >> 11, (p >> 5) & 63, p & 31}, levels[3] = {31, 63, 31};
            for (int c = 0; c < 3; ++c) {
                const unsigned low = rgb[3 * i + c] * levels[c] / 255;
                wrong += cut[c] != low && cut[c] != low + 1;
                raised += cut[c] == low + 1;
            }
        }
        EXPECT_EQ(wrong, 0u);
        EXPECT_GT(raised, pixels / 4) << "dithered, not cut";
        jpeg->release();
        prepared->release();
    }
}

// A prepared texture that does not hold the whole picture (a file cut short) is refused: the
// half goes up from its JPEG the engine's usual way, the whole map still there.
TEST_F(MapLayerTest, aHalfWhosePreparedTextureIsCutShortGoesUpFromItsJpeg) {
    files.writeFile("game_map_info", gameState(12, 300000, 2000));
    const std::string path = quillon::FileUtils::getInstance()->fullPathForFilename("map_left.pvr");
    std::ifstream in(path, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 1000u);
    // The writable folder comes first in the search paths.
    std::ofstream(files.writable + "map_left.pvr", std::ios::binary) << whole.substr(0, whole.size() / 2);
    quillon::FileUtils::getInstance()->purgeCachedEntries();
    MapLayer* map = open()->mapLayer;
    std::vector<quillon::Texture2D*> halves;
    for (quillon::Node* child : map->getChildren())
        if (auto* sprite = dynamic_cast<quillon::Sprite*>(child); sprite && child->getLocalZOrder() == 2)
            halves.push_back(sprite->getTexture());
    ASSERT_EQ(halves.size(), 2u);
    for (quillon::Texture2D* texture : halves) {
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelsWide(), 1311);
        EXPECT_EQ(texture->getPixelsHigh(), 1800);
    }
    EXPECT_NE(halves[0]->getPixelFormat(), quillon::Texture2D::PixelFormat::RGB565) << "the left half, from its JPEG";
    EXPECT_EQ(halves[1]->getPixelFormat(), quillon::Texture2D::PixelFormat::RGB565);
}

TEST_F(MapLayerTest, aRunThatReachesTheNextCityOpensThePopupAndOnlyItsButtonPostsTheSkin) {
    files.writeFile("game_map_info", gameState(1, 279000, 500));
    MainScene* scene = open();
    MapLayer* map = scene->mapLayer;
    map->runDistance(5000);
    EXPECT_TRUE(map->isRunning());
    stepSeconds(1.0);
    EXPECT_FALSE(map->isRunning());
    EXPECT_EQ(map->getDataManager()->getCurrentCity()->id, 2);
    EXPECT_FALSE(map->getCityNode(2)->isLocked());
    ASSERT_NE(map->getCityNode(2)->getBuilding(), nullptr);
    PopupLayer* popup = nullptr;
    for (quillon::Node* child : scene->getChildren())
        if (auto* p = dynamic_cast<PopupLayer*>(child)) popup = p;
    ASSERT_NE(popup, nullptr);
    popup->retain();  // looked at after it removed itself
    auto* hud = scene->baseLayer;
    EXPECT_EQ(hud->getArrivedText()->getString(), "抵达城市 2/19");
    // A tap on the map does nothing while the popup shows; the popup's button closes it.
    const Vec2 at = map->getPosition();
    touch(quillon::EventTouch::EventCode::BEGAN, 100, 100);
    touch(quillon::EventTouch::EventCode::MOVED, 300, 300);
    touch(quillon::EventTouch::EventCode::ENDED, 300, 300);
    EXPECT_EQ(map->getPosition(), at);
    EXPECT_TRUE(postedNamed(kZRGameMapNewSkinNotification).empty());
    ASSERT_NE(popup->getPanel(), nullptr);
    tapNode(popup->getPanel()->getChildByName("arrive_city_btn"));
    stepSeconds(0.5);
    const auto skins = postedNamed(kZRGameMapNewSkinNotification);
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_EQ(std::any_cast<phone::Json>(skins[0].object), (phone::Json{{"cityId", 2}}));
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
    // The saved route: at city 2, nothing run on its segment.
    EXPECT_NE(files.readFile("game_map_info").find(R"("cityId":2,"nextCityId":3,"vDistance":0)"), std::string::npos);
}

TEST_F(MapLayerTest, tappingReachedCitiesPostsTheirSkinButNotTheStartOrALockedCity) {
    files.writeFile("game_map_info", gameState(10, 0, 0));
    MainScene* scene = open();
    MapLayer* map = scene->mapLayer;
    for (int id : {0, 14, 5}) {
        map->centerOnPoint(map->getDataManager()->getCity(id)->position, 0.1f);
        stepSeconds(0.3);
        tapNode(map->getCityNode(id)->getPointButton());
        step();
    }
    auto skins = postedNamed(kZRGameMapNewSkinNotification);
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_EQ(std::any_cast<phone::Json>(skins[0].object), (phone::Json{{"cityId", 5}}));
}

TEST_F(MapLayerTest, atTheLastCityARunChangesNothing) {
    files.writeFile("game_map_info", gameState(19, 0, 100));
    MainScene* scene = open();
    MapLayer* map = scene->mapLayer;
    EXPECT_TRUE(map->isRouteEnd());
    auto* tip = map->getRole()->getChildByName("map_role_tip");
    auto* headline = dynamic_cast<quillon::ui::Text*>(tip->getChildByName("tip1"));
    ASSERT_NE(headline, nullptr);
    EXPECT_EQ(headline->getString(), "太棒了!");
    EXPECT_FLOAT_EQ(tip->getChildByName("Image_1")->getScale(), 1.3f);
    files.writeFile("game_map_info", "{}");
    map->runDistance(1000);
    EXPECT_FALSE(map->isRunning());
    EXPECT_EQ(files.readFile("game_map_info"), "{}");
}

// The layout of the whole map as the scene builds it from map_china.xml: with every city reached
// each shows its landmark, and no landmark may cover another city's names or its lock (the lock
// stands where the point does until the city is reached; it is the larger of the two pictures).
TEST_F(MapLayerTest, noLandmarkCoversAnotherCitysNamesOrLock) {
    files.writeFile("game_map_info", gameState(19, 0, 0));
    MapLayer* map = open()->mapLayer;
    struct Marks {
        std::string name;
        quillon::Rect building, lock;
        std::vector<quillon::Rect> names;
    };
    std::map<int, Marks> marks;
    map->getDataManager()->forEachCity([&](City* city) {
        if (city->id == 0) return;  // the start has neither a landmark nor a lock
        CityNode* node = map->getCityNode(city->id);
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->getBuilding(), nullptr) << city->name;
        Marks& m = marks[city->id];
        m.name = city->name;
        m.building = node->getBuilding()->getBoundingBox();
        node->setLocked(true);
        m.lock = node->getPointButton()->getBoundingBox();
        node->setLocked(false);
    });
    ASSERT_EQ(marks.size(), 19u);
    // The names: each city's pair of labels in a holder at its text position.
    for (quillon::Node* child : map->getChildren()) {
        std::vector<quillon::Rect> labels;
        std::string upper;
        for (quillon::Node* grandchild : child->getChildren())
            if (auto* text = dynamic_cast<quillon::ui::Text*>(grandchild)) {
                quillon::Rect box = text->getBoundingBox();
                box.origin += child->getPosition();
                labels.push_back(box);
                if (upper.empty()) upper = text->getString();
            }
        for (auto& [id, m] : marks)
            if (m.name == upper) m.names = labels;
    }
    for (const auto& [id, m] : marks) ASSERT_EQ(m.names.size(), 2u) << m.name;
    const auto describe = [](const quillon::Rect& r) {
        return "(" + std::to_string(r.getMinX()) + ", " + std::to_string(r.getMinY()) + ")-(" +
               std::to_string(r.getMaxX()) + ", " + std::to_string(r.getMaxY()) + ")";
    };
    for (const auto& [id, landmark] : marks)
        for (const auto& [otherId, other] : marks) {
            if (otherId == id) continue;
            EXPECT_FALSE(landmark.building.intersectsRect(other.lock))
                << landmark.name << "'s landmark " << describe(landmark.building) << " covers " << other.name
                << "'s lock " << describe(other.lock);
            for (const quillon::Rect& label : other.names)
                EXPECT_FALSE(landmark.building.intersectsRect(label))
                    << landmark.name << "'s landmark " << describe(landmark.building) << " covers " << other.name
                    << "'s name " << describe(label);
        }
}

TEST_F(MapLayerTest, companionsAreRebuiltFromTheFileAndOverlappingOnesAreTappedTogether) {
    files.writeFile("game_map_info", gameState(5, 0, 0));
    files.writeFile("game_friends_show", R"({"show_friends":[)" + companion("a", 5, 0) + "," + companion("b", 5, 0) +
                                             "," + companion("c", 17, 0) + "," + companion("nowhere", 77, 0) + "]}");
    MainScene* scene = open();
    MapLayer* map = scene->mapLayer;
    ASSERT_EQ(map->getFriends().size(), 4u);
    EXPECT_EQ(map->getFriends()[3]->getPosition(), Vec2(-1, -1));
    FriendsNode* a = map->getFriends()[0];
    EXPECT_EQ(map->getOverlappingFriendIds(a->getMarkerRect(), "a"), (std::vector<std::string>{"a", "b"}));
    a->onClick(nullptr);
    auto shown = postedNamed(kZRGameMapShowFriendInfoNotification);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(std::any_cast<phone::Json>(shown[0].object), (phone::Json{{"friends", {"a", "b"}}}));

    files.writeFile("game_friends_show", R"({"show_friends":[)" + companion("c", 17, 0) + "]}");
    map->loadFriends();
    ASSERT_EQ(map->getFriends().size(), 1u);
    EXPECT_EQ(map->getFriends()[0]->getFriendInfo()->accountId, "c");
    files.writeFile("game_friends_show", "not json");
    ::testing::internal::CaptureStdout();
    map->loadFriends();
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(map->getFriends().empty());
    // The parser's code (3, an invalid value), then where and why.
    EXPECT_NE(log.find("game_friends_show data parse error: 3 "), std::string::npos) << log;
    EXPECT_NE(log.find("game_friends_show: not JSON"), std::string::npos) << log;
    // A missing or empty file reads as empty text: the empty document's code.
    files.writeFile("game_friends_show", "");
    ::testing::internal::CaptureStdout();
    map->loadFriends();
    const std::string emptyLog = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(map->getFriends().empty());
    EXPECT_NE(emptyLog.find("game_friends_show data parse error: 1 "), std::string::npos) << emptyLog;
}

// A marker is opaque from its photo's middle to its white ring: over a magenta ground, with no
// photo, with one whose half is clear and in both pictures (sex 2 and the other), nothing inside
// the ring shows the ground. The window at roleTop's (85, 85) is where the photo is cut round.
TEST_F(MapLayerTest, aCompanionsMarkerIsOpaqueInsideItsRing) {
    const std::string clearHalf = "http://127.0.0.1:9/face/clear-half.png";
    fs::create_directories(files.writable + "friendsPhoto");
    ASSERT_NO_FATAL_FAILURE(quillon::testing::drawPng(files.writable + "friendsPhoto/" + imageFileNameForUrl(clearHalf),
                                                      120, 120, "-fill '#3366CC' -draw 'rectangle 60,0 119,119'"));
    quillon::FileUtils::getInstance()->purgeCachedEntries();
    constexpr uint32_t kGround = 0xFF00FFFF;
    auto* scene = quillon::Scene::create();
    scene->addChild(quillon::LayerColor::create(quillon::Color4B(255, 0, 255, 255), 750, 1334));
    struct Marker {
        const char* what;
        std::string face;
        int sex;
        Vec2 at;
    } markers[] = {{"no photo, sex 2", "", 2, {200, 300}},
                   {"no photo", "", 1, {550, 300}},
                   {"a photo half clear, sex 2", clearHalf, 2, {200, 800}},
                   {"a photo half clear", clearHalf, 1, {550, 800}}};
    std::vector<FriendsNode*> nodes;
    for (const auto& m : markers) {
        auto info = std::make_unique<MapFriendInfo>();
        info->accountId = m.what;
        info->userFace = m.face;
        info->sex = m.sex;
        FriendsNode* node = FriendsNode::create();
        node->setPosition(m.at);
        node->setFriendInfo(std::move(info));
        scene->addChild(node);
        nodes.push_back(node);
    }
    show(scene);
    look("companion_markers_on_magenta");
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(markers[i].what);
        EXPECT_EQ(nodes[i]->getAvatarPath(), markers[i].face.empty() ? "res/default_logo.png" : imageFileNameForUrl(clearHalf));
        const Vec2 centre = nodes[i]->convertToWorldSpace(Vec2(0, 85));
        int seen = 0;
        for (int dy = -46; dy <= 46; ++dy)
            for (int dx = -46; dx <= 46; ++dx) {
                if (dx * dx + dy * dy > 46 * 46) continue;
                const int x = static_cast<int>(centre.x) + dx, y = static_cast<int>(centre.y) + dy;
                if (quillon::testing::near(frame->pixel(x, y), kGround, 60)) ++seen;
            }
        EXPECT_EQ(seen, 0) << "pixels of the ground inside the ring";
    }
}

TEST_F(MapLayerTest, aCompanionListOfThousandsDrawsAHundredAndADeepOneNone) {
    files.writeFile("game_map_info", gameState(5, 0, 0));
    std::string list = R"({"show_friends":[)";
    for (int i = 0; i < 3000; ++i) list += (i ? "," : "") + companion("f" + std::to_string(i), 5, i);
    files.writeFile("game_friends_show", list + "]}");
    ::testing::internal::CaptureStdout();
    MainScene* scene = open();
    const std::string log = ::testing::internal::GetCapturedStdout();
    MapLayer* map = scene->mapLayer;
    ASSERT_EQ(map->getFriends().size(), GameReplyReader::kMaxCompanions);
    EXPECT_EQ(map->getFriends().back()->getFriendInfo()->accountId, "f99");
    EXPECT_NE(log.find("game_friends_show: 3000 companions, the first 100 drawn"), std::string::npos) << log.substr(0, 2000);

    files.writeFile("game_friends_show", R"({"show_friends":)" + std::string(200000, '[') + std::string(200000, ']') + "}");
    ::testing::internal::CaptureStdout();
    map->loadFriends();
    const std::string deepLog = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(map->getFriends().empty());
    EXPECT_NE(deepLog.find("game_friends_show: refused, nested deeper"), std::string::npos) << deepLog;
}

// Avatars come from a loopback server: a picture is cached and shown, an error page, a body too
// large or bytes that are no picture are not, and a reply to a marker already gone is dropped.
class AvatarTest : public MapLayerTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MapLayerTest::SetUp());
        api.start();
        std::ifstream in(std::string(ZESTREL_BINARY_DIR) + "/resources/GameResources/res/energy_monkey.png", std::ios::binary);
        picture.assign(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(picture.empty());
        for (const char* path : {"/face/ok.png", "/face/late.png"}) {
            api.allowWithoutToken(path);
            api.acceptWithoutEnvelope(path);
            api.on(path, [this](const ApiRequest&) { return ApiReply::rawReply(200, "image/png", picture); });
        }
        for (const char* path : {"/face/missing.png", "/face/big.png", "/face/text.png"}) {
            api.allowWithoutToken(path);
            api.acceptWithoutEnvelope(path);
        }
        api.on("/face/missing.png", [](const ApiRequest&) { return ApiReply::rawReply(404, "text/html", "<h1>Not found</h1>"); });
        api.on("/face/big.png", [](const ApiRequest&) {
            return ApiReply::rawReply(200, "image/png", std::string(kMaxImageBytes + 1, 'x'));
        });
        api.on("/face/text.png", [](const ApiRequest&) { return ApiReply::rawReply(200, "image/png", "<html>oops</html>"); });
    }
    void TearDown() override {
        api.stop();
        MapLayerTest::TearDown();
    }
    std::string url(const std::string& path) const { return api.baseURL() + path; }
    bool cached(const std::string& folder, const std::string& u) const {
        return fs::exists(files.writable + folder + imageFileNameForUrl(u));
    }
    ApiDouble api;
    std::string picture;
};

TEST_F(AvatarTest, aDownloadedPictureIsCachedAndShownAndAnythingElseIsNot) {
    files.writeFile("game_map_info", gameState(5, 0, 0, url("/face/ok.png")));
    files.writeFile("game_friends_show", R"({"show_friends":[)" + companion("a", 5, 0, url("/face/missing.png")) + "," +
                                             companion("b", 6, 0, url("/face/big.png")) + "," +
                                             companion("c", 7, 0, url("/face/text.png")) + "," +
                                             companion("d", 8, 0, url("/face/ok.png")) + "]}");
    MainScene* scene = open();
    MapLayer* map = scene->mapLayer;
    ASSERT_TRUE(stepUntil([&] { return api.requests().size() >= 5; }));
    stepSeconds(0.3);
    EXPECT_TRUE(cached("", url("/face/ok.png")));
    EXPECT_EQ(map->getAvatarPath(), imageFileNameForUrl(url("/face/ok.png")));
    EXPECT_TRUE(cached("friendsPhoto/", url("/face/ok.png")));
    EXPECT_EQ(map->getFriends()[3]->getAvatarPath(), imageFileNameForUrl(url("/face/ok.png")));
    for (const char* bad : {"/face/missing.png", "/face/big.png", "/face/text.png"})
        EXPECT_FALSE(cached("friendsPhoto/", url(bad))) << bad;
    EXPECT_EQ(map->getFriends()[0]->getAvatarPath(), "res/default_logo.png");
    // No temporary file stays behind.
    for (const auto& entry : fs::directory_iterator(files.writable + "friendsPhoto/"))
        EXPECT_EQ(entry.path().extension(), ".jpg") << entry.path();

    // A cached picture is shown without a download.
    api.clearRequests();
    map->loadFriends();
    stepSeconds(0.2);
    EXPECT_TRUE(api.requestsTo("/face/ok.png").empty());
}

// The companions' pictures are written without waiting for the disk: one a power cut left short
// is fetched again instead of leaving its marker on the default picture for good.
TEST_F(AvatarTest, aCachedPictureThatDoesNotLoadIsFetchedAgainAndShown) {
    // One file left empty, one cut inside the picture.
    const std::vector<std::pair<std::string, std::string>> cuts = {{"/face/ok.png", ""},
                                                                   {"/face/late.png", picture.substr(0, 40)}};
    fs::create_directories(files.writable + "friendsPhoto");
    for (const auto& [path, bytes] : cuts)
        std::ofstream(files.writable + "friendsPhoto/" + imageFileNameForUrl(url(path)), std::ios::binary) << bytes;
    files.writeFile("game_map_info", gameState(5, 0, 0));
    files.writeFile("game_friends_show", R"({"show_friends":[)" + companion("a", 7, 0, url("/face/ok.png")) + "," +
                                             companion("b", 8, 0, url("/face/late.png")) + "]}");
    MainScene* scene = open();
    MapLayer* map = scene->mapLayer;
    for (size_t i = 0; i < cuts.size(); ++i) {
        const std::string name = imageFileNameForUrl(url(cuts[i].first));
        ASSERT_TRUE(stepUntil([&] { return map->getFriends()[i]->getAvatarPath() == name; })) << cuts[i].first;
        EXPECT_EQ(api.requestsTo(cuts[i].first).size(), 1u);
        EXPECT_EQ(fs::file_size(files.writable + "friendsPhoto/" + name), picture.size());
    }
}

TEST_F(AvatarTest, aReplyForAMarkerThatIsGoneIsDropped) {
    // The picture waits at the server until the marker is gone.
    api.closeGate("/face/late.png", false);
    files.writeFile("game_map_info", gameState(5, 0, 0));
    files.writeFile("game_friends_show", R"({"show_friends":[)" + companion("a", 5, 0, url("/face/late.png")) + "]}");
    MainScene* scene = open();
    MapLayer* map = scene->mapLayer;
    ASSERT_EQ(map->getFriends().size(), 1u);
    ASSERT_TRUE(stepUntil([&] { return api.heldAtGate("/face/late.png") == 1; }, 20));
    // The companions change before the picture arrives: the old marker goes.
    files.writeFile("game_friends_show", R"({"show_friends":[]})");
    map->loadFriends();
    drain();
    api.openGate("/face/late.png");
    // The reply comes and is dropped: a request sent after it is answered after it.
    ASSERT_TRUE(stepUntilAnswered(url("/face/ok.png")));
    EXPECT_FALSE(cached("friendsPhoto/", url("/face/late.png")));
}

}  // namespace
}  // namespace zestrel::testing
