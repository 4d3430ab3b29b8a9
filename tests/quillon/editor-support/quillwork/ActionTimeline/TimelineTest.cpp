// Timelines moved by jumps (binary search) and by playing forward (the walk), on key frames at
// 10, 20 and 40 that record what they are told.
#include <gtest/gtest.h>

#include "tests/quillon/editor-support/quillwork/ActionTimeline/TimelineTestSupport.h"

namespace quillwork::testing {
namespace {

using timeline::Timeline;

// Moves a timeline of three recording key frames and compares the exact lines they write into one
// shared log. gotoFrame stands for a jump and stepToFrame for playing on, and the tests check
// which key frames each of them enters and which one is then applied, with what percent. Others
// cover adding, removing and cloning frames and the easing of the percent. Table-driven tests call
// SetUp again for each case, after clearing the log and the frame list.
class TimelineMovesTest : public TimelineTest {
protected:
    // Appends to frames, so whoever calls it again must clear that list first, or frames[0] to
    // frames[2] would still belong to the earlier timeline.
    void SetUp() override {
        line = Timeline::create();
        for (unsigned int index : {10u, 20u, 40u}) {
            // Frame 40 gets the flag at creation; changing eventAt40 later has no effect on a
            // timeline already built.
            frames.push_back(RecordingFrame::create(index, &log, index == 40 && eventAt40));
            line->addFrame(frames.back());
        }
    }
    std::vector<std::string> moved(std::initializer_list<std::pair<bool, unsigned int>> moves) {
        for (auto [jump, to] : moves) jump ? line->gotoFrame(to) : line->stepToFrame(to);
        return log.lines;
    }
    bool eventAt40 = false;
    TimelineLog log;
    Timeline* line = nullptr;
    std::vector<RecordingFrame*> frames;
};

constexpr bool kJump = true;
constexpr bool kStep = false;

TEST_F(TimelineMovesTest, jumpsEnterTheBracketingKeyFrameOnlyWhenItChanges) {
    // Before the first key frame, that frame is entered with itself as the next one, and progress
    // runs from 0 up to it: 5 of 10 gives 0.5.
    line->gotoFrame(5);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter 10->10 @5", "apply 10"}));
    EXPECT_EQ(line->getCurrentKeyFrameIndex(), 0u);
    EXPECT_EQ(line->getBetweenDuration(), 10u);
    EXPECT_FLOAT_EQ(frames[0]->lastPercent, 0.5f);

    log.clear();
    line->gotoFrame(25);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter 20->40 @25", "apply 20"}));
    // From 20 to 40 is a span of 20, so frame 25 is (25 - 20) / 20 = 0.25 of the way.
    EXPECT_FLOAT_EQ(frames[1]->lastPercent, 0.25f);

    log.clear();
    line->gotoFrame(40);
    // The last key frame is already current, so this second jump applies it again without another
    // enter. Nothing follows it, so the span is 0 and the percent stays 0.
    line->gotoFrame(100);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter 40->40 @40", "apply 40", "apply 40"}));
    EXPECT_EQ(line->getBetweenDuration(), 0u);
    EXPECT_FLOAT_EQ(frames[2]->lastPercent, 0.0f);

    // Back before the first key frame from after it re-enters the first one.
    log.clear();
    line->gotoFrame(3);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter 10->10 @3", "apply 10"}));
}

TEST_F(TimelineMovesTest, playingForwardWalksOnFromTheCurrentKeyFrame) {
    struct Case {
        const char* what;
        std::vector<std::pair<bool, unsigned int>> moves;
        bool eventAt40;
        std::vector<std::string> last;  // the log of the last move only
    };
    // Playing from 15 to 45 passes 20 without entering it, while stopping at 30 enters it. In the
    // case that wraps, 40 was created to be entered when passed, so it is entered at its own index
    // 40 before 10 is entered at 12.
    const std::vector<Case> cases = {
        {"inside 20's span", {{kJump, 21}, {kStep, 22}}, false, {"apply 20"}},
        {"15 to 45 clips to 40", {{kJump, 15}, {kStep, 45}}, false, {"enter 40->40 @40", "apply 40"}},
        {"past the last enters nothing", {{kJump, 15}, {kStep, 45}, {kStep, 50}}, false, {"apply 40"}},
        {"back from 30 wraps round", {{kJump, 30}, {kStep, 12}}, true,
         {"enter 40->10 @40", "enter 10->20 @12", "apply 10"}},
        {"15 to 30 enters 20 only", {{kJump, 15}, {kStep, 30}}, false, {"enter 20->40 @30", "apply 20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        frames.clear();
        // Has to come before SetUp, which hands the flag to frame 40.
        eventAt40 = c.eventAt40;
        SetUp();
        for (size_t i = 0; i < c.moves.size(); ++i) {
            // Drops what the preparing moves wrote, so that only the last move is compared.
            if (i + 1 == c.moves.size()) log.clear();
            c.moves[i].first ? line->gotoFrame(c.moves[i].second) : line->stepToFrame(c.moves[i].second);
        }
        EXPECT_EQ(log.lines, c.last);
    }
}

// A step alone makes nothing current here; the jump to 0 enters the frame once. The three applies
// come from the jumps to 0 and 5 and the step to 9. A log of its own keeps the fixture's frames
// out of it.
TEST_F(TimelineMovesTest, aSingleKeyFrameAtZeroStartsWithAJump) {
    TimelineLog own;
    Timeline* single = Timeline::create();
    single->addFrame(RecordingFrame::create(0, &own));
    single->stepToFrame(3);
    EXPECT_TRUE(own.lines.empty());  // nothing current yet: nothing entered, nothing applied
    single->gotoFrame(0);
    single->gotoFrame(5);
    single->stepToFrame(9);
    EXPECT_EQ(own.lines, (std::vector<std::string>{"enter 0->0 @0", "apply 0", "apply 0", "apply 0"}));
}

TEST_F(TimelineMovesTest, framesJoinAndLeaveTheirTimeline) {
    line->gotoFrame(25);
    EXPECT_EQ(frames[1]->getTimeline(), line);
    RecordingFrame* stranger = RecordingFrame::create(30, &log);
    stranger->setTimeline(line);
    line->removeFrame(stranger);  // not in the list: only its timeline is cleared
    EXPECT_EQ(stranger->getTimeline(), nullptr);
    EXPECT_EQ(line->getFrames().size(), 3);

    // The current key frame leaves: the timeline no longer applies it.
    frames[1]->retain();
    line->removeFrame(frames[1]);
    EXPECT_EQ(frames[1]->getTimeline(), nullptr);
    EXPECT_EQ(line->getCurrentKeyFrame(), nullptr);
    frames[1]->release();
    log.clear();
    // With 20 gone, frame 12 lies between 10 and 40, so 40 is named as the next one.
    line->gotoFrame(12);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter 10->40 @12", "apply 10"}));

    // Two frames were left; the insert at the head makes three and the one at position 9 adds
    // none.
    line->insertFrame(RecordingFrame::create(5, &log), 0);
    line->insertFrame(RecordingFrame::create(99, &log), 9);  // outside the list: refused
    EXPECT_EQ(line->getFrames().size(), 3);
    EXPECT_EQ(line->getFrames().at(0)->getFrameIndex(), 5u);
}

// Removing a frame shortens the list under a walk that is already at 25. In the first case the
// next frame disappears from its end, in the second the current one moves down a position; playing
// on must still find the right neighbours.
TEST_F(TimelineMovesTest, aRemovedFrameLeavesTheWalkInsideTheList) {
    struct Case {
        const char* what;
        unsigned int removed;   // the list position taken out at 25 (20 current, 40 next)
        unsigned int playTo;    // then played to here
        std::vector<std::string> last;
    };
    const std::vector<Case> cases = {
        {"the next (and last) frame", 2, 15, {"enter 10->20 @15", "apply 10"}},
        {"a frame before the current one", 0, 45, {"enter 40->40 @40", "apply 40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        frames.clear();
        SetUp();
        line->stepToFrame(25);
        line->removeFrame(frames[c.removed]);
        log.clear();
        line->stepToFrame(c.playTo);
        EXPECT_EQ(log.lines, c.last);
    }
}

TEST_F(TimelineMovesTest, cloneCopiesTagAndFramesButNotNodeOrPlayback) {
    line->setActionTag(7);
    quillon::Node* node = quillon::Node::create();
    line->setNode(node);
    frames[1]->setTweenType(5);
    frames[1]->setEasingParams({0.1f, 0.2f});
    line->gotoFrame(25);

    // The original has a node and stands at frame 25 by now, so the checks below show that neither
    // is carried over to the copy or its frames.
    Timeline* copy = line->clone();
    EXPECT_EQ(copy->getActionTag(), 7);
    EXPECT_EQ(copy->getNode(), nullptr);
    EXPECT_EQ(copy->getCurrentKeyFrame(), nullptr);
    ASSERT_EQ(copy->getFrames().size(), 3);
    timeline::Frame* second = copy->getFrames().at(1);
    EXPECT_NE(second, frames[1]);
    EXPECT_EQ(second->getTimeline(), copy);
    EXPECT_EQ(second->getNode(), nullptr);
    EXPECT_EQ(second->getFrameIndex(), 20u);
    EXPECT_EQ(second->getTweenType(), 5);
    EXPECT_EQ(second->getEasingParams(), (std::vector<float>{0.1f, 0.2f}));
}

TEST_F(TimelineMovesTest, tweenRuleEasesThePercentHandedOn) {
    struct Case {
        bool tween;
        int type;
        std::vector<float> params;
        float expected;  // at linear progress 0.25
    };
    // Type 4 squares the progress: 0.25 * 0.25 = 0.0625. Type -1 takes four x, y points and uses
    // the progress as the curve's parameter: with heights 0, 1, 1, 1 that is 0.421875 + 0.140625 +
    // 0.015625 = 0.578125. Without parameters it stays linear. The last case keeps -1, the value a
    // recording frame starts with.
    const std::vector<Case> cases = {
        {true, 0, {}, 0.25f},
        {true, 10000, {}, 0.25f},
        {true, -1, {}, 0.25f},
        {true, 4, {}, 0.0625f},  // quad in
        {true, -1, {0, 0, 0.25f, 1, 0.75f, 1, 1, 1}, 0.578125f},
        {false, 0, {}, -1.0f},  // no tween: not applied at all
    };
    for (const Case& c : cases) {
        RecordingFrame* frame = RecordingFrame::create(0, &log);
        frame->setTween(c.tween);
        frame->setTweenType(c.type);
        frame->setEasingParams(c.params);
        frame->apply(0.25f);
        EXPECT_NEAR(frame->lastPercent, c.expected, 1e-5) << "type " << c.type;
    }
    // A custom curve short of its eight values reads only what is there (the rest: a straight line).
    RecordingFrame* shortCurve = RecordingFrame::create(0, &log);
    shortCurve->setTweenType(-1);
    shortCurve->setEasingParams({0, 0});
    shortCurve->apply(0.5f);
    EXPECT_NEAR(shortCurve->lastPercent, 0.5f, 1e-5);
}

}  // namespace
}  // namespace quillwork::testing
