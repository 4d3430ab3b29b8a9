// Bones, skins, curves and the animation action, without GL: blend states, palettes, sampling,
// the cache and the cross-fade; then a skinned model walking on the GL frame.
#include <gtest/gtest.h>

#include <cmath>

#include "quillon/3d/QLAnimate3D.h"
#include "quillon/3d/QLAnimation3D.h"
#include "quillon/3d/QLAttachNode.h"
#include "quillon/3d/QLMeshSkin.h"
#include "quillon/3d/QLSkeleton3D.h"
#include "quillon/3d/QLSprite3D.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "tests/quillon/3d/ModelFrameFixture.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

class BoneTest : public SceneTest {};

// Builds one node of a rest pose. `at` is relative to the parent, so nested calls add up along the
// chain. The node comes from new and isn't freed here; the result goes into a parent's children or
// a NodeDatas skeleton list.
NodeData* bone(const std::string& id, const Vec3& at, std::vector<NodeData*> children = {}) {
    auto* node = new NodeData();
    node->id = id;
    Mat4::createTranslation(at, &node->transform);
    node->children = std::move(children);
    return node;
}

TEST_F(BoneTest, SkeletonListsDescendantsFirstAndChainsRestPoses) {
    NodeDatas nodes;
    nodes.skeleton.push_back(bone("root", Vec3(1, 0, 0), {bone("arm", Vec3(0, 2, 0), {bone("hand", Vec3(0, 0, 3))})}));
    nodes.skeleton.push_back(nullptr);  // a node that failed to read is skipped
    Skeleton3D* skeleton = Skeleton3D::create(nodes.skeleton);
    ASSERT_EQ(skeleton->getBoneCount(), 3);
    // Children come before their parents in the index order, so index 0 is the deepest bone, not
    // the root. Code that walks by index can't expect a parent to come first.
    EXPECT_EQ(skeleton->getBoneByIndex(0)->getName(), "hand");
    EXPECT_EQ(skeleton->getRootCount(), 1);
    // World matrices are read after this update, which chains the local offsets: (1,0,0) + (0,2,0)
    // + (0,0,3) puts the hand at (1,2,3), held in m[12] to m[14].
    skeleton->updateBoneMatrices();
    const Mat4& hand = skeleton->getBoneByName("hand")->getWorldMatrix();
    EXPECT_FLOAT_EQ(hand.m[12], 1);
    EXPECT_FLOAT_EQ(hand.m[13], 2);
    EXPECT_FLOAT_EQ(hand.m[14], 3);
    EXPECT_EQ(skeleton->getBoneByName("nobody"), nullptr);
}

TEST_F(BoneTest, BlendStatesMixByWeightAndOneStateIsTakenAsItIs) {
    Bone3D* b = Bone3D::create("b");
    const float t1[3] = {2, 0, 0}, t2[3] = {4, 0, 0}, s1[3] = {1, 1, 1}, s2[3] = {3, 3, 3};
    int tagA = 0, tagB = 0;
    // The address of a tag tells blend sources apart; its value plays no part. Two sources of
    // weight 1 are divided by their sum: x is (2 + 4) / 2 = 3 and scale is (1 + 3) / 2 = 2.
    b->setBlendState(t1, nullptr, s1, &tagA, 1.0f);
    b->setBlendState(t2, nullptr, s2, &tagB, 1.0f);
    // Null channels leave what the tag stored before. Had they reset it to a zero translation, x
    // would come out as (2 + 0) / 2 = 1 instead of 3.
    b->setBlendState(nullptr, nullptr, nullptr, &tagB, 1.0f);  // same tag: overwrites, never adds
    ASSERT_EQ(b->getBlendStates().size(), 2u);
    b->updateLocalMatrix();
    EXPECT_FLOAT_EQ(b->getLocalMatrix().m[12], 3);
    EXPECT_FLOAT_EQ(b->getLocalMatrix().m[0], 2);
    // The update uses the states up, so a pose that should be blended again has to be set again
    // before the next update.
    EXPECT_TRUE(b->getBlendStates().empty());

    // Weights adding up to 0: zero scale and translation.
    b->setBlendState(t1, nullptr, nullptr, &tagA, 0.0f);
    b->updateLocalMatrix();
    // Indices 0, 5 and 10 are the scale diagonal and 12 is the x translation. It is 0 although t1
    // asks for 2, while m[15] stays 1.
    for (int i : {0, 5, 10, 12}) EXPECT_FLOAT_EQ(b->getLocalMatrix().m[i], 0);
    EXPECT_FLOAT_EQ(b->getLocalMatrix().m[15], 1);
}

// The same rotation given as q and -q: the blend must still turn by it, not cancel to nothing.
TEST_F(BoneTest, OppositeHemisphereRotationsBlendTheShortWay) {
    Bone3D* b = Bone3D::create("b");
    const Quaternion q(Vec3(0, 0, 1), 1.0f);
    const float rotA[4] = {q.x, q.y, q.z, q.w};
    const float rotB[4] = {-q.x, -q.y, -q.z, -q.w};
    int tagA = 0, tagB = 0;
    // A plain weighted sum would be 0.4q - 0.6q = -0.2q, which has length 0.2 and isn't a unit
    // rotation. Since q and -q turn the same way, the result must equal the matrix of q whatever
    // the weights are.
    b->setBlendState(nullptr, rotA, nullptr, &tagA, 0.4f);
    b->setBlendState(nullptr, rotB, nullptr, &tagB, 0.6f);
    b->updateLocalMatrix();
    Mat4 expected;
    Mat4::createRotation(q, &expected);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(b->getLocalMatrix().m[i], expected.m[i], 1e-5f) << i;
}

TEST_F(BoneTest, SkinPaletteHoldsThreeRowsPerBoneAndRefusesUnknownBones) {
    NodeDatas nodes;
    nodes.skeleton.push_back(bone("a", Vec3(5, 6, 7), {bone("b", Vec3(1, 0, 0))}));
    Skeleton3D* skeleton = Skeleton3D::create(nodes.skeleton);
    skeleton->updateBoneMatrices();
    Mat4 invB;
    Mat4::createTranslation(Vec3(-6, -6, -7), &invB);  // b's bind pose: at rest, the identity
    // Names and inverse bind matrices pair up by index. Bone a gets the identity, so its palette
    // entry is its own world translation. Bone b rests at (5,6,7) + (1,0,0) = (6,6,7), which invB
    // undoes.
    MeshSkin* skin = MeshSkin::create(skeleton, {"a", "b"}, {Mat4(), invB});
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->getMatrixPaletteSize(), 6);
    const Vec4* rows = skin->updateMatrixPalette();
    // Each bone takes three consecutive rows with its translation in w: rows 0 to 2 belong to a,
    // rows 3 to 5 to b. Two bones therefore make the size of 6 checked above.
    EXPECT_FLOAT_EQ(rows[0].w, 5);
    EXPECT_FLOAT_EQ(rows[1].w, 6);
    EXPECT_FLOAT_EQ(rows[2].w, 7);
    EXPECT_FLOAT_EQ(rows[3].x, 1);
    EXPECT_FLOAT_EQ(rows[3].w, 0);
    EXPECT_FLOAT_EQ(rows[5].z, 1);
    EXPECT_EQ(skin->getRootBone()->getName(), "a");
    EXPECT_TRUE(skin->getInvBindPose(Bone3D::create("other")) == Mat4::IDENTITY);

    ::testing::internal::CaptureStdout();
    // Two separate refusals: a name the skeleton lacks, then one name given with two matrices.
    // Both return null, and only the first one's message is checked.
    EXPECT_EQ(MeshSkin::create(skeleton, {"a", "ghost"}, {Mat4(), Mat4()}), nullptr);
    EXPECT_EQ(MeshSkin::create(skeleton, {"a"}, {Mat4(), Mat4()}), nullptr);
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("bone 'ghost' is not in the skeleton"), std::string::npos);
}

TEST_F(BoneTest, CurvesSampleLinearNearestAndSlerp) {
    const float times[3] = {0, 0.5f, 1};
    const float values[9] = {0, 0, 0, 10, 10, 10, 20, 20, 20};
    auto* curve = AnimationCurve<3>::create(times, values, 3);
    struct Case {
        float time;
        CurveEvaluateType type;
        float expected;
    };
    // 0.25 lies half way between the keys at 0 and 0.5, so linear gives 5, while nearest settles
    // the tie on the earlier key. 0.3 is closer to 0.5 and gives 10. Times before the first or
    // after the last key take that end's value, 0 or 20.
    const Case cases[] = {{0.25f, CurveEvaluateType::LINEAR, 5},  {0.25f, CurveEvaluateType::NEAREST, 0},
                          {0.3f, CurveEvaluateType::NEAREST, 10}, {0.5f, CurveEvaluateType::LINEAR, 10},
                          {-1, CurveEvaluateType::LINEAR, 0},     {2, CurveEvaluateType::NEAREST, 20}};
    for (const Case& c : cases) {
        // Starts at -1, a value no case expects, so an evaluate that writes nothing fails the
        // check.
        float out[3] = {-1, -1, -1};
        curve->evaluate(c.time, out, c.type);
        EXPECT_FLOAT_EQ(out[0], c.expected) << c.time;
    }
    const Quaternion a(Vec3(0, 1, 0), 0), b(Vec3(0, 1, 0), 1.0f);
    const float qtimes[2] = {0, 1};
    const float qvalues[8] = {a.x, a.y, a.z, a.w, b.x, b.y, b.z, b.w};
    auto* rotation = AnimationCurve<4>::create(qtimes, qvalues, 2);
    float q[4] = {0, 0, 0, 0};
    rotation->evaluate(0.5f, q, CurveEvaluateType::QUATERNION_SLERP);
    Quaternion expected;
    Quaternion::slerp(a, b, 0.5f, &expected);
    // Both ends turn about the y axis, so x and z stay 0 and comparing y and w is enough.
    EXPECT_NEAR(q[1], expected.y, 1e-6f);
    EXPECT_NEAR(q[3], expected.w, 1e-6f);
}

class AnimationTest : public SceneTest {
protected:
    std::string walkFile() { return folder.write("walk.q3t", jsonBundle(walkerModel())); }
    TempFolder folder;
};

TEST_F(AnimationTest, CacheSharesAnAnimationPerFileAndName) {
    const std::string path = walkFile();
    Animation3D* walk = Animation3D::create(path, "walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_FLOAT_EQ(walk->getDuration(), 1.0f);
    EXPECT_EQ(Animation3D::create(path, "walk"), walk);
    ASSERT_NE(walk->getBoneCurveByName("left"), nullptr);
    EXPECT_NE(walk->getBoneCurveByName("left")->rotation, nullptr);
    // A bone without keys in the animation has no curve, so callers must expect null here.
    EXPECT_EQ(walk->getBoneCurveByName("hips"), nullptr);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Animation3D::create(path, "run"), nullptr);
    ::testing::internal::GetCapturedStdout();
}

// A plain node target: curves drive named descendants through their additional transform, and
// a second action cross-fades with the first over 0.1 s.
TEST_F(AnimationTest, NamedNodesFollowCurvesAndASecondActionCrossFades) {
    TestModel model;
    // Only the last field of each key is set: puck's x runs from 0 to 10 over the one second.
    TestModel::Animation slide{"slide", 1.0f, {{"puck", {{0, std::nullopt, std::nullopt, Vec3(0, 0, 0)},
                                                         {1, std::nullopt, std::nullopt, Vec3(10, 0, 0)}}}}};
    model.animations.push_back(slide);
    const std::string path = folder.write("slide.q3b", binaryBundle(model));
    Animation3D* animation = Animation3D::create(path, "slide");
    ASSERT_NE(animation, nullptr);

    Node* root = Node::create();
    Node* puck = Node::create();
    puck->setName("puck");
    root->addChild(puck);
    Animate3D* first = Animate3D::create(animation);
    EXPECT_EQ(first->getQuality(), Animate3D::Quality::LOW);
    first->setQuality(Animate3D::Quality::HIGH);
    // The action is started and stepped by hand, with no scheduler, so the test decides each time
    // step. Only puck has a curve, hence one bound node; root isn't counted.
    first->startWithTarget(root);
    EXPECT_EQ(first->getBoundNodeCount(), 1u);
    EXPECT_EQ(Animate3D::getRunning(root), first);
    first->step(0);
    // Half of the one-second slide, so x is 10 * 0.5 = 5.
    first->step(0.5f);
    EXPECT_NEAR(puck->getNodeToParentTransform().m[12], 5.0f, 1e-4f);

    Animate3D* second = Animate3D::create(animation);
    // Both actions are read until the end of the test, also after they have faded out or stopped,
    // so the test holds its own reference to each and releases them last.
    second->retain();
    first->retain();
    // Starting on a target that already has a running action begins the fade: the newcomer enters
    // with weight 0 and the first one is turned to fading out.
    second->startWithTarget(root);
    EXPECT_EQ(second->getState(), Animate3D::State::FADE_IN);
    EXPECT_EQ(first->getState(), Animate3D::State::FADE_OUT);
    EXPECT_FLOAT_EQ(second->getWeight(), 0);
    EXPECT_EQ(Animate3D::getFadingIn(root), second);
    // At 0.05 s a step the 0.1 s fade needs only a few rounds. The bound of 10 makes a fade that
    // never ends fail the check below instead of hanging the test.
    for (int i = 0; i < 10 && second->getState() != Animate3D::State::RUNNING; ++i) {
        second->step(0.05f);
        first->step(0.05f);
    }
    EXPECT_EQ(second->getState(), Animate3D::State::RUNNING);
    EXPECT_EQ(Animate3D::getRunning(root), second);
    EXPECT_EQ(Animate3D::getFadingIn(root), nullptr);
    EXPECT_LE(first->getWeight(), 0.0f);
    EXPECT_EQ(Animate3D::getFadingOut(root), nullptr);
    second->stop();
    EXPECT_EQ(Animate3D::getRunning(root), nullptr);
    first->release();
    second->release();
}

class WalkerTest : public ModelFrameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WalkerTest, SkinnedModelWalksAndAnAttachedNodeFollowsItsBone) {
    writeImage("walker.png", 0xF0C060FF);
    const TestModel model = walkerModel();
    const std::string path =
        folder.write(GetParam() ? "walker.q3b" : "walker.q3t", GetParam() ? binaryBundle(model) : jsonBundle(model));
    Sprite3D* walker = Sprite3D::create(path);
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(walker->getSkeleton(), nullptr);
    EXPECT_EQ(walker->getSkeleton()->getBoneCount(), 3);
    ASSERT_EQ(walker->getMeshCount(), 1);
    EXPECT_NE(walker->getMesh()->getSkin(), nullptr);
    walker->setPosition3D(Vec3(0, 0.3f, 0));
    show(walker);

    AttachNode* foot = walker->attachNodeForBone("left");
    ASSERT_NE(foot, nullptr);
    EXPECT_EQ(walker->attachNodeForBone("left"), foot);
    EXPECT_EQ(walker->attachNodeForBone("tail"), nullptr);
    Node* marker = Node::create();
    // The offset is in the bone's space. The marker hangs under the attachment node, so its world
    // position shows whether that node moves with the bone.
    marker->setPosition3D(Vec3(0, -0.6f, 0));  // the left foot
    foot->addChild(marker);

    Animation3D* walk = Animation3D::create(path, "walk");
    ASSERT_NE(walk, nullptr);
    Animate3D* action = Animate3D::create(walk);
    action->setQuality(Animate3D::Quality::HIGH);
    walker->runAction(action);
    step();
    writeFrame(folder.file("walker-0.png"));
    // Pixels of the first animated frame, kept to prove that the later pose is drawn differently
    // and not just computed.
    const std::vector<uint8_t> before = frame->pixels();
    for (int i = 0; i < 15; ++i) step();  // a quarter: the left leg swung back
    writeFrame(folder.file("walker-1.png"));
    // Setting QL3D_FRAMES to a folder also puts the picture there; it changes no check.
    if (getenv("QL3D_FRAMES")) writeFrame(std::string(getenv("QL3D_FRAMES")) + "/walker.png");
    EXPECT_NE(before, frame->pixels());

    const Mat4 world = marker->getNodeToWorldTransform();
    EXPECT_LT(world.m[14], -0.2f);  // the foot swung back (towards -z)
    EXPECT_LT(world.m[13], -0.1f);

    // Rebuilding the model leaves the kept attachment node and the action on live bones.
    foot->retain();
    ASSERT_TRUE(walker->initWithFile(path));
    EXPECT_EQ(foot->getBone(), nullptr);
    // With its bone gone, the node must still answer a transform request. The result isn't
    // checked, only that the call returns; the next step then runs the action against the rebuilt
    // model.
    foot->getNodeToWorldTransform();
    step();
    foot->release();
}

// Runs the walk once per bundle form, true for binary and false for JSON, so both readers must
// yield the same behaviour.
INSTANTIATE_TEST_SUITE_P(BothForms, WalkerTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Binary" : "Json"; });

}  // namespace
