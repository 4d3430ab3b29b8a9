// The editor scene of resources/scenes, converted from its XML at build time: loaded by the scene
// loader and checked field by field, and its timeline played as pixels on the headless context
// (the sprite walking along its timeline, the button pulsing, the nested part's own animation).
#include <gtest/gtest.h>

#include "phone/foundation/AppFolders.h"
#include "quillon/2d/QLScene.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"
#include "quillon/editor-support/quillwork/QLComAudio.h"
#include "quillon/editor-support/quillwork/QLComExtensionData.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/ui/UIButton.h"
#include "quillon/ui/UIImageView.h"
#include "tests/quillon/2d/FrameSceneFixture.h"

namespace quillwork::testing {
namespace {

using quillon::QWLoader;

// Colours in the form pixelIs compares, red, green, blue and alpha from the highest byte down.
// Black is what shows where nothing is drawn.
constexpr uint32_t kSceneRed = 0xE03020FF;
constexpr uint32_t kSceneBlue = 0x2050E0FF;
constexpr uint32_t kSceneBlack = 0x000000FF;

// Runs the converted scene in a 320 by 240 frame, the size of the scene's root node, so node
// positions serve directly as the pixel positions to check.
class EditorSceneTest : public quillon::testing::FlatFrameTest {
protected:
    EditorSceneTest() : FlatFrameTest(320, 240, 100.0) {}
    void SetUp() override {
        // The bundle root is set before the file utilities are made anew, so the new instance
        // starts with the build's resources in place, ahead of the base SetUp.
        phone::AppFolders::setBundleRoots({std::string(ZESTREL_BINARY_DIR) + "/resources"});
        quillon::FileUtils::destroyInstance();
        quillon::FileUtils::getInstance();
        // A fatal failure in the base SetUp returns only from that function; the macro makes this
        // one return as well.
        ASSERT_NO_FATAL_FAILURE(FlatFrameTest::SetUp());
    }
    void TearDown() override {
        // The base goes first, while the file utilities still exist. Destroying them afterwards
        // keeps this instance from reaching the next test.
        FlatFrameTest::TearDown();
        quillon::FileUtils::destroyInstance();
    }
    // Gives -1 when the node has no extension data, since the cast of a null or of another
    // component type yields null.
    static int actionTagOf(quillon::Node* node) {
        auto* data = dynamic_cast<ComExtensionData*>(node->getComponent(ComExtensionData::COMPONENT_NAME));
        return data ? data->getActionTag() : -1;
    }
};

TEST_F(EditorSceneTest, theConvertedSceneLoadsFieldByField) {
    quillon::Node* root = QWLoader::createNode("scenes/editor.qwb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_TRUE(root->getContentSize().equals(quillon::Size(320, 240)));
    // Must hold before the loop below, which reads children 0 to 5 by index.
    ASSERT_EQ(root->getChildrenCount(), 6);
    const char* order[] = {"hero", "play", "badge", "marker", "part", "music"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(root->getChildren().at(i)->getName(), order[i]);

    auto* hero = dynamic_cast<quillon::Sprite*>(root->getChildByName("hero"));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getPosition(), quillon::Vec2(40, 120));
    EXPECT_EQ(hero->getAnchorPoint(), quillon::Vec2(0.5f, 0.5f));
    EXPECT_NE(hero->getTexture(), nullptr);
    EXPECT_TRUE(hero->getContentSize().equals(quillon::Size(32, 32)));
    // The tag and the action tag are separate numbers: 2 belongs to the node itself, 11 sits in
    // its extension data and is the kind that timelines bind by.
    EXPECT_EQ(hero->getTag(), 2);
    EXPECT_EQ(actionTagOf(hero), 11);
    EXPECT_EQ(dynamic_cast<ComExtensionData*>(hero->getComponent(ComExtensionData::COMPONENT_NAME))->getCustomProperty(),
              "walker");
    EXPECT_EQ(hero->getBlendFunc().src, 1u);
    EXPECT_EQ(hero->getBlendFunc().dst, 771u);

    auto* play = dynamic_cast<quillon::ui::Button*>(root->getChildByName("play"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getPosition(), quillon::Vec2(120, 30));
    EXPECT_TRUE(play->getContentSize().equals(quillon::Size(80, 30)));
    EXPECT_EQ(play->getCallbackType(), "Click");
    EXPECT_EQ(play->getCallbackName(), "onPlay");
    EXPECT_TRUE(play->isTouchEnabled());
    EXPECT_TRUE(play->isBright());
    EXPECT_EQ(actionTagOf(play), 12);

    auto* badge = dynamic_cast<quillon::ui::ImageView*>(root->getChildByName("badge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getPosition(), quillon::Vec2(260, 190));
    EXPECT_EQ(badge->getColor(), quillon::Color3B(255, 255, 255));
    EXPECT_EQ(badge->getOpacity(), 255);

    EXPECT_EQ(root->getChildByName("marker")->getPosition(), quillon::Vec2(10, 10));

    quillon::Node* part = root->getChildByName("part");
    EXPECT_EQ(part->getPosition(), quillon::Vec2(240, 60));
    ASSERT_NE(part->getChildByName("coin"), nullptr);
    // The nested part arrives from createNode with its action already attached under the part's
    // own tag, and paused until someone plays it.
    auto* partAction = dynamic_cast<timeline::ActionTimeline*>(part->getActionByTag(part->getTag()));
    ASSERT_NE(partAction, nullptr);
    EXPECT_FALSE(partAction->isPlaying());
    EXPECT_EQ(partAction->getTimeSpeed(), 1.0f);
    EXPECT_TRUE(partAction->IsAnimationInfoExists("bob"));

    quillon::Node* music = root->getChildByName("music");
    // The sound component is named by the entry, as the node is.
    auto* sound = dynamic_cast<ComAudio*>(music->getComponent("music"));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getFile(), "sounds/theme.ogg");
    EXPECT_TRUE(sound->isLoop());

    // The scene's own timeline is not attached to the root by createNode; it is created by this
    // second call on the same file.
    timeline::ActionTimeline* action = QWLoader::createTimeline("scenes/editor.qwb");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getDuration(), 60);
    EXPECT_TRUE(action->IsAnimationInfoExists("walk"));
    EXPECT_EQ(action->getAnimationInfo("pulse").endIndex, 30);
    EXPECT_EQ(action->getTimelines().size(), 3);
}

TEST_F(EditorSceneTest, theTimelineMovesTheSpriteAndPulsesTheButtonOnScreen) {
    quillon::Node* root = QWLoader::createNode("scenes/editor.qwb");
    ASSERT_NE(root, nullptr);
    timeline::ActionTimeline* action = QWLoader::createTimeline("scenes/editor.qwb");
    ASSERT_NE(action, nullptr);
    quillon::Scene* scene = quillon::Scene::create();
    scene->addChild(root);
    // Running the action binds its timelines to the nodes under root, so it comes before the play.
    root->runAction(action);
    action->gotoFrameAndPlay(0, false);
    show(scene);

    // Frame 0 or so: the sprite at its start, the button at its own size.
    EXPECT_TRUE(pixelIs(40, 120, kSceneRed));
    // The sprite is 32 wide, so at 40 it covers 24 to 56 and leaves the middle empty.
    EXPECT_TRUE(pixelIs(160, 120, kSceneBlack));
    EXPECT_TRUE(pixelIs(120, 30, kSceneBlue));
    // The button is 80 wide around 120 and ends at 160, so 172 lies just outside. At one and a
    // half times its size it ends at 180 and covers this point.
    EXPECT_TRUE(pixelIs(172, 30, kSceneBlack));

    // No frame is -1, so the 60 expected below proves that the callback ran.
    int lastFrame = -1;
    action->setLastFrameCallFunc([&] { lastFrame = action->getCurrentFrame(); });
    while (action->getCurrentFrame() < 30) step();
    // Half way: the sprite has walked to the middle and the button is half as big again.
    EXPECT_TRUE(pixelIs(40, 120, kSceneBlack));
    // From 40 to 280 in 60 frames is 4 points a frame on average. The sprite reaches 16 points to
    // each side, so landing a frame past 30 still covers this pixel.
    EXPECT_TRUE(pixelIs(160, 120, kSceneRed));
    EXPECT_TRUE(pixelIs(172, 30, kSceneBlue));

    // About 30 frames are left, so 40 steps reach frame 60 and leave some over for the action to
    // stop.
    for (int i = 0; i < 40; ++i) step();
    EXPECT_EQ(lastFrame, 60);
    EXPECT_FALSE(action->isPlaying());
    EXPECT_TRUE(pixelIs(280, 120, kSceneRed));
    EXPECT_TRUE(pixelIs(172, 30, kSceneBlack));
}

TEST_F(EditorSceneTest, theNestedPartPlaysItsOwnTimelineWhenAsked) {
    quillon::Node* root = QWLoader::createNode("scenes/editor.qwb");
    ASSERT_NE(root, nullptr);
    quillon::Node* part = root->getChildByName("part");
    quillon::Node* coin = part->getChildByName("coin");
    // Only the part's action is used here. The scene's own timeline is never created, so nothing
    // else moves.
    auto* partAction = dynamic_cast<timeline::ActionTimeline*>(part->getActionByTag(part->getTag()));
    ASSERT_NE(partAction, nullptr);
    quillon::Scene* scene = quillon::Scene::create();
    scene->addChild(root);
    show(scene);
    EXPECT_EQ(coin->getPosition(), quillon::Vec2(0, 0));  // paused at frame 0
    partAction->play("bob", false);
    while (partAction->getCurrentFrame() < 20) step();
    // The loop may end slightly past frame 20, hence the tolerance.
    EXPECT_NEAR(coin->getPosition().y, 20, 1.5);
    // The coin's position is relative to its part: 60 for the part and 20 for the coin give 80 on
    // screen.
    EXPECT_TRUE(pixelIs(240, 80, 0xF0D020FF));
}

}  // namespace
}  // namespace quillwork::testing
