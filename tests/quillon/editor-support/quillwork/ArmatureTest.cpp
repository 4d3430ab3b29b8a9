#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "quillon/2d/QLScene.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/editor-support/quillwork/QLAnimationData.h"
#include "quillon/editor-support/quillwork/QLArmature.h"
#include "quillon/editor-support/quillwork/QLArmatureDataManager.h"
#include "quillon/editor-support/quillwork/QLArmatureDisplayData.h"
#include "quillon/editor-support/quillwork/QLDecorativeDisplay.h"
#include "quillon/editor-support/quillwork/QLDisplayFactory.h"
#include "quillon/editor-support/quillwork/QLColliderDetector.h"
#include "quillon/editor-support/quillwork/QLDisplayManager.h"
#include "quillon/editor-support/quillwork/QLFrameData.h"
#include "quillon/editor-support/quillwork/QLMovementBoneData.h"
#include "quillon/editor-support/quillwork/QLMovementData.h"
#include "quillon/editor-support/quillwork/QLSkin.h"
#include "quillon/editor-support/quillwork/QLTransformUtils.h"
#include "quillon/renderer/QLTexture2D.h"
#include "tests/quillon/base/LogTestSupport.h"
#include "tests/quillon/editor-support/quillwork/ArmatureTestSupport.h"

using namespace quillwork;

namespace {

struct WalkerEvent {
    std::string bone;
    std::string name;
    int origin;
    int current;
};

class WalkerTest : public quillwork::testing::ArmatureFrameTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ArmatureFrameTest::SetUp());
        load("walker.json");
        scene = quillon::Scene::create();
        walker = Armature::create("walker");
        ASSERT_NE(walker, nullptr);
        walker->setPosition(80, 20);
        scene->addChild(walker);
        show(scene);
        animation = walker->getAnimation();
        animation->setFrameEventCallFunc([this](Bone* bone, const std::string& name, int origin, int current) {
            frameEvents.push_back({bone->getName(), name, origin, current});
        });
        animation->setMovementEventCallFunc([this](Armature*, int kind, const std::string& id) {
            movementEvents.push_back(id + ":" + std::to_string(kind));
        });
    }

    int displayOf(const char* bone) const {
        return walker->getBone(bone)->getDisplayManager()->getCurrentDisplayIndex();
    }

    quillon::Scene* scene = nullptr;
    Armature* walker = nullptr;
    ArmatureAnimation* animation = nullptr;
    std::vector<WalkerEvent> frameEvents;
    std::vector<std::string> movementEvents;
};

}  // namespace

TEST_F(WalkerTest, BuildsTheBoneTreeWithFirstPoses) {
    EXPECT_EQ(walker->getName(), "walker");
    EXPECT_EQ(walker->getBoneDic().size(), 12u);
    EXPECT_EQ(walker->getTopBones().size(), 1);
    Bone* foot = walker->getBone("legL_lower");
    ASSERT_NE(foot, nullptr);
    EXPECT_EQ(foot->getParentBone(), walker->getBone("legL_upper"));
    EXPECT_EQ(foot->getParent(), walker);
    // The first movement's first key frame chose the stepping foot.
    EXPECT_EQ(displayOf("legL_lower"), 1);
    EXPECT_EQ(walker->getBone("dust")->getDisplayRenderNodeType(), DisplayType::Particle);
    auto* skin = dynamic_cast<Skin*>(walker->getBone("head")->getDisplayRenderNode());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->getDisplayName(), "head.png");
    EXPECT_EQ(skin->getAnchorPoint(), quillon::Vec2(0.5f, 0.0f));
}

TEST_F(WalkerTest, WalkingDeliversStepsLoopsAndChangesTheFoot) {
    animation->play("walk");
    EXPECT_EQ(animation->getCurrentMovementID(), "walk");
    std::vector<int> feet;
    for (int i = 0; i < 6 + 30 + 20; ++i) {
        step();
        feet.push_back(displayOf("legL_lower"));
    }
    ASSERT_GE(frameEvents.size(), 3u);
    EXPECT_EQ(frameEvents[0].bone, "legL_lower");
    EXPECT_EQ(frameEvents[0].name, "step");
    EXPECT_EQ(frameEvents[0].origin, 0);
    EXPECT_EQ(frameEvents[1].origin, 15);
    EXPECT_GE(frameEvents[1].current, 15);
    EXPECT_EQ(frameEvents[2].origin, 0);
    ASSERT_GE(movementEvents.size(), 2u);
    EXPECT_EQ(movementEvents[0], "walk:0");
    EXPECT_EQ(movementEvents[1], "walk:2");
    // Frame 0 shows the stepping foot, frame 15 the plain one.
    EXPECT_NE(std::find(feet.begin(), feet.end(), 0), feet.end());
    EXPECT_EQ(feet.back() == 0 || feet.back() == 1, true);
}

TEST_F(WalkerTest, ATargetWithoutAMemberFunctionGetsNoCallWhileTheListenersHearEverything) {
    animation->setFrameEventCallFunc(walker, nullptr);
    animation->setMovementEventCallFunc(walker, nullptr);
    animation->play("idle");
    for (int i = 0; i < 40; ++i) step();
    EXPECT_EQ(movementEvents, (std::vector<std::string>{"idle:0", "idle:1"}));
    ASSERT_EQ(frameEvents.size(), 1u);
    EXPECT_EQ(frameEvents[0].name, "rest");
}

TEST_F(WalkerTest, PlayOnceQueuesAndCrossFades) {
    animation->play("idle");
    for (int i = 0; i < 40; ++i) step();
    EXPECT_EQ(movementEvents, (std::vector<std::string>{"idle:0", "idle:1"}));
    EXPECT_TRUE(animation->isComplete());
    // "rest" fires on the first key frame of the body only.
    ASSERT_EQ(frameEvents.size(), 1u);
    EXPECT_EQ(frameEvents[0].name, "rest");

    movementEvents.clear();
    animation->playMovementList({"idle", "walk"}, -1, false);
    for (int i = 0; i < 10 + 20 + 4; ++i) step();
    EXPECT_EQ(animation->getCurrentMovementID(), "walk");
    ASSERT_GE(movementEvents.size(), 2u);
    EXPECT_EQ(movementEvents[1], "idle:1");
    // Cross-fading into walk: during its blend-in the foot pose lies between the two movements.
    const float skewAtBlend = walker->getBone("legL_upper")->getTweenData()->skewY;
    EXPECT_GT(std::fabs(skewAtBlend), 0.0f);
    EXPECT_LT(std::fabs(skewAtBlend), 0.45f + 1e-4f);
}

TEST_F(WalkerTest, MidStrideFrameShowsTheLegsApart) {
    animation->play("walk");
    animation->gotoAndPause(15);
    step();
    step();
    // The hip dips by 2 at frame 15: the upper legs hang from (74, 56) and (86, 56), turned by
    // -0.45 and 0.45 radians; their middles lie 10 points down the leg.
    const uint32_t leg = 0x8B4513FF, head = 0xF4C27AFF, black = 0x000000FF;
    EXPECT_TRUE(pixelIs(70, 47, leg, 8));
    EXPECT_TRUE(pixelIs(90, 47, leg, 8));
    EXPECT_TRUE(pixelIs(80, 47, black, 8));
    // The torso rises from the hip; the head sits on it.
    EXPECT_TRUE(pixelIs(78, 104, head, 8));
    animation->gotoAndPause(0);
    step();
    // At frame 0 the left leg swings forward, past the right.
    EXPECT_TRUE(pixelIs(78, 49, leg, 8));
    EXPECT_TRUE(pixelIs(70, 47, black, 8));
}

TEST_F(WalkerTest, TheTorsoColliderFollowsTheArmature) {
    animation->play("walk");
    animation->gotoAndPause(0);
    ColliderDetector* detector = walker->getBone("torso")->getColliderDetector();
    ASSERT_NE(detector, nullptr);
    ASSERT_EQ(detector->getColliderBodyList().size(), 1);
    const std::vector<quillon::Vec2> before = detector->getColliderBodyList().at(0)->getCalculatedVertexList();
    ASSERT_EQ(before.size(), 4u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& p : before) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The torso's 20 x 34 picture from its bone at (80, 64), turned by 0.05: the contour's
    // origin sits at the skin's anchor.
    EXPECT_NEAR(minX, 80 - 34 * std::sin(0.05f), 0.5f);
    EXPECT_NEAR(maxX, 80 + 20 * std::cos(0.05f), 0.5f);
    EXPECT_NEAR(minY, 64, 0.5f);
    EXPECT_NEAR(maxY, 64 + 34 * std::cos(0.05f) + 20 * std::sin(0.05f), 0.5f);
    // Moved, the armature's transform reaches the bodies with the next update after a visit.
    walker->setPosition(100, 30);
    step();
    step();
    const std::vector<quillon::Vec2>& after = detector->getColliderBodyList().at(0)->getCalculatedVertexList();
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(after[i].x - before[i].x, 20, 1e-3);
        EXPECT_NEAR(after[i].y - before[i].y, 10, 1e-3);
    }
}

TEST_F(WalkerTest, BadRequestsAreRefusedWithAReport) {
    animation->play("walk");
    reports.clear();
    animation->playWithIndex(5);
    animation->playMovementListByIndex({1, 9}, -1, false);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(animation->getCurrentMovementID(), "walk");
    {
        quillon::testing::LogLines log;
        animation->play("run");
        animation->gotoAndPlay(99);
        EXPECT_TRUE(log.has("_movementData can not be null"));
    }
    EXPECT_EQ(Armature::create("nobody"), nullptr);
    EXPECT_NE(std::find(reports.begin(), reports.end(), "AnimationData not exist! "), reports.end());

    // A movement of one frame: a jump to frame 0 gives progress 0, not NaN.
    loadText("one.json", R"({"armature_data":[{"name":"one","version":1.2,"bone_data":[{"name":"b"}]}],
        "animation_data":[{"name":"one","mov_data":[{"name":"m","dr":1,"mov_bone_data":[{"name":"b",
        "frame_data":[{"fi":0,"x":3},{"fi":1,"x":5}]}]}]}]})");
    Armature* one = Armature::create("one");
    ASSERT_NE(one, nullptr);
    one->getAnimation()->play("m");
    one->getAnimation()->gotoAndPause(0);
    EXPECT_EQ(one->getAnimation()->getCurrentPercent(), 0.0f);
    EXPECT_FLOAT_EQ(one->getBone("b")->getTweenData()->x, 3);
}

TEST_F(WalkerTest, AnEmptyArmatureAndOneOwnerForItsAnimation) {
    Armature* empty = Armature::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getName(), "new_armature");
    EXPECT_TRUE(empty->getBoneDic().empty());
    EXPECT_NE(ArmatureDataManager::getInstance()->getArmatureData("new_armature"), nullptr);
    EXPECT_NE(ArmatureDataManager::getInstance()->getAnimationData("new_armature"), nullptr);
    // The armature keeps one animation: the replaced one is deleted (the sanitizer run would see
    // a leak or a second delete otherwise).
    auto* fresh = new ArmatureAnimation();
    fresh->init(empty);
    empty->setAnimation(fresh);
    EXPECT_EQ(empty->getAnimation(), fresh);
    EXPECT_TRUE(empty->init("walker"));
    EXPECT_EQ(empty->getBoneDic().size(), 12u);
}

TEST_F(WalkerTest, DisplayManagersHoldExactlyTheirReferences) {
    drain();
    Bone* foot = walker->getBone("legL_lower");
    DisplayManager* displays = foot->getDisplayManager();
    quillon::Node* stepping = displays->getDecorativeDisplayByIndex(1)->getDisplay();
    quillon::Node* plain = displays->getDecorativeDisplayByIndex(0)->getDisplay();
    ASSERT_EQ(displays->getCurrentDisplayIndex(), 1);
    EXPECT_EQ(stepping->getReferenceCount(), 2u);  // its decorative display, and shown
    EXPECT_EQ(plain->getReferenceCount(), 1u);
    foot->changeDisplayWithIndex(0, true);
    EXPECT_EQ(stepping->getReferenceCount(), 1u);
    EXPECT_EQ(plain->getReferenceCount(), 2u);
    foot->changeDisplayWithIndex(-1, false);
    EXPECT_EQ(plain->getReferenceCount(), 1u);
    EXPECT_EQ(foot->getDisplayRenderNode(), nullptr);
    reports.clear();
    foot->changeDisplayWithIndex(2, false);
    EXPECT_EQ(reports, std::vector<std::string>{"the _index value is out of range"});
    foot->changeDisplayWithIndex(1, false);
    plain->retain();
    walker->removeBone(foot, true);
    drain();
    EXPECT_EQ(plain->getReferenceCount(), 1u);  // the bone and its displays are gone
    plain->release();
}

// The end of an engine run takes the sheets' frames and textures with it, so it also drops the
// armature data and the files counted as read: the next run reads them again and its armatures
// get their pictures (they came without any while the files still counted as read).
TEST_F(WalkerTest, ASecondEngineRunReadsTheFilesAgainAndItsArmaturesHaveTheirPictures) {
    auto headTexture = [](Armature* armature) -> quillon::Texture2D* {
        auto* skin = dynamic_cast<Skin*>(armature->getBone("head")->getDisplayRenderNode());
        return skin ? skin->getTexture() : nullptr;
    };
    ASSERT_NE(headTexture(walker), nullptr);
    walker = nullptr;
    director->end();
    static_cast<quillon::DisplayLinkDirector*>(director)->mainLoop();
    ASSERT_EQ(quillon::Director::getInstanceIfExists(), nullptr);
    EXPECT_TRUE(DataReaderHelper::getLoadedConfigFiles().empty());
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("walker"), nullptr);
    EXPECT_EQ(ArmatureDataManager::getInstance()->getFileRecords("walker.json"), nullptr);

    frame.reset();
    frame = std::make_unique<quillon::testing::GLFrame>(frameWidth, frameHeight);
    ASSERT_TRUE(frame->complete());
    director = quillon::Director::getInstance();
    quillon::testing::clockFrom(director, &now);
    frame->install(director);
    director->setProjection(quillon::Director::Projection::_2D);
    director->setClearColor(quillon::Color4F(0, 0, 0, 1));
    load("walker.json");
    auto* again = Armature::create("walker");
    ASSERT_NE(again, nullptr);
    quillon::Texture2D* texture = headTexture(again);
    ASSERT_NE(texture, nullptr) << "the head was built without its picture";
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_NE(quillon::SpriteFrameCache::getInstance()->getSpriteFrameByName("head.png"), nullptr);

    // And it draws: the figure's pixels are not all the clear colour.
    auto* scene2 = quillon::Scene::create();
    again->setPosition(80, 20);
    scene2->addChild(again);
    show(scene2);
    int lit = 0;
    for (int y = 0; y < frameHeight; y += 4)
        for (int x = 0; x < frameWidth; x += 4) lit += (frame->pixel(x, y) >> 8) != 0 ? 1 : 0;
    EXPECT_GT(lit, 10);
}

namespace {

// Armatures of the test's own, registered by name and dropped again at the end.
class ArmatureShapeTest : public quillwork::testing::ArmatureFrameTest {
protected:
    struct BoneEntry {
        BoneEntry(std::string n, std::string p, std::string shown = "")
            : name(std::move(n)), parent(std::move(p)), shownArmature(std::move(shown)) {}
        std::string name;
        std::string parent;
        std::string shownArmature;  // an armature display, when not empty
    };
    void TearDown() override {
        auto* manager = ArmatureDataManager::getInstance();
        for (const auto& name : defined) {
            manager->removeArmatureData(name);
            manager->removeAnimationData(name);
        }
        ArmatureFrameTest::TearDown();
    }
    // With `shown`, the armature's one movement starts each bone on its first display.
    ArmatureData* define(const std::string& name, const std::vector<BoneEntry>& bones, bool shown = false) {
        AnimationData* animation = AnimationData::create();
        animation->name = name;
        MovementData* movement = shown ? MovementData::create() : nullptr;
        if (movement != nullptr) {
            movement->name = "show";
            for (const BoneEntry& entry : bones) {
                if (entry.shownArmature.empty()) continue;
                MovementBoneData* track = MovementBoneData::create();
                track->name = entry.name;
                track->addFrameData(FrameData::create());
                movement->addMovementBoneData(track);
            }
            animation->addMovement(movement);
        }
        ArmatureData* armature = ArmatureData::create();
        armature->name = name;
        for (const BoneEntry& entry : bones) {
            BoneData* bone = BoneData::create();
            bone->name = entry.name;
            bone->parentName = entry.parent;
            if (!entry.shownArmature.empty()) {
                ArmatureDisplayData* display = ArmatureDisplayData::create();
                display->displayName = entry.shownArmature;
                bone->addDisplayData(display);
            }
            armature->addBoneData(bone);
        }
        auto* manager = ArmatureDataManager::getInstance();
        manager->addArmatureData(name, armature);
        manager->addAnimationData(name, animation);
        defined.push_back(name);
        return armature;
    }
    std::vector<std::string> defined;
};

}  // namespace

// Parents that come back round have no root: the bones on such a loop, and the bones below them,
// are refused with a line each; the rest of the armature is built.
TEST_F(ArmatureShapeTest, BonesParentingInALoopAreRefused) {
    const std::vector<std::vector<BoneEntry>> loops = {
        {{"a", "a"}},
        {{"a", "b"}, {"b", "a"}},
        {{"a", "b"}, {"b", "c"}, {"c", "a"}},
    };
    for (size_t i = 0; i < loops.size(); ++i) {
        std::vector<BoneEntry> bones = loops[i];
        bones.push_back({"below", "a"});
        bones.push_back({"root", ""});
        bones.push_back({"child", "root"});
        const std::string name = "loop" + std::to_string(i);
        define(name, bones);
        quillon::testing::LogLines log;
        Armature* armature = Armature::create(name);
        ASSERT_NE(armature, nullptr) << name;
        EXPECT_EQ(armature->getBoneDic().size(), 2u) << name;
        EXPECT_EQ(armature->getBone("child")->getParentBone(), armature->getBone("root")) << name;
        EXPECT_EQ(armature->getBone("a"), nullptr) << name;
        EXPECT_EQ(armature->getBone("below"), nullptr) << name;
        EXPECT_TRUE(log.has("is its own ancestor")) << log.text();
    }
    // Moving a bone below its own descendant is refused too; the tree stays as it was.
    define("tree", {{"root", ""}, {"mid", "root"}, {"tip", "mid"}});
    Armature* tree = Armature::create("tree");
    ASSERT_NE(tree, nullptr);
    quillon::testing::LogLines log;
    tree->changeBoneParent(tree->getBone("root"), "tip");
    tree->changeBoneParent(tree->getBone("mid"), "mid");
    EXPECT_TRUE(log.has("cannot become a child of tip")) << log.text();
    EXPECT_EQ(tree->getBone("root")->getParentBone(), nullptr);
    EXPECT_EQ(tree->getBone("mid")->getParentBone(), tree->getBone("root"));
    EXPECT_EQ(tree->getBone("tip")->getParentBone(), tree->getBone("mid"));
    tree->update(0);
}

// An armature shown inside itself, directly or through another, would be built without end: the
// display that closes the loop stays empty.
TEST_F(ArmatureShapeTest, AnArmatureShownInsideItselfIsRefused) {
    define("mirror", {{"b", "", "mirror"}});
    define("ping", {{"b", "", "pong"}});
    define("pong", {{"b", "", "ping"}});
    quillon::testing::LogLines log;
    Armature* mirror = Armature::create("mirror");
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->getBone("b")->getDisplayManager()->getDecorativeDisplayList().at(0)->getDisplay(), nullptr);
    Armature* ping = Armature::create("ping");
    ASSERT_NE(ping, nullptr);
    auto* pong = dynamic_cast<Armature*>(ping->getBone("b")->getDisplayManager()->getDecorativeDisplayList().at(0)->getDisplay());
    ASSERT_NE(pong, nullptr);
    EXPECT_EQ(pong->getName(), "pong");
    EXPECT_EQ(pong->getBone("b")->getDisplayManager()->getDecorativeDisplayList().at(0)->getDisplay(), nullptr);
    EXPECT_TRUE(log.has("the bone b shows the armature mirror inside itself")) << log.text();
    EXPECT_TRUE(log.has("Armature pong: the bone b shows the armature ping inside itself")) << log.text();
    ping->update(0.1f);
}

// Armatures whose bones each show the next multiply (four bones over 21 armatures would be 4^20
// armatures): one top-level build's armature displays make a bounded number of bones and
// armatures, each shown armature whole or not at all, said once. A few armatures shown a few
// times are built whole, and the next build has a budget of its own.
TEST_F(ArmatureShapeTest, ArmaturesShowingTheNextSeveralTimesStopAtTheBuildsBudget) {
    const int levels = 21;
    for (int i = 0; i < levels; ++i) {
        const std::string next = i + 1 < levels ? "fan" + std::to_string(i + 1) : "";
        define("fan" + std::to_string(i), {{"a", "", next}, {"b", "", next}, {"c", "", next}, {"d", "", next}});
    }
    define("hand", {{"grip", ""}, {"blade", "grip"}});
    define("hero", {{"left", "", "hand"}, {"right", "", "hand"}, {"body", ""}});
    // The armatures shown inside `top`, nested ones included, and their bones.
    auto shownNodes = [](Armature* top, int* armatures) {
        int nodes = 0;
        *armatures = 0;
        std::vector<Armature*> open{top};
        while (!open.empty()) {
            Armature* armature = open.back();
            open.pop_back();
            for (const auto& entry : armature->getBoneDic()) {
                for (DecorativeDisplay* deco : entry.second->getDisplayManager()->getDecorativeDisplayList()) {
                    auto* shown = dynamic_cast<Armature*>(deco->getDisplay());
                    if (shown == nullptr) continue;
                    EXPECT_EQ(shown->getBoneDic().size(), shown->getName() == "hand" ? 2u : 4u) << shown->getName();
                    ++*armatures;
                    nodes += 1 + static_cast<int>(shown->getBoneDic().size());
                    open.push_back(shown);
                }
            }
        }
        return nodes;
    };
    quillon::AutoreleasePool pool("fan");
    quillon::testing::LogLines log;
    Armature* hero = Armature::create("hero");
    Armature* fan = Armature::create("fan0");
    Armature* again = Armature::create("hero");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(fan, nullptr);
    ASSERT_NE(again, nullptr);
    int armatures = 0;
    EXPECT_EQ(shownNodes(hero, &armatures), 6);
    EXPECT_EQ(armatures, 2);
    EXPECT_LE(shownNodes(fan, &armatures), DisplayFactory::kMaxShownArmatureNodes);
    EXPECT_GT(armatures, DisplayFactory::kMaxShownArmatureNodes / 5 - 5);
    EXPECT_EQ(shownNodes(again, &armatures), 6);
    const std::string& text = log.text();
    const std::string refusal = "make more than 32768 bones and armatures";
    EXPECT_NE(text.find(refusal), std::string::npos) << text;
    EXPECT_EQ(text.find(refusal), text.rfind(refusal)) << "said once";
    EXPECT_TRUE(log.has("Armature fan0: the armatures its bones show make more")) << log.text();
    fan->update(0.1f);
}

// Armatures whose bones each show the next, shown from the start: the chain stops at the
// deepest nesting built, said once; a change of colour or opacity reaches each node below once
// (passing it on from each of the two cascades doubled the work per level: 21 levels did not
// finish), and what each armature shows is the product of the colours and tweens above it.
TEST_F(ArmatureShapeTest, ArmaturesShowingArmaturesPassColourAndOpacityOnOnce) {
    const int levels = 21;
    for (int i = 0; i < levels; ++i) {
        const std::string next = i + 1 < levels ? "shown" + std::to_string(i + 1) : "";
        define("shown" + std::to_string(i), {{"a", "", next}, {"b", "", next}, {"c", "", next}, {"d", "", next}},
               true);
    }
    // Counts the colour and opacity updates that reach it.
    struct Counter : quillon::Node {
        int updates = 0;
        void updateColor() override { ++updates; }
    };
    quillon::AutoreleasePool pool("shown");
    Armature* top = nullptr;
    std::string printed;
    {
        quillon::testing::LogLines log;
        top = Armature::create("shown0");
        printed = log.text();
    }
    ASSERT_NE(top, nullptr);
    // The chain down the first bone of each armature that shows one (the build's budget fills the
    // first bones' armatures whole), each armature with a counter among its children.
    std::vector<Armature*> chain{top};
    std::vector<Bone*> bones;
    for (;;) {
        Bone* showing = nullptr;
        for (quillon::Node* child : chain.back()->getChildren()) {
            auto* bone = dynamic_cast<Bone*>(child);
            if (bone != nullptr && bone->getChildArmature() != nullptr) {
                showing = bone;
                break;
            }
        }
        if (showing == nullptr) break;
        EXPECT_EQ(showing->getDisplayRenderNode(), showing->getChildArmature());
        bones.push_back(showing);
        chain.push_back(showing->getChildArmature());
    }
    ASSERT_EQ(static_cast<int>(chain.size()), DisplayFactory::kMaxArmatureNesting);
    bones.push_back(static_cast<Bone*>(chain.back()->getChildren().at(0)));
    EXPECT_NE(printed.find("Armature shown7: the bone "), std::string::npos) << printed;
    EXPECT_NE(printed.find("shows armatures nested deeper than 8; the display is left empty"), std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("nested deeper"), printed.rfind("nested deeper")) << "said once";
    std::vector<Counter*> counters;
    for (Armature* armature : chain) {
        auto* counter = new Counter();
        counter->autorelease();
        armature->addChild(counter);
        counters.push_back(counter);
    }
    // The second armature's bone tints what it shows.
    bones[1]->getTweenData()->r = 128;
    for (Counter* counter : counters) counter->updates = 0;
    top->setColor(quillon::Color3B(200, 100, 50));
    top->setOpacity(128);
    for (size_t i = 0; i < chain.size(); ++i) {
        // A shown armature takes colour and opacity together, a cascade each, on either change: as
        // many below the second level as at it, where each level doubled them.
        EXPECT_EQ(counters[i]->updates, i == 0 ? 2 : 4) << "level " << i;
        const quillon::Color3B expected = i < 2 ? quillon::Color3B(200, 100, 50) : quillon::Color3B(100, 100, 50);
        EXPECT_EQ(bones[i]->getDisplayedColor(), expected) << "level " << i;
        EXPECT_EQ(bones[i]->getDisplayedOpacity(), 128) << "level " << i;
    }
    top->update(0.1f);
}

// A very long chain of bones is built, moved and let go without recursing once per bone; each
// bone takes its parent's place first, so the tip ends as far out as the chain is long.
TEST_F(ArmatureShapeTest, AHundredThousandBoneChainNeedsNoDeepStack) {
    const int count = 100000;
    std::vector<BoneEntry> bones;
    bones.reserve(count);
    for (int i = 0; i < count; ++i) bones.push_back({"b" + std::to_string(i), i ? "b" + std::to_string(i - 1) : ""});
    ArmatureData* data = define("chain", bones);
    data->dataVersion = 0.3f;
    for (const auto& entry : data->boneDataDic) entry.second->x = 1;
    {
        quillon::AutoreleasePool pool("chain");
        Armature* chain = Armature::create("chain");
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(chain->getBoneDic().size(), static_cast<size_t>(count));
        chain->getBone("b0")->setTransformDirty(true);
        chain->update(0);
        EXPECT_FLOAT_EQ(chain->getBone("b" + std::to_string(count - 1))->getWorldInfo()->x, count);
        chain->removeBone(chain->getBone("b1"), true);
        EXPECT_EQ(chain->getBone("b2")->getParentBone(), nullptr);
    }
}

// A custom curve reads eight values; a key frame that gives fewer has them completed from the
// straight line's points, as the timeline frames do, rather than read past its list.
TEST_F(ArmatureShapeTest, ACustomCurveWithFewValuesReadsOnlyThem) {
    loadText("ease.json", R"({"armature_data":[{"name":"ease","version":1.2,"bone_data":[{"name":"b"}]}],
        "animation_data":[{"name":"ease","mov_data":[{"name":"m","dr":10,"mov_bone_data":[{"name":"b",
        "frame_data":[{"fi":0,"x":0,"twE":-1,"twEP":[0,0.5]},{"fi":10,"x":100}]}]}]}]})");
    Armature* ease = Armature::create("ease");
    ASSERT_NE(ease, nullptr);
    ease->getAnimation()->play("m");
    ease->getAnimation()->gotoAndPause(5);
    // At t = 0.5 the curve of 0.5, 1/3, 2/3, 1 gives 0.0625 + 0.125 + 0.25 + 0.125.
    EXPECT_FLOAT_EQ(ease->getBone("b")->getTweenData()->x, 56.25f);
}

TEST(TransformUtilsTest, ABoneUnderAParentScaledToNothingKeepsFiniteValues) {
    // An animation may scale a bone to zero; its children's relative transforms must stay numbers.
    BaseData parent;
    parent.x = 10;
    parent.scaleX = 0;
    BaseData node;
    node.x = 4;
    node.y = 6;
    node.scaleX = 2;
    TransformUtils::relativeToParent(node, parent);
    for (float v : {node.x, node.y, node.skewX, node.skewY, node.scaleX, node.scaleY}) {
        EXPECT_TRUE(std::isfinite(v)) << v;
    }
}
