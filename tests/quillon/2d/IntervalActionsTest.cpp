/*
 * Drives interval and instant actions by hand against the fixture's node, without a scheduler, and
 * compares what they write with worked-out values. step() takes seconds and goes through an
 * action's own clock, while update() takes the progress directly, so a case picks the entry point
 * whose arithmetic it checks. startWithTarget() comes before either, because it captures the
 * starting state the later values build on. Composite actions are observed through Recorder parts,
 * which append the progress they receive to a vector owned by the test body.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "ActionFixture.h"
#include "quillon/2d/QLActionInstant.h"
#include "quillon/2d/QLActionInterval.h"

using namespace quillon;
using quillon::testing::ActionTest;
using quillon::testing::AssertionRaised;

namespace {
// An interval action that records every progress it is updated with.
class Recorder : public ActionInterval {
public:
    // The returned action is autoreleased, so a caller that needs it past a pool clear must retain
    // it. The log is borrowed and has to outlive the action and its copies.
    static Recorder* create(float d, std::vector<float>* log) {
        auto* r = new Recorder();
        r->initWithDuration(d);
        r->_log = log;
        r->autorelease();
        return r;
    }
    void update(float t) override { _log->push_back(t); }
    // Clones and reversed copies append to the same log as their source, so a container that
    // copies its parts would still be recorded there.
    Recorder* clone() const override { return create(_duration, _log); }
    Recorder* reverse() const override { return create(_duration, _log); }
    std::vector<float>* _log = nullptr;
};
}  // namespace

TEST_F(ActionTest, FrameStepDropsTheFirstDeltaAndClampsAtOne) {
    struct Case {
        float duration;
        std::vector<float> dts;
        std::vector<float> expected;
        std::vector<bool> done;
    };
    // In the first row the opening 0.5 is dropped, so elapsed time runs 0, 0.5, 1, 1.5, 2.1, and
    // 2.1 / 2 is clamped to 1. A negative duration is finished after one step because elapsed 0 is
    // already past it.
    const Case cases[] = {
        {2.0f, {0.5f, 0.5f, 0.5f, 0.5f, 0.6f}, {0, 0.25f, 0.5f, 0.75f, 1}, {false, false, false, false, true}},
        {0.0f, {0.1f, 0.1f}, {0, 1}, {false, true}},
        {-1.0f, {0.1f}, {0}, {true}},
        {1.0f, {0.0f, 5.0f}, {0, 1}, {false, true}},
    };
    for (const Case& c : cases) {
        std::vector<float> log;
        Recorder* r = Recorder::create(c.duration, &log);
        // A zero duration is stored as FLT_EPSILON, which keeps the division by the duration
        // defined. Elapsed 0 is still below it, hence the second step before such an action is
        // done.
        if (c.duration == 0) {
            EXPECT_EQ(r->getDuration(), FLT_EPSILON);
        }
        r->startWithTarget(node);
        for (size_t i = 0; i < c.dts.size(); ++i) {
            r->step(c.dts[i]);
            EXPECT_EQ(r->isDone(), c.done[i]) << "duration " << c.duration << " step " << i;
        }
        EXPECT_EQ(log, c.expected) << "duration " << c.duration;
    }
}

TEST_F(ActionTest, RestartingAnIntervalActionStartsItFromZero) {
    std::vector<float> log;
    Recorder* r = Recorder::create(1, &log);
    r->startWithTarget(node);
    r->step(0);
    r->step(0.5f);
    // Restarting arms the dropped first delta again: the 0.3 that follows is logged as 0 and not
    // as 0.8.
    r->startWithTarget(node);
    r->step(0.3f);
    EXPECT_EQ(log, (std::vector<float>{0, 0.5f, 0}));
    EXPECT_EQ(r->getDescription(), "<Action | Tag = -1");
}

TEST_F(ActionTest, RotateToTurnsTheShortWayFromTheNormalisedStart) {
    struct Case {
        float start, destination, atHalf, atEnd;
    };
    // 350 to 10 is a turn of -340, replaced by +20, so the end is 370 and not 10. 370 is first
    // reduced to 10 and turns -10. From -200 to 90 is +290, replaced by -70, giving -235 halfway
    // and -270 at the end.
    const Case cases[] = {
        {350, 10, 360, 370},
        {370, 0, 5, 0},
        {-200, 90, -235, -270},
    };
    for (const Case& c : cases) {
        node->setRotation(c.start);
        auto* a = RotateTo::create(1, c.destination);
        a->startWithTarget(node);
        a->update(0.5f);
        EXPECT_FLOAT_EQ(node->getRotation(), c.atHalf) << c.start << " -> " << c.destination;
        a->update(1);
        EXPECT_FLOAT_EQ(node->getRotation(), c.atEnd) << c.start << " -> " << c.destination;
    }
}

TEST_F(ActionTest, RotateByIsNotNormalisedAndRotateToDrivesSplitSkewsApart) {
    node->setRotation(400);
    auto* by = RotateBy::create(1, 30);
    by->startWithTarget(node);
    by->update(1);
    EXPECT_FLOAT_EQ(node->getRotation(), 430);

    node->setRotation(0);
    // Only the X skew changes, so the two axes start at 10 and 0. Each needs its own difference to
    // arrive at 40.
    node->setRotationSkewX(10);
    auto* to = RotateTo::create(1, 40);
    to->startWithTarget(node);
    to->update(1);
    EXPECT_FLOAT_EQ(node->getRotationSkewX(), 40);
    EXPECT_FLOAT_EQ(node->getRotationSkewY(), 40);
    // An absolute target has no defined opposite, so reversing raises the engine's assertion,
    // which arrives here as an exception.
    EXPECT_THROW(to->reverse(), AssertionRaised);
}

// Two MoveBy actions share one node, so neither may simply write start plus progress. The x
// position goes 50, 100, 150, 200 over the four updates, as each adds its own half of 100 to
// whatever the other left.
TEST_F(ActionTest, MovesStackAndKeepDisplacementsMadeByOthers) {
    auto* a = MoveBy::create(1, Vec2(100, 0));
    auto* b = MoveBy::create(1, Vec2(100, 0));
    a->startWithTarget(node);
    b->startWithTarget(node);
    a->update(0.5f);
    b->update(0.5f);
    node->setPosition(node->getPositionX(), 30);  // moved by hand meanwhile
    a->update(1);
    b->update(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 200);
    EXPECT_FLOAT_EQ(node->getPositionY(), 30);

    // A two-dimensional destination carries z = 0, so the depth of 5 is driven to 0 as well.
    node->setPosition3D(Vec3(0, 0, 5));
    auto* to = MoveTo::create(1, Vec2(50, 50));
    to->startWithTarget(node);
    to->update(1);
    EXPECT_EQ(node->getPosition3D(), Vec3(50, 50, 0));
    // The reversed move is relative too: it starts from the 50 reached by MoveTo and ends at 50 -
    // 100 = -50.
    auto* back = a->reverse();
    back->startWithTarget(node);
    back->update(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), -50);
}

TEST_F(ActionTest, ScaleToWithTwoFactorsDrivesZToOne) {
    // z starts away from 1 so that the final check can tell a driven z from an untouched one.
    node->setScaleZ(4);
    auto* s = ScaleTo::create(1, 2, 3);
    s->startWithTarget(node);
    s->update(0.5f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
    s->update(1);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3);
    EXPECT_FLOAT_EQ(node->getScaleZ(), 1);
}

TEST_F(ActionTest, FadesTruncateAndClampInsteadOfWrapping) {
    // An overshooting ease drives t past 1 or below 0: the opacity stays inside 0..255.
    struct Case {
        uint8_t from, to;
        float t;
        uint8_t expected;
    };
    // At 0.5 the value 127.5 is cut to 127. At 1.1 a fade from 0 to 255 computes 280.5, which
    // would come out as 24 if it wrapped in eight bits. Fading down, 1.1 gives -25.5 and -0.2
    // gives 306, so both ends need the clamp.
    const Case cases[] = {{0, 255, 0.5f, 127}, {0, 255, 1.1f, 255}, {255, 0, 1.1f, 0}, {255, 0, -0.2f, 255},
                          {100, 200, 0.25f, 125}};
    for (const Case& c : cases) {
        node->setOpacity(c.from);
        auto* f = FadeTo::create(1, c.to);
        f->startWithTarget(node);
        f->update(c.t);
        EXPECT_EQ(node->getOpacity(), c.expected) << int(c.from) << "->" << int(c.to) << " at " << c.t;
    }
    // The three channels cover overshoot above (280.5), below (-25.5) and a channel whose start
    // and target are equal, which must stay at 100.
    node->setColor(Color3B(0, 255, 100));
    auto* tint = TintTo::create(1, 255, 0, 100);
    tint->startWithTarget(node);
    tint->update(1.1f);
    EXPECT_EQ(node->getColor(), Color3B(255, 0, 100));
}

TEST_F(ActionTest, ReversedFadeReturnsToTheStartOpacityAndOutlivesItsSource) {
    node->setOpacity(100);
    FadeTo* back = nullptr;
    {
        auto* in = FadeIn::create(1);
        in->startWithTarget(node);
        in->update(1);
        EXPECT_EQ(node->getOpacity(), 255);
        back = in->reverse();
        // The reversed fade is itself autoreleased, so without this reference the pool clear below
        // would free it. The release at the end of the test balances it.
        back->retain();
    }
    // The fade it was made from is gone with the pool; the reversed one holds it alive.
    PoolManager::getInstance()->getCurrentPool()->clear();
    back->startWithTarget(node);
    back->update(1);
    EXPECT_EQ(node->getOpacity(), 100);
    // A clone loses the link and fades to 0.
    auto* copy = back->clone();
    copy->startWithTarget(node);
    copy->update(1);
    EXPECT_EQ(node->getOpacity(), 0);
    back->release();
}

TEST_F(ActionTest, SequenceRunsAnInstantSecondPartOnce) {
    int calls = 0;
    std::vector<float> log;
    // The trailing nullptr ends the argument list. The callback adds no duration, so the split
    // lies at progress 1 and the recorder gets the sequence's progress unscaled.
    auto* seq = Sequence::create(Recorder::create(1, &log), CallFunc::create([&] { ++calls; }), nullptr);
    seq->startWithTarget(node);
    seq->update(0.5f);
    EXPECT_EQ(calls, 0);
    seq->update(1);
    // Repeating the final progress must neither call the function again nor log another 1 for the
    // finished first part.
    seq->update(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log, (std::vector<float>{0.5f, 1}));
}

TEST_F(ActionTest, SequenceOfTwoCallbacksRunsBothInTheFirstFrame) {
    std::vector<int> order;
    auto* seq = Sequence::createWithTwoActions(CallFunc::create([&] { order.push_back(1); }),
                                               CallFunc::create([&] { order.push_back(2); }));
    // Two instants add up to zero, which is replaced by FLT_EPSILON as for a plain interval
    // action.
    EXPECT_EQ(seq->getDuration(), FLT_EPSILON);
    seq->startWithTarget(node);
    // The first step passes progress 0, which already lies at the split of 0: the first callback
    // is completed and the second follows in the same call.
    seq->step(0.016f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(ActionTest, SequenceGoingBackIntoItsFirstPartRestartsIt) {
    std::vector<float> first, second;
    auto* seq = Sequence::createWithTwoActions(Recorder::create(1, &first), Recorder::create(1, &second));
    seq->startWithTarget(node);
    // The split is 0.5. Jumping straight to 0.75 skips the first part, so it is completed with 1
    // before the second receives (0.75 - 0.5) / 0.5 = 0.5.
    seq->update(0.75f);
    // Moving back over the split first rewinds the second part to 0, then gives the first 0.25 /
    // 0.5 = 0.5.
    seq->update(0.25f);
    EXPECT_EQ(first, (std::vector<float>{1, 0.5f}));
    EXPECT_EQ(second, (std::vector<float>{0.5f, 0}));
}

TEST_F(ActionTest, SequenceListsNestLeftAndSpawnsPadTheShorterPart) {
    std::vector<float> log;
    auto* seq = Sequence::create({Recorder::create(1, &log), Recorder::create(2, &log), Recorder::create(3, &log),
                                  Recorder::create(4, &log)});
    ASSERT_NE(seq, nullptr);
    EXPECT_FLOAT_EQ(seq->getDuration(), 10);
    seq->startWithTarget(node);
    seq->update(0.6f);  // the split is 6 / 10: the outer second part starts here
    EXPECT_EQ(log.back(), 0);

    std::vector<float> shortLog, longLog;
    // Halfway through 3 seconds is 1.5, past the end of the one-second part, whose progress stays
    // at 1 during the padding.
    auto* spawn = Spawn::createWithTwoActions(Recorder::create(1, &shortLog), Recorder::create(3, &longLog));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 3);
    spawn->startWithTarget(node);
    spawn->update(0.5f);
    EXPECT_FLOAT_EQ(longLog.back(), 0.5f);
    EXPECT_FLOAT_EQ(shortLog.back(), 1);  // complete at t = 1/3

    auto* single = Sequence::create(std::vector<FiniteTimeAction*>{MoveBy::create(2, Vec2(1, 1))});
    EXPECT_FLOAT_EQ(single->getDuration(), 2);
}

TEST_F(ActionTest, EmptySequencesAndSpawnsAreRefused) {
    // Such an action would have no part to start.
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{}), nullptr);
    // In the argument form a lone terminator is the empty list.
    EXPECT_EQ(Sequence::create(nullptr), nullptr);
}

TEST_F(ActionTest, SequenceReverseAndCloneCopyTheParts) {
    node->setPosition(0, 0);
    auto* seq = Sequence::create(MoveBy::create(1, Vec2(10, 0)), MoveBy::create(1, Vec2(0, 20)), nullptr);
    // Reversing swaps the order as well as the parts: (0, -20) runs in the first half, then (-10,
    // 0).
    auto* rev = seq->reverse();
    rev->startWithTarget(node);
    rev->update(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(0, -20));
    rev->update(1);
    EXPECT_EQ(node->getPosition(), Vec2(-10, -20));
    EXPECT_NE(seq->clone(), seq);
}

TEST_F(ActionTest, RepeatForeverCarriesTheOvershootIntoTheNextCycle) {
    std::vector<float> log;
    auto* repeat = RepeatForever::create(Recorder::create(1, &log));
    repeat->startWithTarget(node);
    // Elapsed time is 0, 0.4, 0.8, then 1.2. The last step logs the clamped 1, restarts the inner
    // action with 0 and feeds it the remaining 0.2, so four steps make six entries.
    for (float dt : {0.4f, 0.4f, 0.4f, 0.4f}) repeat->step(dt);
    ASSERT_EQ(log.size(), 6u);
    EXPECT_FLOAT_EQ(log[3], 1);
    EXPECT_FLOAT_EQ(log[4], 0);
    EXPECT_NEAR(log[5], 0.2f, 1e-6);
    EXPECT_NEAR(repeat->getInnerAction()->getElapsed(), 0.2f, 1e-6);
    EXPECT_FALSE(repeat->isDone());

    log.clear();
    // Elapsed becomes 0.2 + 3.3 = 3.5. The 2.5 beyond the cycle is folded to 0.5, so whole cycles
    // missed in a long frame are skipped and not replayed.
    repeat->step(3.3f);  // overshoot 2.5 beyond a whole cycle
    EXPECT_NEAR(log.back(), 0.5f, 1e-5);
}

TEST_F(ActionTest, CallFuncRunsOnEveryStepAndReversesToTheSameCallback) {
    int calls = 0;
    auto* call = CallFunc::create([&] { ++calls; });
    call->startWithTarget(node);
    // An instant action has no clock: each step runs the callback whatever the delta. Running it
    // once is the job of the action's owner, which stops when isDone() is true.
    call->step(0);
    call->step(1);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(call->isDone());
    call->reverse()->execute();
    EXPECT_EQ(calls, 3);
    CallFunc::create(nullptr)->clone()->execute();  // an empty callback does nothing
    EXPECT_TRUE(ExtraAction::create()->isDone());
    EXPECT_EQ(DelayTime::create(2)->reverse()->getDuration(), 2);
}
