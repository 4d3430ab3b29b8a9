/*
 * Drives scene-graph nodes by hand and checks child order and lookup, transforms, colour cascade,
 * components, running state, lights and node allocation. There is no frame loop: a test calls
 * visit with a null renderer, enters and exits nodes itself, and ticks the director's scheduler
 * with a chosen time step. TraceNode writes draws and updates into a vector owned by the test, so
 * order can be compared as a list of strings. Engine assertions arrive as AssertionRaised, while a
 * node destroyed in the running state shows up in the fixture's reports. Nodes made with create
 * are autoreleased, so tests that detach one or control its end retain it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "quillon/2d/QLActionInterval.h"
#include "quillon/2d/QLComponent.h"
#include "quillon/2d/QLLight.h"
#include "quillon/2d/QLScene.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLNodeHeap.h"
#include "quillon/base/QLScheduler.h"
#include "tests/quillon/base/LogTestSupport.h"

using namespace quillon;
using quillon::testing::AssertionRaised;
using quillon::testing::LogLines;
using quillon::testing::SceneTest;

namespace {
// A node that records its draw calls and updates into a shared trace.
class TraceNode : public Node {
public:
    // The node borrows the trace, so the vector must outlive its last draw or update. The first
    // reference goes to the autorelease pool; a caller that needs the node longer has to retain
    // it.
    static TraceNode* create(const std::string& name, std::vector<std::string>* trace) {
        auto* n = new TraceNode();
        n->setName(name);
        n->_trace = trace;
        n->autorelease();
        return n;
    }
    // The renderer is ignored, which is what lets the tests visit a tree with a null one.
    void draw(Renderer*, const Mat4&, uint32_t) override { _trace->push_back(_name); }
    // The line is recorded before the base call, so a node's own entry precedes whatever the base
    // update sets off.
    void update(float dt) override {
        _trace->push_back(_name + ":update");
        Node::update(dt);
    }
    std::vector<std::string>* _trace = nullptr;
};

// Carries a point from the node's own space into its parent's space, so position, anchor,
// rotation, scale and skew all show in one result.
Vec2 mapped(Node* n, Vec2 p) { return PointApplyTransform(p, n->getNodeToParentTransform()); }
}  // namespace

// Children with a negative z are drawn before the parent, the rest after it: e (-2), b (-1),
// parent, then a and c (both 0, in order of adding), then d (3).
TEST_F(SceneTest, ChildrenAreVisitedInLocalZThenArrivalOrderAroundTheParentsDraw) {
    std::vector<std::string> trace;
    auto* parent = TraceNode::create("parent", &trace);
    parent->addChild(TraceNode::create("a", &trace), 0);
    parent->addChild(TraceNode::create("b", &trace), -1);
    parent->addChild(TraceNode::create("c", &trace), 0);
    parent->addChild(TraceNode::create("d", &trace), 3);
    parent->addChild(TraceNode::create("e", &trace), -2);
    parent->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"e", "b", "parent", "a", "c", "d"}));

    trace.clear();
    parent->reorderChild(parent->getChildByName("a"), 0);  // moves behind c
    parent->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"e", "b", "parent", "c", "a", "d"}));

    trace.clear();
    // Hiding b removes just its own entry; the order of the others is unaffected.
    parent->getChildByName("b")->setVisible(false);
    parent->getChildByName("c")->setCameraMask(2);  // no visiting camera: still drawn
    parent->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"e", "parent", "c", "a", "d"}));
}

// The tree is root with panel (tag 5) and enemy12 below it, button (tag 7) below panel, and hero
// below button. Searches start at root, so depth decides which patterns match.
TEST_F(SceneTest, TagsNamesAndPathsFindChildren) {
    auto* root = Node::create();
    auto* panel = Node::create();
    panel->setName("panel");
    auto* button = Node::create();
    button->setTag(7);
    panel->addChild(button, 0, std::string("button"));
    EXPECT_EQ(button->getTag(), 7);  // the name overload keeps the tag
    root->addChild(panel, 0, 5);
    EXPECT_EQ(panel->getTag(), 5);
    EXPECT_EQ(panel->getName(), "panel");  // the tag overload keeps the name
    auto* enemy = Node::create();
    enemy->setName("enemy12");
    root->addChild(enemy);
    auto* hero = Node::create();
    hero->setName("hero");
    button->addChild(hero);

    EXPECT_EQ(root->getChildByTag(5), panel);
    EXPECT_EQ(root->getChildByName("panel"), panel);
    EXPECT_EQ(root->getChildByName("panelx"), nullptr);
    // Asking for an empty name or the invalid tag is a misuse and asserts, whereas a valid name
    // that no child has simply gives null.
    EXPECT_THROW(root->getChildByName(""), AssertionRaised);
    EXPECT_THROW(root->getChildByTag(Node::INVALID_TAG), AssertionRaised);

    struct Case {
        const char* path;
        std::vector<Node*> found;
    };
    // One slash steps down one level and a leading double slash searches at any depth. A bare
    // "hero" finds nothing because hero is not a direct child, and "button/.." reaches button
    // although it sits one level below root's own children.
    const Case cases[] = {
        {"enemy[0-9]+", {enemy}},   {"panel/button", {button}}, {"//hero", {hero}},
        {"button/..", {button}},    {"//", {}},                 {"hero", {}},
    };
    for (const Case& c : cases) {
        std::vector<Node*> found;
        // Returning false asks for the next match, so the vector collects every hit and would also
        // expose a duplicate.
        root->enumerateChildren(c.path, [&](Node* n) {
            found.push_back(n);
            return false;
        });
        EXPECT_EQ(found, c.found) << c.path;
    }
    int visits = 0;
    // The pattern fits all four descendants, but returning true on the first one ends the walk,
    // leaving the count at 1.
    root->enumerateChildren("//.*", [&](Node*) { return ++visits == 1; });
    EXPECT_EQ(visits, 1);
    // A pattern that is no regular expression, at any level, is refused with a line and calls
    // nothing (it used to throw out of the engine).
    for (const char* malformed : {"[", "panel/(", "//[z-a]", "+/.."}) {
        // Created anew for each pattern, so a line logged for an earlier one cannot satisfy this
        // check.
        LogLines lines;
        visits = 0;
        // The callback increments before comparing with 0, so it returns false and would not stop
        // the walk early; a single call is enough to fail the next check.
        EXPECT_NO_THROW(root->enumerateChildren(malformed, [&](Node*) { return ++visits == 0; })) << malformed;
        EXPECT_EQ(visits, 0) << malformed;
        EXPECT_TRUE(lines.has("is not a regular expression")) << malformed;
    }
    root->removeChildByTag(99);  // logged, nothing changes
    EXPECT_EQ(root->getChildrenCount(), 2);
}

TEST_F(SceneTest, GeometryComposesPositionAnchorRotationScaleAndSkew) {
    auto* n = Node::create();
    n->setPosition(100, 50);
    n->setContentSize(Size(20, 10));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The anchor is half of 20 x 10, which is the point (10, 5), and that point lands on the
    // node's position.
    EXPECT_EQ(mapped(n, Vec2(10, 5)), Vec2(100, 50));
    // With the anchor ignored, the node's corner (0, 0) sits on the position instead.
    n->ignoreAnchorPointForPosition(true);
    EXPECT_EQ(mapped(n, Vec2(0, 0)), Vec2(100, 50));

    auto* r = Node::create();
    // Positive angles turn clockwise: 90 degrees takes (1, 0) to (0, -1).
    r->setRotation(90);
    const Vec2 x = mapped(r, Vec2(1, 0));
    EXPECT_NEAR(x.x, 0, 1e-6);
    EXPECT_NEAR(x.y, -1, 1e-6);
    EXPECT_EQ(r->getRotation3D(), Vec3(0, 0, 90));

    // Only the X angle changes, so X is 30 while Y is still 90. No single rotation describes that:
    // getRotation asserts, and the quaternion reads 0 for z.
    r->setRotationSkewX(30);
    EXPECT_THROW(r->getRotation(), AssertionRaised);
    EXPECT_EQ(r->getRotationQuat().z, 0);

    auto* q = Node::create();
    // This quaternion is a counterclockwise quarter turn about z. Node angles count clockwise,
    // hence -90 on both axes.
    q->setRotationQuat(Quaternion(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)));
    EXPECT_NEAR(q->getRotationSkewX(), -90, 1e-4);
    EXPECT_NEAR(q->getRotationSkewY(), -90, 1e-4);

    auto* s = Node::create();
    s->setScale(2);
    EXPECT_EQ(s->getScale(), 2);
    // X is now 3 and Y still 2, so there is no common scale to return.
    s->setScaleX(3);
    EXPECT_THROW(s->getScale(), AssertionRaised);

    auto* k = Node::create();
    // The tangent of 45 degrees is 1, so a point one unit up moves one unit sideways.
    k->setSkewX(45);
    const Vec2 skewed = mapped(k, Vec2(0, 1));
    EXPECT_NEAR(skewed.x, 1, 1e-6);
}

TEST_F(SceneTest, WorldTransformsWalkTheAncestorsAndSingularOnesStayFinite) {
    auto* root = Node::create();
    auto* middle = Node::create();
    auto* leaf = Node::create();
    root->setPosition(10, 0);
    middle->setScale(2);
    leaf->setPosition(1, 1);
    root->addChild(middle);
    middle->addChild(leaf);
    // From the leaf outwards: (1, 1) doubled by middle is (2, 2), and root's offset of (10, 0)
    // makes it (12, 2).
    EXPECT_EQ(leaf->convertToWorldSpace(Vec2(0, 0)), Vec2(12, 2));
    EXPECT_EQ(leaf->convertToNodeSpace(Vec2(12, 2)), Vec2(0, 0));
    // With the direct parent as the ancestor, the walk is a single step and must equal the plain
    // parent transform.
    EXPECT_EQ(leaf->getNodeToParentTransform(middle), leaf->getNodeToParentTransform());
    // The outermost matrix stands on the left, since the leaf's transform is applied to a point
    // first.
    const Mat4 world = root->getNodeToParentTransform() * middle->getNodeToParentTransform() *
                       leaf->getNodeToParentTransform();
    EXPECT_EQ(leaf->getNodeToWorldTransform(), world);

    // A scale of 0 has no inverse: the affine inverse keeps the transform instead of dividing by 0.
    middle->setScale(0);
    const AffineTransform inv = leaf->getWorldToNodeAffineTransform();
    for (float v : {inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty}) EXPECT_TRUE(std::isfinite(v));

    Mat4 custom;
    Mat4::createTranslation(5, 6, 0, &custom);
    // A matrix set directly replaces the one composed from position (1, 1), and the cached inverse
    // has to follow it.
    leaf->setNodeToParentTransform(custom);
    EXPECT_EQ(leaf->getNodeToParentTransform(), custom);
    EXPECT_EQ(leaf->getParentToNodeTransform(), custom.getInversed());
}

TEST_F(SceneTest, NormalizedPositionFollowsTheParentsSize) {
    auto* parent = Node::create();
    parent->setContentSize(Size(200, 100));
    auto* child = Node::create();
    parent->addChild(child);
    // Half of 200 x 100 gives (100, 50). The position is checked after a visit because the visit
    // works it out from the parent's current size.
    child->setNormalizedPosition(Vec2(0.5f, 0.5f));
    parent->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(child->getPosition(), Vec2(100, 50));
    parent->setContentSize(Size(400, 100));
    parent->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(child->getPosition(), Vec2(200, 50));
    // An ordinary position ends the normalized one, so resizing the parent no longer moves the
    // child.
    child->setPosition(1, 1);
    parent->setContentSize(Size(10, 10));
    parent->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(child->getPosition(), Vec2(1, 1));
}

TEST_F(SceneTest, EnteringRunsPausedActionsAndUpdatesAndCleanupStopsThem) {
    Director* director = Director::getInstance();
    std::vector<std::string> trace;
    auto* parent = TraceNode::create("parent", &trace);
    parent->retain();
    auto* child = TraceNode::create("child", &trace);
    child->scheduleUpdate();
    child->runAction(MoveBy::create(1, Vec2(10, 0)));
    // The child is not running yet, so neither its scheduled update nor its action advances on
    // this tick.
    director->getScheduler()->update(0.5f);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(child->getPositionX(), 0);

    parent->onEnter();
    // The parent has now finished entering, so a child added later enters and gets its transition
    // callback at once, inside addChild.
    parent->onEnterTransitionDidFinish();
    int finished = 0;
    child->setOnEnterTransitionDidFinishCallback([&] { ++finished; });
    parent->addChild(child);
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(finished, 1);
    director->getScheduler()->update(0.5f);  // the action's first tick, then the update
    director->getScheduler()->update(0.5f);
    // The first tick only starts the action at time 0, so two ticks of 0.5 count as 0.5 of its 1
    // second: half of 10.
    EXPECT_FLOAT_EQ(child->getPositionX(), 5);
    EXPECT_EQ(trace, (std::vector<std::string>{"child:update", "child:update"}));

    // Removal drops the parent's reference, so the child needs one of its own to be added again.
    child->retain();
    // Without cleanup the action and the update are only paused. After re-adding, one more 0.5
    // completes the move at x = 10.
    child->removeFromParentAndCleanup(false);
    parent->addChild(child);
    director->getScheduler()->update(0.5f);
    EXPECT_FLOAT_EQ(child->getPositionX(), 10);
    // This form cleans up, so the action and the scheduled update are gone and adding the child
    // again does not revive them.
    child->removeFromParent();
    trace.clear();
    director->getScheduler()->update(0.5f);
    parent->addChild(child);
    director->getScheduler()->update(0.5f);
    EXPECT_TRUE(trace.empty());  // cleaned up for good
    child->release();
    // The parent has to leave the running state before its last release, or its destruction is
    // reported.
    parent->onExit();
    parent->release();
}

TEST_F(SceneTest, OpacityAndColourCascadeDownTheTree) {
    auto* parent = Node::create();
    auto* child = Node::create();
    parent->addChild(child);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    // Displayed opacity is the product over 255: 100 * 128 / 255 is 50.2, kept as 50.
    child->setOpacity(100);
    EXPECT_EQ(child->getDisplayedOpacity(), 50);
    // Turning the cascade off restores the child's own 100 at once, with no visit needed.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(parent->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedOpacity(), 100);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 128, 0));
    // Each channel is scaled by the parent's: 100 * 255 / 255 = 100, 255 * 128 / 255 = 128, and
    // 255 * 0 = 0.
    child->setColor(Color3B(100, 255, 255));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(100, 128, 0));
    auto* late = Node::create();
    // Joining a cascading parent applies its colour immediately; the untouched white child shows
    // the parent's colour unchanged.
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedColor(), Color3B(255, 128, 0));
}

TEST_F(SceneTest, ComponentsAreKeyedByNameAndUpdatedWithTheirNode) {
    struct Counter : Component {
        int updates = 0, adds = 0, removes = 0;
        void update(float) override { ++updates; }
        void onAdd() override { ++adds; }
        void onRemove() override { ++removes; }
    };
    auto* node = Node::create();
    // The test keeps the reference from new, so the counter can still be read after its removal
    // and is released at the end.
    auto* counter = new Counter();
    counter->setName("counter");
    EXPECT_TRUE(node->addComponent(counter));
    EXPECT_EQ(counter->getOwner(), node);
    EXPECT_THROW(node->addComponent(counter), AssertionRaised);
    EXPECT_THROW(node->addComponent(nullptr), AssertionRaised);
    EXPECT_EQ(node->getComponent("counter"), counter);
    // Updates need a running node. Nothing here calls scheduleUpdate: adding the component is what
    // gets the node ticked.
    node->onEnter();
    Director::getInstance()->getScheduler()->update(0.1f);
    EXPECT_EQ(counter->updates, 1);
    EXPECT_TRUE(node->removeComponent("counter"));
    // The second removal finds nothing and returns false without another onRemove, so the count
    // below stays at 1.
    EXPECT_FALSE(node->removeComponent("counter"));
    EXPECT_EQ(counter->adds, 1);
    EXPECT_EQ(counter->removes, 1);
    EXPECT_EQ(counter->getOwner(), nullptr);
    node->onExit();
    counter->release();
}

TEST_F(SceneTest, RemovingOneComponentKeepsTheUpdateAndRemovingAllUnschedulesIt) {
    std::vector<std::string> trace;
    auto* node = TraceNode::create("n", &trace);
    node->retain();
    auto* part = Component::create();
    part->retain();
    part->setName("a");
    node->addComponent(part);
    node->onEnter();
    // Even after its last component goes by name, the node stays scheduled and records one more
    // update.
    EXPECT_TRUE(node->removeComponent("a"));
    Director::getInstance()->getScheduler()->update(0.1f);
    EXPECT_EQ(trace, std::vector<std::string>{"n:update"});

    trace.clear();
    node->addComponent(part);
    // Removing them all also takes the node off the scheduler, so the next tick records nothing.
    node->removeAllComponents();
    Director::getInstance()->getScheduler()->update(0.1f);
    EXPECT_TRUE(trace.empty());
    node->onExit();
    part->release();
    node->release();
}

TEST_F(SceneTest, ARunningNodeDestroyedIsReported) {
    struct Plain : Node {};
    auto* node = new Plain();
    node->onEnter();
    // The only reference goes while the node is still running; the destructor reports it instead
    // of throwing.
    node->release();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Node still marked as running"), std::string::npos);
}

TEST_F(SceneTest, LightsJoinTheirScenesListWhileRunning) {
    auto* scene = Scene::create();
    auto* point = PointLight::create(Vec3(1, 2, 3), Color3B(255, 0, 0), 10);
    auto* ambient = AmbientLight::create(Color3B::WHITE);
    scene->addChild(point);
    scene->addChild(ambient);
    // Being a child is not enough: a light is listed when it enters, and the scene is not running
    // yet.
    EXPECT_TRUE(scene->getLights().empty());
    scene->onEnter();
    EXPECT_EQ(scene->getLights(), (std::vector<BaseLight*>{point, ambient}));
    point->removeFromParent();
    EXPECT_EQ(scene->getLights(), (std::vector<BaseLight*>{ambient}));
    scene->onExit();
    EXPECT_TRUE(scene->getLights().empty());
    EXPECT_EQ(static_cast<int>(DirectionLight::create(Vec3(0, 0, -1), Color3B::WHITE)->getLightType()), 0);
    // A direction of (0, 0, -1) is what an unrotated light points along, so no rotation results.
    EXPECT_EQ(DirectionLight::create(Vec3(0, 0, -1), Color3B::WHITE)->getRotation3D(), Vec3(0, 0, 0));
    auto* spot = SpotLight::create(Vec3(0, -1, 0), Vec3(0, 5, 0), Color3B::WHITE, 0, 0.5f, 8);
    // The outer angle of 0.5 is in radians, and the light offers its cosine.
    EXPECT_FLOAT_EQ(spot->getCosOuterAngle(), std::cos(0.5f));
    EXPECT_THROW(spot->setIntensity(-1), AssertionRaised);
}

namespace {
struct SmallNode : Node {};
struct PlainSprite : Sprite {};
struct LargeNode : Node {
    char payload[20000] = {};
};
struct FailingNode : Node {
    FailingNode() { throw std::runtime_error("no"); }
};
}  // namespace

TEST_F(SceneTest, NodesOfEveryClassAndSizeLiveInTheNodeHeapAndGoBackToIt) {
    const std::size_t live = nodeheap::stats().liveBlocks;
    // Used as a factor, so the block counts below hold with the pool switched on or off.
    const std::size_t pooled = nodeheap::pooled() ? 1 : 0;
    auto* small = new SmallNode;
    auto* sprite = new PlainSprite;
    auto* large = new (std::nothrow) LargeNode;  // past the pooled sizes: the global heap
    ASSERT_NE(large, nullptr);
    for (Node* n : std::vector<Node*>{small, sprite, large}) {
        // The 64-byte alignment is required of the large node as well, although it comes from
        // another heap.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(n) % 64, 0u);
    }
    // Writing the last payload byte shows that the block really covers the whole object.
    large->payload[sizeof large->payload - 1] = 1;
    // Only the small node and the sprite count as pool blocks; without the pool the figure does
    // not move.
    EXPECT_EQ(nodeheap::stats().liveBlocks, live + 2 * pooled);
    small->release();
    large->release();
    sprite->release();
    EXPECT_EQ(nodeheap::stats().liveBlocks, live);
    // A constructor that throws gives its block back, through either form of new.
    EXPECT_THROW(new FailingNode, std::runtime_error);
    // The nothrow form turns only a failed allocation into null; an exception from the constructor
    // still reaches the caller.
    EXPECT_THROW(new (std::nothrow) FailingNode, std::runtime_error);
    EXPECT_EQ(nodeheap::stats().liveBlocks, live);
}
