// Each key-frame kind on a node, stepped by a timeline action at 60 frames per second.
#include <gtest/gtest.h>

#include "quillon/2d/QLLabelAtlas.h"
#include "quillon/2d/QLLayer.h"
#include "quillon/2d/QLProtocols.h"
#include "quillon/platform/QLImage.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLAlphaFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLAnchorPointFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLBlendFuncFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLColorFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLEventFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLInnerActionFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLPositionFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLRotationSkewFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLScaleFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLSkewFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLVisibleFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLZOrderFrame.h"
#include "tests/quillon/2d/FrameSceneFixture.h"
#include "tests/quillon/editor-support/quillwork/ActionTimeline/TimelineTestSupport.h"

namespace quillwork::testing {
namespace {

using namespace quillwork::timeline;
using quillon::Color3B;
using quillon::Vec2;

// A node that blends, and counts the positions and opacities it is given.
class KeyFrameProbeNode : public quillon::Node, public quillon::BlendProtocol {
public:
    // Returned autoreleased, so a test that needs the node past the next pool clear must retain
    // it, as SetUp does.
    static KeyFrameProbeNode* create() { return quillon::createAutoreleased<KeyFrameProbeNode>(); }
    void setBlendFunc(const quillon::BlendFunc& blendFunc) override { blend = blendFunc; }
    const quillon::BlendFunc& getBlendFunc() const override { return blend; }
    // Counts before forwarding to Node, so the node still really moves. Only calls that arrive at
    // this two-float overload are counted.
    void setPosition(float x, float y) override {
        ++positions;
        Node::setPosition(x, y);
    }
    void setOpacity(uint8_t opacity) override {
        ++opacities;
        Node::setOpacity(opacity);
    }
    // Starts as a pair no frame in these tests sets, so reading {770, 1} later proves that a frame
    // wrote it.
    quillon::BlendFunc blend{0, 0};
    int positions = 0;
    int opacities = 0;

protected:
    // The constructor is protected, so the creation helper needs this friendship to build a probe.
    friend struct quillon::CreateAccess;
    KeyFrameProbeNode() = default;
};

// Holds one probe node and one 60-frame action for each test. The two meet through action tag 3:
// SetUp puts it on the node's extension data and track() puts it on each timeline, and a timeline
// with another tag would not drive this node.
class KeyFramesTest : public TimelineTest {
protected:
    void SetUp() override {
        node = KeyFrameProbeNode::create();
        ComExtensionData* data = ComExtensionData::create();
        data->setActionTag(3);
        node->addComponent(data);
        // create() leaves its only reference with the pool. Retaining the node, and the action
        // below, lets both survive the pool clear that one test performs halfway; TearDown gives
        // both references back.
        node->retain();
        action = ActionTimeline::create();
        action->retain();
        action->setDuration(60);
    }
    void TearDown() override {
        // Actions are stopped while the node still exists; only then are the references taken in
        // SetUp dropped.
        node->stopAllActions();
        action->release();
        node->release();
        TimelineTest::TearDown();
    }
    // A timeline of tag 3 with the given frames, added to the action.
    template <typename... F>
    Timeline* track(F*... frames) {
        // Frames are added in argument order, and callers pass them by rising frame index, since a
        // timeline interpolates from one frame to the next.
        Timeline* line = Timeline::create();
        line->setActionTag(3);
        (line->addFrame(frames), ...);
        action->addTimeline(line);
        return line;
    }
    // Hands back the same pointer with its concrete type, so a frame can be created, indexed and
    // stored in one expression and its own setters still called.
    template <typename T>
    static T* at(unsigned int index, T* frame) {
        frame->setFrameIndex(index);
        return frame;
    }
    // Binds the timelines to the node before jumping to frame 0. The jump already enters the first
    // frames, so their values are on the node before any step.
    void play(int end = 59) {
        action->startWithTarget(node);
        action->gotoFrameAndPlay(0, end, false);
    }
    void steps(int n) {
        // 0.0167 s is slightly more than 1/60 s, so n steps land just past frame n: 5 * 0.0167 *
        // 60 = 5.01, frame 5. With 0.0166 the sum would be 4.98 and still count as frame 4. The
        // surplus is 0.002 frames a step, harmless for the short runs here.
        for (int i = 0; i < n; ++i) action->step(0.0167f);
    }

    KeyFrameProbeNode* node = nullptr;
    ActionTimeline* action = nullptr;
};

TEST_F(KeyFramesTest, numericKindsEnterAndInterpolate) {
    auto* p0 = at(0, PositionFrame::create());
    p0->setPosition(Vec2(0, 10));
    auto* p1 = at(10, PositionFrame::create());
    p1->setPosition(Vec2(100, 10));
    // The first scale frame keeps its default of 1 on both axes. With X going to 3 and Y
    // untouched, halfway is 2 and 1.
    auto* s0 = at(0, ScaleFrame::create());
    auto* s1 = at(10, ScaleFrame::create());
    s1->setScaleX(3);
    auto* k0 = at(0, SkewFrame::create());
    auto* k1 = at(10, SkewFrame::create());
    k1->setSkewY(20);
    auto* r0 = at(0, RotationSkewFrame::create());
    auto* r1 = at(10, RotationSkewFrame::create());
    r1->setSkewX(90);
    r1->setSkewY(45);
    auto* a0 = at(0, AnchorPointFrame::create());
    a0->setAnchorPoint(Vec2(0, 0));
    auto* a1 = at(10, AnchorPointFrame::create());
    a1->setAnchorPoint(Vec2(1, 0.5f));
    auto* c0 = at(0, ColorFrame::create());
    c0->setColor(Color3B(0, 100, 255));
    auto* c1 = at(10, ColorFrame::create());
    c1->setColor(Color3B(200, 100, 55));
    auto* o0 = at(0, AlphaFrame::create());
    o0->setAlpha(0);
    auto* o1 = at(10, AlphaFrame::create());
    o1->setAlpha(200);
    // Each kind has a track of its own with the same tag, so a single step moves all seven
    // properties together.
    track(p0, p1);
    track(s0, s1);
    track(k0, k1);
    track(r0, r1);
    track(a0, a1);
    track(c0, c1);
    track(o0, o1);

    play();
    // No step has run yet: this is the value set by entering frame 0.
    EXPECT_EQ(node->getPosition(), Vec2(0, 10));
    steps(5);
    EXPECT_NEAR(node->getPosition().x, 50, 1e-3);
    EXPECT_NEAR(node->getScaleX(), 2, 1e-5);
    EXPECT_NEAR(node->getScaleY(), 1, 1e-5);
    EXPECT_NEAR(node->getSkewY(), 10, 1e-4);
    EXPECT_NEAR(node->getRotationSkewX(), 45, 1e-4);
    EXPECT_NEAR(node->getAnchorPoint().x, 0.5f, 1e-5);
    EXPECT_NEAR(node->getAnchorPoint().y, 0.25f, 1e-5);
    // Halfway with one channel rising, one still and one falling: 0 to 200 gives 100, 100 stays,
    // 255 to 55 gives 155.
    EXPECT_EQ(node->getColor(), Color3B(100, 100, 155));
    EXPECT_EQ(node->getOpacity(), 100);
    // Frame 10 is the second key itself, so position and colour must equal its values and not
    // merely come close.
    steps(5);
    EXPECT_EQ(node->getPosition(), Vec2(100, 10));
    EXPECT_EQ(node->getColor(), Color3B(200, 100, 55));
    EXPECT_NEAR(node->getRotationSkewX(), 90, 1e-4);
}

TEST_F(KeyFramesTest, stillValuesAreSetOnEnterOnlyButOpacityOnEveryApply) {
    auto* p0 = at(0, PositionFrame::create());
    auto* p1 = at(10, PositionFrame::create());
    auto* o0 = at(0, AlphaFrame::create());
    auto* o1 = at(10, AlphaFrame::create());
    track(p0, p1);
    track(o0, o1);
    play();
    // Drops the writes made on entering frame 0. The five steps then stay between the two keys, so
    // no further frame is entered and whatever is counted comes from applying alone: nothing for
    // position, one write a step for opacity.
    node->positions = node->opacities = 0;
    steps(5);
    EXPECT_EQ(node->positions, 0);
    EXPECT_EQ(node->opacities, 5);
}

TEST_F(KeyFramesTest, overshootingCurvesHoldColourAndOpacityInRange) {
    auto* c0 = at(0, ColorFrame::create());
    c0->setColor(Color3B(250, 5, 128));
    c0->setTweenType(26);  // back out: passes its target before settling
    auto* c1 = at(10, ColorFrame::create());
    c1->setColor(Color3B(255, 0, 128));
    auto* o0 = at(0, AlphaFrame::create());
    o0->setAlpha(5);
    // From 5 to 250 the span is 245, so a dip of just a tenth of it would reach 5 - 24.5 = -19.5,
    // which has to be held at 0.
    o0->setTweenType(25);  // back in: dips below its start first
    auto* o1 = at(10, AlphaFrame::create());
    o1->setAlpha(250);
    track(c0, c1);
    track(o0, o1);
    play();
    // Each extreme starts at the opposite end of the range, so the first sample replaces it.
    int highestRed = 0;
    int lowestGreen = 255;
    int lowestOpacity = 255;
    for (int i = 0; i < 10; ++i) {
        // Sampled after every frame because the overshoot lies inside the curve; looking only at
        // frame 10 would miss it.
        steps(1);
        // The explicit int is needed: the channel is a byte and the running value an int, so the
        // template argument could not be deduced.
        highestRed = std::max<int>(highestRed, node->getColor().r);
        lowestGreen = std::min<int>(lowestGreen, node->getColor().g);
        lowestOpacity = std::min<int>(lowestOpacity, node->getOpacity());
    }
    // Wrapped, 260 would show as 4 and -3 as 253.
    EXPECT_EQ(highestRed, 255);
    EXPECT_EQ(lowestGreen, 0);
    EXPECT_EQ(lowestOpacity, 0);
    EXPECT_EQ(node->getColor(), Color3B(255, 0, 128));
}

TEST_F(KeyFramesTest, switchKindsSetTheirValueOnEnter) {
    auto* v0 = at(0, VisibleFrame::create());
    auto* v1 = at(5, VisibleFrame::create());
    v1->setVisible(false);
    auto* z0 = at(0, ZOrderFrame::create());
    z0->setZOrder(3);
    auto* z1 = at(5, ZOrderFrame::create());
    z1->setZOrder(-2);
    auto* b0 = at(5, BlendFuncFrame::create());
    b0->setBlendFunc({770, 1});
    track(v0, v1);
    track(z0, z1);
    track(b0);
    play();
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getLocalZOrder(), 3);
    EXPECT_EQ(node->blend, (quillon::BlendFunc{770, 1}));  // before its frame: the first is shown
    // Cleared so that the check after the steps shows frame 5 writing the blend again, not the
    // value left over from play().
    node->blend = {0, 0};
    steps(5);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getLocalZOrder(), -2);
    EXPECT_EQ(node->blend, (quillon::BlendFunc{770, 1}));

    // A plain node does not blend: the frame leaves it alone.
    BlendFuncFrame* blend = BlendFuncFrame::create();
    // There is no value to check here; the test passes if entering the frame on such a node does
    // no harm.
    blend->setNode(quillon::Node::create());
    blend->onEnter(blend, 0);
    EXPECT_EQ(BlendFuncFrame::create()->getBlendFunc(), (quillon::BlendFunc{1, 771}));
}

TEST_F(KeyFramesTest, eventsFireInsideThePlayingRangeOnly) {
    std::vector<std::string> events;
    // The cast holds because the only track in this test carries nothing but event frames. The
    // vector is captured by reference, so the action must not be stepped once the test body has
    // ended.
    action->setFrameEventCallFunc([&](Frame* frame) { events.push_back(static_cast<EventFrame*>(frame)->getEvent()); });
    auto* e0 = at(3, EventFrame::create());
    e0->setEvent("step");
    auto* e1 = at(8, EventFrame::create());
    e1->setEvent("jump");
    auto* late = at(50, EventFrame::create());
    late->setEvent("late");
    track(e0, e1, late);
    // Ending at 20 leaves the event at 50 inside the action's 60 frames but outside the range
    // being played.
    play(20);
    steps(2);
    EXPECT_TRUE(events.empty());
    // The time adds up to 0.0334 + 0.17 = 0.2034 s, which is 12.2 frames.
    action->step(0.17f);  // from frame 2 to 12: 3 is passed over, 8 is landed in
    EXPECT_EQ(action->getCurrentFrame(), 12);
    EXPECT_EQ(events, (std::vector<std::string>{"step", "jump"}));
    action->step(1.0f);  // past the end frame 20: the frame at 50 lies outside, so stays quiet
    EXPECT_EQ(events, (std::vector<std::string>{"step", "jump"}));

    // Entered from before its own index, an event frame does not fire.
    e1->onEnter(e1, 7);
    // The second argument is the current frame: 7 is below e1's index of 8, so the count stays at
    // two.
    EXPECT_EQ(events.size(), 2u);
    // This default is what let the event at 3 fire during the leap from 2 to 12.
    EXPECT_TRUE(EventFrame::create()->isEnterWhenPassed());
}

TEST_F(KeyFramesTest, anEventFrameOutlivingItsActionNeverReachesIt) {
    // A timeline kept by someone else while its action goes: its event frame held the action
    // (not retained) since the action bound it to the node.
    ActionTimeline* doomed = ActionTimeline::create();
    doomed->setDuration(60);
    Timeline* line = Timeline::create();
    // The extra reference stands for the other owner. It carries the timeline, and through it the
    // event frame used below, across the pool clear.
    line->retain();
    line->setActionTag(3);
    auto* event = at(0, EventFrame::create());
    event->setEvent("gone");
    line->addFrame(event);
    line->addFrame(at(10, EventFrame::create()));
    doomed->addTimeline(line);
    // Started directly and not through runAction, so no running-action list keeps it alive and the
    // pool holds the last reference.
    doomed->startWithTarget(node);
    quillon::PoolManager::getInstance()->getCurrentPool()->clear();  // the action goes
    EXPECT_EQ(line->getActionTimeline(), nullptr);
    // Stepped on its own, the timeline enters its event frames: they emit nothing and read no
    // freed action (the sanitizer build catches a read).
    line->gotoFrame(0);
    line->stepToFrame(12);
    // Frame 5 is past the event's index of 0, so the check for an early entry lets it through and
    // only the missing action keeps it quiet.
    event->onEnter(event, 5);
    line->release();
}

TEST_F(KeyFramesTest, innerActionsPlayTheNestedTimelineClippedToTheOuterOne) {
    // The nested scene: a child node running its own timeline action under its own tag.
    quillon::Node* nested = quillon::Node::create();
    // The tag must be set before runAction, because the inner action takes its tag from the node
    // it runs on, and the frame looks the action up by that tag.
    nested->setTag(12);
    node->addChild(nested);
    ActionTimeline* innerAction = ActionTimeline::create();
    innerAction->setDuration(40);
    innerAction->addAnimationInfo(AnimationInfo("spin", 4, 9));
    Timeline* innerLine = Timeline::create();
    innerLine->addFrame(PositionFrame::create());
    innerAction->addTimeline(innerLine);
    nested->runAction(innerAction);
    EXPECT_EQ(innerAction->getTag(), 12);

    struct Case {
        const char* what;
        int mode;
        bool byName;
        std::string name;
        int start, end, single;
        unsigned int at;
        int expectStart, expectEnd;
        bool expectPlaying;
    };
    // The cases share one inner action, so their order matters. The last one pauses at 7 and sets
    // no end: the 9 it expects is left by the "spin" range before it. In the first, the outer
    // action has 60 - 50 = 10 frames left, which cuts the inner end from 30 to 10.
    const std::vector<Case> cases = {
        {"once, clipped to what is left after frame 50", Once, false, "", 0, 30, 0, 50, 0, 10, true},
        {"loop within the outer length", Loop, false, "", 2, 6, 0, 0, 2, 6, true},
        {"all of it by name", Once, true, "-- ALL --", 0, 0, 0, 0, 0, 40, true},
        {"a named range", Loop, true, "spin", 0, 0, 0, 0, 4, 9, true},
        {"single frame pauses", SingleFrame, false, "", 0, 0, 7, 0, 7, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* frame = InnerActionFrame::create();
        frame->setFrameIndex(c.at);
        frame->setInnerActionType(c.mode);
        if (c.byName) {
            // The mode has to be switched before the name is given, since a frame not entered by
            // name refuses one.
            frame->setEnterWithName(true);
            frame->setAnimationName(c.name);
        } else {
            frame->setStartFrameIndex(c.start);
            frame->setEndFrameIndex(c.end);
        }
        frame->setSingleFrameIndex(c.single);
        Timeline* line = Timeline::create();
        line->addFrame(frame);
        ActionTimeline* outer = ActionTimeline::create();
        outer->setDuration(60);
        // The frame reads the outer length through its timeline, so the timeline must belong to
        // the outer action before the frame is entered.
        outer->addTimeline(line);
        // The outer action is never started; the node is bound by hand and the frame entered
        // directly at its own index.
        line->setNode(nested);
        frame->onEnter(frame, static_cast<int>(c.at));
        EXPECT_EQ(innerAction->getStartFrame(), c.expectStart);
        EXPECT_EQ(innerAction->getEndFrame(), c.expectEnd);
        EXPECT_EQ(innerAction->isPlaying(), c.expectPlaying);

        // The clone is built through the setters of its mode, so it says nothing.
        auto* copy = static_cast<InnerActionFrame*>(frame->clone());
        EXPECT_EQ(copy->isEnterWithName(), c.byName);
        EXPECT_EQ(copy->getAnimationName(), c.byName ? c.name : "");
        EXPECT_EQ(copy->getEndFrameIndex(), c.byName ? 0 : c.end);
        EXPECT_EQ(copy->getFrameIndex(), c.at);
    }

    // Setters that do not fit the mode keep the old value.
    auto* named = InnerActionFrame::create();
    // A new frame is in index mode, so 4 is taken and the name refused. After the switch to names,
    // 9 is refused and 4 remains.
    named->setStartFrameIndex(4);
    named->setAnimationName("ignored");
    EXPECT_EQ(named->getAnimationName(), "");
    named->setEnterWithName(true);
    named->setStartFrameIndex(9);
    EXPECT_EQ(named->getStartFrameIndex(), 4);

    // A node that runs no timeline action, or has the invalid tag: nothing happens.
    auto* idle = InnerActionFrame::create();
    idle->setInnerActionType(Once);
    idle->setNode(quillon::Node::create());
    idle->onEnter(idle, 0);
    // The inner action runs on the child, while TearDown stops only the actions of the outer node.
    nested->stopAllActions();
}

// The blend frame on the engine's own blending nodes: a colour layer and a char-map label.
class BlendFrameTest : public quillon::testing::FlatFrameTest {
protected:
    BlendFrameTest() : FlatFrameTest(32, 32, 1.0) {}
    // Enters a blend frame with no timeline or action around it; the blend and the node must both
    // be set before onEnter uses them.
    static void enter(quillon::Node* node, const quillon::BlendFunc& blend) {
        BlendFuncFrame* frame = BlendFuncFrame::create();
        frame->setBlendFunc(blend);
        frame->setNode(node);
        frame->onEnter(frame, 0);
    }
};

TEST_F(BlendFrameTest, reachesColourLayersAndCharMapLabels) {
    const quillon::BlendFunc additive{770, 1};
    quillon::LayerColor* layer = quillon::LayerColor::create(quillon::Color4B(255, 0, 0, 255), 8, 8);
    enter(layer, additive);
    EXPECT_EQ(layer->getBlendFunc(), additive);

    // A white sheet with four bytes a pixel. Cells of 8 by 16 make 64 / 8 = 8 glyphs, '0' to '7',
    // so the "12" below is covered.
    std::vector<unsigned char> px(64 * 16 * 4, 255);
    auto* image = new quillon::Image();
    image->initWithRawData(px.data(), static_cast<ssize_t>(px.size()), 64, 16, 8, true);
    auto* texture = new quillon::Texture2D();
    texture->initWithImage(image);
    // The image and the texture come from new, so the test owns a reference to each and gives it
    // up once the next object has been initialised from it.
    image->release();
    quillon::LabelAtlas* label = quillon::LabelAtlas::create();
    ASSERT_TRUE(label->initWithString("12", texture, 8, 16, '0'));
    texture->release();
    enter(label, additive);
    EXPECT_EQ(label->getBlendFunc(), additive);
}

}  // namespace
}  // namespace quillwork::testing
