// The timeline action at 60 frames per second: the step sequences, loops, the end frame's
// callbacks, named ranges, binding by action tag and clones.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "tests/quillon/editor-support/quillwork/ActionTimeline/TimelineTestSupport.h"

namespace quillwork::testing {
namespace {

using timeline::ActionTimeline;
using timeline::AnimationInfo;
using timeline::Timeline;

// Gives each test here an action of duration 36 that is started but not yet playing. Its one
// timeline has frames at 0 and 35 that write to log, and is bound to root through action tag 1.
class ActionTimelineTest : public TimelineTest {
protected:
    void SetUp() override {
        root = taggedNode(1);
        // The fixture keeps its own reference to root, and to action below, so both last through
        // the test body. TearDown gives each back once.
        root->retain();
        action = ActionTimeline::create();
        action->retain();
        action->setDuration(36);
        Timeline* line = Timeline::create();
        line->setActionTag(1);
        line->addFrame(RecordingFrame::create(0, &log));
        line->addFrame(RecordingFrame::create(35, &log));
        action->addTimeline(line);
        action->startWithTarget(root);
        // Reads the frame at the moment it fires, so lastFrames tells both which frame the action
        // was on and, by its length, how many passes reached the end.
        action->setLastFrameCallFunc([this] { lastFrames.push_back(action->getCurrentFrame()); });
    }
    void TearDown() override {
        action->release();
        root->release();
        TimelineTest::TearDown();
    }
    // The current frame after each step.
    std::vector<int> run(float dt, int steps) {
        std::vector<int> seen;
        for (int i = 0; i < steps; ++i) {
            action->step(dt);
            seen.push_back(action->getCurrentFrame());
        }
        return seen;
    }
    // Both ends are included: range(2, 34, 2) gives the 17 even numbers from 2 to 34. A from above
    // to gives an empty list.
    static std::vector<int> range(int from, int to, int by = 1) {
        std::vector<int> out;
        for (int i = from; i <= to; i += by) out.push_back(i);
        return out;
    }

    TimelineLog log;
    quillon::Node* root = nullptr;
    ActionTimeline* action = nullptr;
    std::vector<int> lastFrames;
};

TEST_F(ActionTimelineTest, playsOneFramePerStepAndStopsAtTheEnd) {
    action->gotoFrameAndPlay(0, 35, false);
    // 0.0167 s is a little over 1/60 s, so rounding cannot leave a step short of its frame: 35
    // steps make 0.5845 s, or 35.07 frames.
    EXPECT_EQ(run(0.0167f, 35), range(1, 35));
    EXPECT_EQ(lastFrames, std::vector<int>{35});
    // Reaching frame 35 does not stop the action, because the end frame lasts an interval too. The
    // 36th step, at 36.07 frames, stops it, and the callback that ran on arrival does not run
    // again.
    EXPECT_TRUE(action->isPlaying());
    EXPECT_EQ(run(0.0167f, 3), (std::vector<int>{35, 35, 35}));
    EXPECT_FALSE(action->isPlaying());
    EXPECT_EQ(lastFrames, std::vector<int>{35});
}

TEST_F(ActionTimelineTest, loopsBackToTheStartWithTheCallbackEachPass) {
    action->gotoFrameAndPlay(0, 35, true);
    run(0.0167f, 35);
    // A pass over frames 0 to 35 takes 36 steps, so the 36th step shows 0 and the 37th shows 1.
    // The 34 steps after these reach 35 a second time.
    EXPECT_EQ(run(0.0167f, 2), (std::vector<int>{0, 1}));
    run(0.0167f, 34);
    EXPECT_EQ(lastFrames, (std::vector<int>{35, 35}));
    EXPECT_TRUE(action->isPlaying());
}

TEST_F(ActionTimelineTest, longAndShortSteps) {
    // One long step: straight to the end, its callbacks once, passed event frames entered.
    std::map<int, int> calls;
    action->addFrameEndCallFunc(35, "end", [&] { ++calls[35]; });
    action->addFrameEndCallFunc(10, "mid", [&] { ++calls[10]; });
    action->gotoFrameAndPlay(0, 35, false);
    action->step(1.0f);
    EXPECT_FALSE(action->isPlaying());
    EXPECT_EQ(action->getCurrentFrame(), 35);
    // operator[] adds a key only when a callback runs, so the missing 10 shows that a frame jumped
    // over does not fire its callback.
    EXPECT_EQ(calls, (std::map<int, int>{{35, 1}}));
    EXPECT_EQ(lastFrames, std::vector<int>{35});

    // Steps under one interval: the first move on the third step, then every second step.
    action->gotoFrameAndPlay(0, 35, false);
    // 0.008 s is 0.48 of a frame: two steps make 0.96, still frame 0, three make 1.44, frame 1,
    // and seven make 3.36, frame 3.
    EXPECT_EQ(run(0.008f, 7), (std::vector<int>{0, 0, 1, 1, 2, 2, 3}));

    // Twice the speed: the even frames, then the end frame once.
    calls.clear();
    lastFrames.clear();
    // i is captured by value because the callbacks run after this loop has ended. "mid" and "end"
    // are still registered, so frames 10 and 35 are counted twice; the checks below look at which
    // frames were called, not how often.
    for (int i = 0; i <= 35; ++i) action->addFrameEndCallFunc(i, "each", [&calls, i] { ++calls[i]; });
    action->setTimeSpeed(2);
    action->gotoFrameAndPlay(0, 35, false);
    // At double speed a step is 2.004 frames, so 17 steps reach 34. The 18th would land on 36.07;
    // it is held at 35 and stops the action in the same step.
    EXPECT_EQ(run(0.0167f, 17), range(2, 34, 2));
    EXPECT_EQ(run(0.0167f, 1), std::vector<int>{35});
    EXPECT_FALSE(action->isPlaying());
    // 17 even frames from 2 to 34, and 35. Frame 0, where the play begins, is not called.
    EXPECT_EQ(calls.size(), 18u);
    EXPECT_EQ(calls.count(1), 0u);
    EXPECT_EQ(lastFrames, std::vector<int>{35});
}

TEST_F(ActionTimelineTest, stepsOfExactlyOneIntervalNeverPassTheEndFrame) {
    int endCalls = 0;
    action->addFrameEndCallFunc(35, "end", [&] { ++endCalls; });
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        // Both counters start afresh for the looping round, while the "end" callback stays
        // registered from before the loop.
        lastFrames.clear();
        endCalls = 0;
        action->gotoFrameAndPlay(0, 35, loop);
        int highest = 0;
        for (int i = 0; i < 36 * 3; ++i) {
            action->step(1.0f / 60.0f);
            highest = std::max(highest, action->getCurrentFrame());
        }
        EXPECT_EQ(highest, 35);
        const int passes = loop ? 3 : 1;
        // 108 steps are three times 36 frames. Adding up 1/60 as a float can fall just short of a
        // whole frame or just past it, so looping may be one pass off; a single play must give
        // exactly one.
        EXPECT_NEAR(static_cast<int>(lastFrames.size()), passes, loop ? 1 : 0);
        EXPECT_EQ(static_cast<int>(lastFrames.size()), endCalls);
        for (int frame : lastFrames) EXPECT_EQ(frame, 35);
    }
}

TEST_F(ActionTimelineTest, idleWithoutDurationOrTimelines) {
    action->setDuration(0);
    // A duration of 0 keeps the action on frame 0 even though the range asked for runs to 35.
    action->gotoFrameAndPlay(0, 35, false);
    run(0.1f, 3);
    EXPECT_EQ(action->getCurrentFrame(), 0);

    // The other idle case: a duration, but no timeline to move.
    ActionTimeline* empty = ActionTimeline::create();
    empty->setDuration(10);
    empty->gotoFrameAndPlay(0, 9, false);
    empty->step(0.5f);
    EXPECT_EQ(empty->getCurrentFrame(), 0);
}

TEST_F(ActionTimelineTest, pauseAndCurrentFrame) {
    action->gotoFrameAndPlay(0, 30, false);
    // Drops what starting the play wrote, so the log holds only the effect of the pause.
    log.clear();
    action->gotoFrameAndPause(10);
    // Pausing at 10 moves the start as well as the current frame and leaves the end at 30. That
    // makes 10..30 the range that setCurrentFrame accepts below.
    EXPECT_EQ(action->getStartFrame(), 10);
    EXPECT_EQ(action->getCurrentFrame(), 10);
    EXPECT_EQ(action->getEndFrame(), 30);
    EXPECT_FALSE(action->isPlaying());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"apply 0"}));
    action->step(0.5f);
    EXPECT_EQ(action->getCurrentFrame(), 10);

    action->setCurrentFrame(40);  // outside 10..30: refused
    EXPECT_EQ(action->getCurrentFrame(), 10);
    action->setCurrentFrame(20);
    action->resume();
    action->step(0.0167f);
    EXPECT_EQ(action->getCurrentFrame(), 21);
}

TEST_F(ActionTimelineTest, namedRangesAndTheirEndCallbacks) {
    int walkEnds = 0;
    AnimationInfo walk("walk", 5, 8);
    walk.clipEndCallBack = [&] { ++walkEnds; };
    action->addAnimationInfo(walk);
    action->addAnimationInfo(AnimationInfo("walk", 0, 1));  // a second "walk" is refused
    EXPECT_EQ(action->getAnimationInfo("walk").endIndex, 8);
    EXPECT_FALSE(action->IsAnimationInfoExists("run"));

    action->play("run", false);  // unknown: nothing changes
    EXPECT_FALSE(action->isPlaying());
    action->play("walk", false);
    EXPECT_EQ(action->getStartFrame(), 5);
    // Frame 8 is three steps from 5 and the fourth step ends the range. The fifth shows that a
    // finished range does not call back again.
    run(0.0167f, 5);
    EXPECT_EQ(walkEnds, 1);
    EXPECT_EQ(lastFrames, std::vector<int>{8});

    // Emptying the range's callback silences the one it had registered on frame 8.
    action->setAnimationEndCallFunc("walk", nullptr);
    action->play("walk", false);
    run(0.0167f, 5);
    EXPECT_EQ(walkEnds, 1);

    // A callback that removes itself and adds another does not disturb the pass it runs in.
    std::vector<std::string> order;
    action->addFrameEndCallFunc(8, "b", [&] { order.push_back("b"); });
    // "a" runs before "b" although it was added later: a frame's callbacks go in order of their
    // names. Removing "b" during the pass does not keep it from running, and "c" is not run in
    // this pass.
    action->addFrameEndCallFunc(8, "a", [&] {
        order.push_back("a");
        action->removeFrameEndCallFunc(8, "b");
        action->addFrameEndCallFunc(8, "c", [&] { order.push_back("c"); });
    });
    action->play("walk", false);
    run(0.0167f, 5);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));

    action->removeAnimationInfo("walk");
    EXPECT_FALSE(action->IsAnimationInfoExists("walk"));
}

TEST_F(ActionTimelineTest, bindsTimelinesByTagTheLastVisitedNodeWinning) {
    quillon::Node* scene = quillon::Node::create();
    quillon::Node* first = taggedNode(5);
    quillon::Node* inner = taggedNode(5);
    quillon::Node* second = taggedNode(5);
    quillon::Node* plain = quillon::Node::create();
    scene->addChild(first);
    first->addChild(inner);
    scene->addChild(plain);
    scene->addChild(second);
    scene->setTag(77);

    Timeline* five = Timeline::create();
    five->setActionTag(5);
    five->addFrame(RecordingFrame::create(0, &log));
    Timeline* lonely = Timeline::create();
    lonely->setActionTag(9);
    lonely->addFrame(RecordingFrame::create(0, &log));
    action->addTimeline(five);
    action->addTimeline(five);  // twice: once held
    action->addTimeline(lonely);
    EXPECT_EQ(action->getTimelines().size(), 3);
    EXPECT_EQ(five->getActionTimeline(), action);

    action->startWithTarget(scene);
    // The action takes the tag of its target, so it can be looked up on the node by the node's own
    // tag.
    EXPECT_EQ(action->getTag(), 77);
    // The nodes of tag 5 are visited as first, inner, second, and each match replaces the one
    // before. The frames of the timeline are given the same node.
    EXPECT_EQ(five->getNode(), second);
    EXPECT_EQ(five->getFrames().at(0)->getNode(), second);
    EXPECT_EQ(lonely->getNode(), nullptr);
    // The timeline of tag 1 keeps the node of the first tree.
    EXPECT_EQ(action->getTimelines().at(0)->getNode(), root);

    action->removeTimeline(lonely);
    EXPECT_EQ(lonely->getActionTimeline(), nullptr);
    EXPECT_EQ(action->getTimelines().size(), 2);
}

TEST_F(ActionTimelineTest, cloneCopiesTimelinesAndRangesOnly) {
    int ends = 0;
    AnimationInfo walk("walk", 0, 4);
    walk.clipEndCallBack = [&] { ++ends; };
    action->addAnimationInfo(walk);
    action->setTimeSpeed(0.5f);
    action->addFrameEndCallFunc(4, "direct", [] { FAIL() << "not copied"; });
    action->gotoFrameAndPlay(0, 35, true);

    ActionTimeline* copy = action->clone();
    EXPECT_EQ(copy->getDuration(), 36);
    // The speed is copied too, but not the playing state, although the original is looping at this
    // point.
    EXPECT_FLOAT_EQ(copy->getTimeSpeed(), 0.5f);
    EXPECT_FALSE(copy->isPlaying());
    ASSERT_EQ(copy->getTimelines().size(), 1);
    Timeline* line = copy->getTimelines().at(0);
    EXPECT_NE(line, action->getTimelines().at(0));
    EXPECT_EQ(line->getActionTimeline(), copy);
    EXPECT_EQ(line->getNode(), nullptr);
    EXPECT_EQ(line->getFrames().size(), 2);
    // Clearing the original's callbacks must not silence the copy, whose "walk" range still has to
    // call back below.
    action->clearFrameEndCallFuncs();

    copy->startWithTarget(root);
    // At the copied speed of 0.5, six steps would reach only frame 3. At 1 they pass frame 4,
    // where "direct" would fail the test had it been copied.
    copy->setTimeSpeed(1);
    copy->play("walk", false);
    for (int i = 0; i < 6; ++i) copy->step(0.0167f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(line->getNode(), root);
}

// Moving the timelines and running a frame's end callbacks are operations of their own: a caller
// can jump, play forward and fire the callbacks without stepping the clock.
TEST_F(ActionTimelineTest, framesCanBeMovedToAndTheirCallbacksRunDirectly) {
    action->gotoFrame(35);
    action->stepToFrame(0);
    // At 35 the last frame is entered as both ends of the pair; back at 0 the pair is 0 and 35.
    // The log was not cleared, so this also shows that startWithTarget in SetUp enters and applies
    // nothing.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter 35->35 @35", "apply 35", "enter 0->35 @0", "apply 0"}));
    std::vector<std::string> order;
    action->addFrameEndCallFunc(8, "b", [&] { order.push_back("b"); });
    action->addFrameEndCallFunc(8, "a", [&] { order.push_back("a"); });
    action->emitFrameEndCallFuncs(8);
    // No callback is registered on frame 9, so this call does nothing.
    action->emitFrameEndCallFuncs(9);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    // gotoFrame and stepToFrame move the timelines only; neither jump touched the action's own
    // current frame.
    EXPECT_EQ(action->getCurrentFrame(), 0);
}

}  // namespace
}  // namespace quillwork::testing
