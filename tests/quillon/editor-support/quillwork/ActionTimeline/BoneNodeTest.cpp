// Bones and skeletons: children sorted into bones and skins, the skeleton's registry of bone
// names kept true through adding, removing and renaming, the order in which a skeleton visits
// skins, and the racks as pixels.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "quillon/2d/QLScene.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLBoneNode.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLSkeletonNode.h"
#include "quillon/renderer/QLRenderer.h"
#include "tests/quillon/2d/FrameSceneFixture.h"
#include "tests/quillon/editor-support/quillwork/SceneTestSupport.h"

namespace quillwork::testing {
namespace {

using timeline::BoneNode;
using timeline::SkeletonNode;

class BoneNodeTest : public quillon::testing::FlatFrameTest {
protected:
    BoneNodeTest() : FlatFrameTest(120, 120, 10.0) {}
    static BoneNode* bone(const std::string& name, int z = 0) {
        BoneNode* b = BoneNode::create();
        b->setName(name);
        b->setLocalZOrder(z);
        return b;
    }
    static std::vector<std::string> names(const quillon::Vector<BoneNode*>& bones) {
        std::vector<std::string> out;
        for (BoneNode* b : bones) out.push_back(b->getName());
        return out;
    }
};

TEST_F(BoneNodeTest, childrenAreSortedIntoBonesAndSkinsAndSubtreesJoinTheRegistry) {
    BoneNode* a = bone("A");
    a->addChild(bone("A1"));
    a->addChild(bone("A2"));
    BoneNode* b = bone("B");
    b->addChild(bone("B1"));
    quillon::Sprite* skin = quillon::Sprite::create();
    a->addChild(skin);
    EXPECT_EQ(a->getChildBoneList().size(), 2);
    EXPECT_EQ(a->getSkins().size(), 1);

    SkeletonNode* skeleton = SkeletonNode::create();
    skeleton->setName("rig");
    skeleton->addChild(a);
    skeleton->addChild(b);
    EXPECT_EQ(names(skeleton->collectSubBones()), (std::vector<std::string>{"B", "B1", "A", "A2", "A1"}));
    for (const char* name : {"A", "A1", "A2", "B", "B1"}) EXPECT_NE(skeleton->getBoneNode(name), nullptr) << name;
    EXPECT_EQ(a->getRootSkeletonNode(), skeleton);
    EXPECT_EQ(skeleton->getRootSkeletonNode(), skeleton);

    LogCapture log;
    BoneNode* twin = bone("A1");
    b->addChild(twin);
    EXPECT_NE(log.text().find("already has a bone named A1 in skeleton rig"), std::string::npos);
    EXPECT_EQ(skeleton->getBoneNode("A1"), a->getChildBoneList().at(0));

    // Removing the twin leaves the first A1's entry: only a bone's own entry goes.
    b->removeChild(twin);
    EXPECT_EQ(skeleton->getBoneNode("A1"), a->getChildBoneList().at(0));
    EXPECT_EQ(twin->getRootSkeletonNode(), nullptr);

    skeleton->removeChild(a);
    EXPECT_EQ(skeleton->getBoneNode("A"), nullptr);
    EXPECT_EQ(skeleton->getBoneNode("A2"), nullptr);
    EXPECT_EQ(a->getRootSkeletonNode(), nullptr);
    EXPECT_NE(skeleton->getBoneNode("B1"), nullptr);
}

TEST_F(BoneNodeTest, renamingAndRemovingAllKeepTheRegistryTrue) {
    SkeletonNode* skeleton = SkeletonNode::create();
    BoneNode* arm = bone("arm");
    BoneNode* leg = bone("leg");
    skeleton->addChild(arm);
    skeleton->addChild(leg);
    arm->setName("upperArm");
    EXPECT_EQ(skeleton->getBoneNode("upperArm"), arm);
    EXPECT_EQ(skeleton->getBoneNode("arm"), nullptr);
    // A name that is taken stays its bone's.
    arm->setName("leg");
    EXPECT_EQ(skeleton->getBoneNode("leg"), leg);
    EXPECT_EQ(skeleton->getBoneNode("upperArm"), arm);

    arm->addChild(quillon::Sprite::create());
    arm->addChild(bone("hand"));
    arm->removeAllChildren();
    EXPECT_TRUE(arm->getSkins().empty());
    EXPECT_TRUE(arm->getChildBoneList().empty());
    EXPECT_EQ(skeleton->getBoneNode("hand"), nullptr);
    skeleton->removeAllChildren();
    EXPECT_TRUE(skeleton->getAllSubBonesMap().empty());
    EXPECT_TRUE(skeleton->getOrderedBones().empty());
}

TEST_F(BoneNodeTest, skinsShowAndHideAndTakeTheBonesBlending) {
    BoneNode* b = bone("b");
    quillon::Sprite* first = quillon::Sprite::create();
    quillon::Sprite* second = quillon::Sprite::create();
    second->setName("alt");
    b->addSkin(first, true);
    b->addSkin(second, true, true);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    b->displaySkin(first, false);
    EXPECT_EQ(b->getVisibleSkins().size(), 2);
    b->displaySkin("alt", true);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->getBlendFunc().src, 770u);
    b->setBlendFunc(quillon::BlendFunc{1, 771});
    EXPECT_EQ(second->getBlendFunc().src, 1u);

    // A missing skin is reported and changes nothing, not even the others' visibility.
    b->addSkin(nullptr, true, true);
    EXPECT_EQ(reports, std::vector<std::string>{"Argument must be non-nil"});
    EXPECT_EQ(b->getSkins().size(), 2);
    EXPECT_TRUE(second->isVisible());
}

TEST_F(BoneNodeTest, skeletonRackAndOrderAcrossTheTree) {
    SkeletonNode* skeleton = SkeletonNode::create();
    EXPECT_EQ(skeleton->getDebugDrawLength(), 20);
    const quillon::Vec2* v = skeleton->getSkeletonRackVertices();
    EXPECT_EQ(v[0], quillon::Vec2(0, -10));
    EXPECT_EQ(v[1], quillon::Vec2(2.5f, 0));
    EXPECT_EQ(v[5], quillon::Vec2(-10, 0));
    EXPECT_EQ(v[7], quillon::Vec2(0, 2.5f));
    // The rack has its colour from the start, not transparent black.
    EXPECT_EQ(skeleton->getSkeletonRackColors()[0].a, 1.0f);

    BoneNode* a = bone("A", 1);
    BoneNode* b = bone("B", 0);
    BoneNode* holder = bone("holder");
    skeleton->addChild(a);
    skeleton->addChild(holder);
    holder->addChild(b);
    EXPECT_EQ(names(skeleton->getOrderedBones()), (std::vector<std::string>{"holder", "B", "A"}));
    holder->setVisible(false);
    EXPECT_EQ(names(skeleton->getOrderedBones()), (std::vector<std::string>{"A"}));
    holder->setVisible(true);
    EXPECT_EQ(skeleton->getOrderedBones().size(), 3);
}

// A rack's length and width read from a binary scene may be anything: what no int holds is cut
// to the int's range, NaN to 0, instead of an undefined conversion.
TEST_F(BoneNodeTest, rackSizesPastAnIntAreCut) {
    BoneNode* b = bone("b");
    const struct {
        float given, kept;
    } cases[] = {{std::nanf(""), 0}, {3e9f, static_cast<float>(INT_MAX)}, {-INFINITY, static_cast<float>(INT_MIN)},
                 {12.7f, 12}};
    for (const auto& c : cases) {
        b->setDebugDrawLength(c.given);
        b->setDebugDrawWidth(c.given);
        EXPECT_EQ(b->getDebugDrawLength(), c.kept) << c.given;
        EXPECT_EQ(b->getDebugDrawWidth(), c.kept) << c.given;
    }
}

TEST_F(BoneNodeTest, racksAreDrawnInTheirColour) {
    quillon::Scene* scene = quillon::Scene::create();
    SkeletonNode* skeleton = SkeletonNode::create();
    skeleton->setPosition(quillon::Vec2(30, 60));
    skeleton->setDebugDrawEnabled(true);
    skeleton->setDebugDrawLength(40);
    skeleton->setDebugDrawWidth(40);
    skeleton->setDebugDrawColor(quillon::Color4F(0, 1, 0, 1));
    BoneNode* arm = bone("arm");
    arm->setPosition(quillon::Vec2(20, 0));
    arm->setDebugDrawLength(50);
    arm->setDebugDrawColor(quillon::Color4F(1, 0, 0, 1));
    skeleton->addChild(arm);
    // A bone outside any skeleton draws its own rack when shown.
    BoneNode* loose = bone("loose");
    loose->setPosition(quillon::Vec2(60, 100));
    loose->setDebugDrawEnabled(true);
    loose->setDebugDrawColor(quillon::Color4F(0, 0, 1, 1));
    scene->addChild(skeleton);
    scene->addChild(loose);
    show(scene);
    EXPECT_TRUE(pixelIs(30, 60, 0x00FF00FF));  // the skeleton's star at its origin
    EXPECT_TRUE(pixelIs(80, 60, 0xFF0000FF));  // the arm's kite, 30 points along
    EXPECT_TRUE(pixelIs(90, 100, 0x0000FFFF));
    EXPECT_TRUE(pixelIs(30, 20, 0x000000FF));
}

}  // namespace
}  // namespace quillwork::testing
