/*
 * Feeds one action list, as JSON and in its binary form, to ActionManagerEx and checks the nodes,
 * frames and engine actions that come out. SetUp shows a scene with a panel and a button whose
 * action tags the list refers to. The manager is a shared instance that keeps lists under a file
 * name, so a test loads under a name first and fetches its nodes by that name. The last test makes
 * frames directly and drives their actions by hand with startWithTarget and update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "quillon/2d/QLActionEase.h"
#include "quillon/2d/QLScene.h"
#include "quillon/editor-support/quillwork/QLActionFadeFrame.h"
#include "quillon/editor-support/quillwork/QLActionManagerEx.h"
#include "quillon/editor-support/quillwork/QLActionMoveFrame.h"
#include "quillon/editor-support/quillwork/QLActionRotationFrame.h"
#include "quillon/editor-support/quillwork/QLActionScaleFrame.h"
#include "quillon/editor-support/quillwork/QLActionTintFrame.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UIWidget.h"
#include "tests/quillon/2d/FrameSceneFixture.h"
#include "tests/quillon/editor-support/quillwork/BinaryJsonTestSupport.h"

using namespace quillwork;

namespace {

// The "animation" member of an older UI file: one animation of a button (action tag 7) and of
// its panel (tag 3), which is a layout.
const char* kUiAnimation = R"({"animation": {"actionlist": [{"name": "Intro", "loop": false, "unittime": 0.1,
  "actionnodelist": [
    {"ActionTag": 7, "actionframelist": [
      {"frameid": 0, "tweenType": 0, "positionx": 10, "positiony": 20, "opacity": 300, "colorr": 10},
      {"frameid": 30, "tweenType": 0, "positionx": 40, "positiony": 20, "opacity": 0},
      {"frameid": 60, "tweenType": 1, "scalex": 2, "scaley": 3}]},
    {"ActionTag": 3, "actionframelist": [{"frameid": 0, "positionx": 10, "positiony": 20}]},
    {"ActionTag": 99, "actionframelist": [{"frameid": 0, "rotation": 5}, {"frameid": 10, "rotation": 9}]}]}]}})";

class UIActionTest : public quillon::testing::FlatFrameTest {
protected:
    UIActionTest() : FlatFrameTest(64, 64, 10.0) {}

    void SetUp() override {
        // A fatal failure in the base set-up only returns from that function; the macro stops this
        // one too.
        ASSERT_NO_FATAL_FAILURE(FlatFrameTest::SetUp());
        scene = quillon::Scene::create();
        panel = quillon::ui::Layout::create();
        panel->setContentSize(quillon::Size(100, 50));
        // With the size of 100 x 50 this puts the anchor at (50, 25) in points, the offset the
        // move checks count on.
        panel->setAnchorPoint(quillon::Vec2(0.5f, 0.5f));
        panel->setActionTag(3);
        button = quillon::ui::Widget::create();
        button->setActionTag(7);
        panel->addChild(button);
        scene->addChild(panel);
        show(scene);
        doc.Parse(kUiAnimation);
        ASSERT_FALSE(doc.HasParseError());
    }

    // Takes the file's first action; the index follows the order of actionnodelist: 0 the button,
    // 1 the panel, 2 the node with tag 99. The file must have been loaded before.
    ActionNode* nodeOf(const char* file, int index) {
        const auto* list = ActionManagerEx::getInstance()->getActionList(file);
        EXPECT_NE(list, nullptr);
        return list->at(0)->getActionNodeList().at(index);
    }

    // Not released here: the panel hangs in the scene and the button in the panel.
    quillon::Scene* scene = nullptr;
    quillon::ui::Layout* panel = nullptr;
    quillon::ui::Widget* button = nullptr;
    rapidjson::Document doc;
};

}  // namespace

TEST_F(UIActionTest, AnimationsAreLoadedAndBoundByFileName) {
    auto* manager = ActionManagerEx::getInstance();
    // The folder is dropped from the key: the list is found under "intro.json".
    manager->initWithDictionary("ui/screens/intro.json", doc["animation"], panel);
    const auto* list = manager->getActionList("intro.json");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 1);
    ActionObject* intro = list->at(0);
    EXPECT_STREQ(intro->getName(), "Intro");
    EXPECT_FLOAT_EQ(intro->getUnitTime(), 0.1f);
    ASSERT_EQ(intro->getActionNodeList().size(), 3);

    ActionNode* onButton = intro->getActionNodeList().at(0);
    EXPECT_EQ(onButton->getTarget(), button);
    auto* move = dynamic_cast<ActionMoveFrame*>(onButton->getFrames(kKeyframeMove).at(0));
    ASSERT_NE(move, nullptr);
    // 10 + 50 = 60 and 20 + 25 = 45.
    EXPECT_EQ(move->getPosition(), quillon::Vec2(60, 45));  // plus the panel's anchor in points
    EXPECT_EQ(dynamic_cast<ActionTintFrame*>(onButton->getFrames(kKeyframeTint).at(0))->getColor().r, 10);
    EXPECT_EQ(onButton->getFirstFrameIndex(), 0);
    // Counts the scale frame at 60, although that track has a single frame.
    EXPECT_EQ(onButton->getLastFrameIndex(), 60);
    ASSERT_NE(onButton->getActionSpawn(), nullptr);
    // The move and fade tracks run from frame 0 to 30, and 30 * 0.1 = 3 seconds; the lone scale
    // frame at 60 makes no action, so the duration is not 6.
    EXPECT_NEAR(onButton->getActionSpawn()->getDuration(), 3.0f, 1e-5);

    ActionNode* onPanel = intro->getActionNodeList().at(1);
    EXPECT_EQ(onPanel->getTarget(), panel);
    // The target is the panel itself, and its frame stays as written, without the offset.
    EXPECT_EQ(dynamic_cast<ActionMoveFrame*>(onPanel->getFrames(kKeyframeMove).at(0))->getPosition(),
              quillon::Vec2(10, 20));
    EXPECT_EQ(onPanel->getActionSpawn(), nullptr);  // one frame a track: no action
    ActionNode* unbound = intro->getActionNodeList().at(2);
    EXPECT_EQ(unbound->getTarget(), nullptr);
    unbound->play();  // nothing to run on
    EXPECT_TRUE(unbound->isDone());

    // The binary twin reads the same frames without the anchor offset.
    quillwork::testing::BinaryJsonWriter writer;
    const auto bytes = writer.write(nlohmann::ordered_json::parse(kUiAnimation));
    BinaryJsonLoader loader;
    ASSERT_TRUE(loader.readBinary(bytes.data(), bytes.size()));
    // "animation" is the document's only member, so it is the root's first child.
    BinaryJsonNode* animation = loader.getRootNode()->getChildren(&loader);
    ASSERT_STREQ(animation->getName(&loader), "animation");
    manager->initWithBinary("intro.qwb", panel, &loader, animation);
    ActionNode* binaryButton = nodeOf("intro.qwb", 0);
    EXPECT_EQ(binaryButton->getTarget(), button);
    EXPECT_EQ(dynamic_cast<ActionMoveFrame*>(binaryButton->getFrames(kKeyframeMove).at(0))->getPosition(),
              quillon::Vec2(10, 20));
    // A colour part the frame leaves out is 255 in this form.
    const quillon::Color3B tint = dynamic_cast<ActionTintFrame*>(binaryButton->getFrames(kKeyframeTint).at(0))->getColor();
    EXPECT_EQ(tint.r, 10);
    EXPECT_EQ(tint.g, 255);
    EXPECT_EQ(binaryButton->getFrames(kKeyframeScale).size(), 1);
    EXPECT_NEAR(binaryButton->getActionSpawn()->getDuration(), 3.0f, 1e-5);

    // Loading the same file again replaces its list.
    manager->initWithDictionary("intro.json", doc["animation"], panel);
    EXPECT_NE(manager->getActionList("intro.json")->at(0), intro);
}

TEST_F(UIActionTest, APlayedNodeMovesAndFadesItsWidget) {
    ActionManagerEx::getInstance()->initWithDictionary("play.json", doc["animation"], panel);
    ActionNode* node = nodeOf("play.json", 0);
    // The shifted position of frame 0, so the move runs from 60 to 40 + 50 = 90.
    button->setPosition(60, 45);
    node->play();
    EXPECT_FALSE(node->isDone());
    for (int i = 0; i < 90; ++i) step();  // half of the 3-second move
    // 60 + 30 / 2 = 75. One step is about 0.17 points or 1.4 of opacity, so the tolerances allow
    // for a step more or less.
    EXPECT_NEAR(button->getPositionX(), 75, 1.0f);
    EXPECT_NEAR(button->getOpacity(), 127, 2);  // the first frame only marks where the fade starts
    // 190 steps in all, ten more than the 180 that the 3 seconds take.
    for (int i = 0; i < 100; ++i) step();
    EXPECT_TRUE(node->isDone());
    EXPECT_FLOAT_EQ(button->getPositionX(), 90);
    EXPECT_EQ(button->getOpacity(), 0);

    // Jumping to a time applies the eased value between the frames around it.
    EXPECT_TRUE(node->updateToTime(1.5f));
    // 1.5 s is frame 15 at 0.1 s a frame, half-way between frames 0 and 30; with no stepping
    // involved the tolerance can be tight.
    EXPECT_NEAR(button->getPositionX(), 75, 1e-3);
    EXPECT_TRUE(node->updateToTime(0.0f));
    EXPECT_NEAR(button->getPositionX(), 60, 1e-3);
}

TEST_F(UIActionTest, FramesMakeTheirEasedActions) {
    auto* rotation = new ActionRotationFrame();
    rotation->autorelease();
    rotation->setRotation(10);
    auto* source = new ActionRotationFrame();
    source->autorelease();
    source->setRotation(350);
    // Turns by the difference to the source frame, 10 - 350 = -340, where the shortest way would
    // be +20.
    auto* by = dynamic_cast<quillon::RotateBy*>(rotation->getAction(1.0f, source));
    ASSERT_NE(by, nullptr);
    button->setRotation(0);
    by->startWithTarget(button);
    by->update(1.0f);
    EXPECT_FLOAT_EQ(button->getRotation(), -340);  // no shortest-way correction

    auto* fade = new ActionFadeFrame();
    fade->autorelease();
    // -1 as an unsigned byte is 255, fully opaque.
    fade->setOpacity(-1);
    quillon::ActionInterval* toOpaque = fade->getAction(1.0f);
    button->setOpacity(0);
    toOpaque->startWithTarget(button);
    toOpaque->update(1.0f);
    EXPECT_EQ(button->getOpacity(), 255);

    auto* scale = new ActionScaleFrame();
    scale->autorelease();
    struct Case {
        int tweenType;
        bool wrapped;
    };
    for (Case c : {Case{0, false}, Case{31, false}, Case{-2, false}, Case{1, true}, Case{11, true}, Case{30, true},
                   Case{-1, true}}) {
        scale->setTweenType(c.tweenType);
        quillon::ActionInterval* inner = quillon::ScaleTo::create(1.0f, 2.0f);
        // Types 1, 11, 30 and -1 give a new action around the inner one; 0, 31 and -2 hand the
        // inner one back, so comparing the pointers is enough.
        quillon::ActionInterval* made = scale->makeEasedAction(inner);
        EXPECT_EQ(made != inner, c.wrapped) << c.tweenType;
        EXPECT_FLOAT_EQ(made->getDuration(), 1.0f) << c.tweenType;
    }
    // Quartic out, 1 - (t - 1)^4, at half time.
    scale->setTweenType(11);
    scale->setScaleX(2);
    scale->setScaleY(2);
    quillon::ActionInterval* quartic = scale->getAction(1.0f);
    button->setScale(1);
    quartic->startWithTarget(button);
    quartic->update(0.5f);
    // From 1 to 2 at 1 - 0.0625 = 0.9375 of the way gives 1.9375; a linear action would be at 1.5.
    EXPECT_NEAR(button->getScaleX(), 1 + (1 - 0.0625f), 1e-4);
    // A custom curve with fewer than four parameters uses 0 for the missing ones.
    scale->setTweenType(-1);
    scale->setTweenParameters({0.2f, 0.4f});
    // The second call replaces the first list and does not add to it, so one parameter is left and
    // three are missing.
    scale->setTweenParameters({0.3f});
    EXPECT_EQ(scale->getTweenParameters(), std::vector<float>{0.3f});
    quillon::ActionInterval* custom = scale->getAction(1.0f);
    custom->startWithTarget(button);
    custom->update(1.0f);
    EXPECT_TRUE(std::isfinite(button->getScaleX()));

    auto* plain = new ActionFrame();
    plain->autorelease();
    // The base frame has no property to animate and makes no action.
    EXPECT_EQ(plain->getAction(1.0f), nullptr);
}
