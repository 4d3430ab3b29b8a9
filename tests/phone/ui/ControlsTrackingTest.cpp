// Controls driven by synthetic touches: states, event sequences, actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/foundation/RunLoop.h"
#include "phone/ui/Button.h"
#include "phone/ui/PageControl.h"
#include "phone/ui/Slider.h"
#include "phone/ui/Switch.h"

using namespace phone;

namespace {

// Drives one finger over views of a root view (the window's place in these tests).
struct Finger {
    TouchPtr touch;
    Event event;
    // Held by reference, so the view has to outlive the finger.
    View& target;

    // Constructing a finger is the touch down. The touch goes straight to the given view without
    // hit testing, and its points are in the root view's coordinates, not the control's own.
    Finger(View& v, Point p) : touch(std::make_shared<Touch>(p, TouchPhase::Began)), target(v) {
        event.touches = {touch};
        target.touchesBegan({touch}, &event);
    }
    void move(Point p) {
        // Each step adds 0.01 s, so the timestamps of one touch keep growing.
        touch->moveTo(p, TouchPhase::Moved, touch->timestamp + 0.01);
        target.touchesMoved({touch}, &event);
    }
    void lift(Point p) {
        touch->moveTo(p, TouchPhase::Ended, touch->timestamp + 0.01);
        target.touchesEnded({touch}, &event);
    }
    // Only the phase changes: a cancelled touch keeps its last position and time. A finger that
    // merely goes out of scope sends neither an end nor a cancel.
    void cancel() {
        touch->phase = TouchPhase::Cancelled;
        target.touchesCancelled({touch}, &event);
    }
};

// Records the names of the events a control sends.
struct EventLog {
    std::vector<std::string> names;
    // Registers one action per event, so the order of names is the order in which the control
    // sends. The actions keep a pointer to this log, which must therefore stay in place while the
    // control can still send.
    void attach(Control& c) {
        const std::pair<unsigned, const char*> all[] = {
            {ControlEventTouchDown, "down"},         {ControlEventTouchDownRepeat, "repeat"},
            {ControlEventTouchDragInside, "in"},     {ControlEventTouchDragOutside, "out"},
            {ControlEventTouchDragEnter, "enter"},   {ControlEventTouchDragExit, "exit"},
            {ControlEventTouchUpInside, "upInside"}, {ControlEventTouchUpOutside, "upOutside"},
            {ControlEventTouchCancel, "cancel"},     {ControlEventValueChanged, "value"}};
        for (auto [bits, name] : all) {
            // The copy is captured by value, so the action does not depend on the loop variable.
            std::string n = name;
            c.addAction(bits, [this, n](Control&) { names.push_back(n); });
        }
    }
};

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().useVirtualClock(1000);
    }
    void TearDown() override { RunLoop::main().reset(); }
};

}  // namespace

TEST_F(ControlsTest, ButtonTapDragOutAndBackAndCancel) {
    auto root = std::make_shared<View>(Rect(0, 0, 200, 200));
    auto button = std::make_shared<Button>(Rect(50, 50, 100, 40));
    root->addSubview(button);
    EventLog log;
    log.attach(*button);

    ASSERT_EQ(root->hitTest(Point(60, 60)), button.get());
    {
        Finger f(*button, Point(60, 60));
        EXPECT_TRUE(button->isHighlighted());
        EXPECT_TRUE(button->isTracking());
        // The button covers x 50 to 150 and y 50 to 90 in the root, so (10, 10) is outside and
        // (70, 70) inside again.
        f.move(Point(10, 10));
        EXPECT_FALSE(button->isHighlighted()) << "the highlight follows the finger";
        f.move(Point(70, 70));
        EXPECT_TRUE(button->isHighlighted());
        f.lift(Point(70, 70));
    }
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_FALSE(button->isTracking());
    // Crossing the edge sends the drag event for the new side first and the exit or enter after
    // it.
    EXPECT_EQ(log.names, (std::vector<std::string>{"down", "out", "exit", "in", "enter", "upInside"}));

    log.names.clear();
    {
        Finger f(*button, Point(60, 60));
        // There was no move before this lift, so the final position alone decides for outside and
        // no drag event appears.
        f.lift(Point(199, 199));
    }
    EXPECT_EQ(log.names, (std::vector<std::string>{"down", "upOutside"}));

    log.names.clear();
    {
        Finger f(*button, Point(60, 60));
        f.cancel();
    }
    EXPECT_EQ(log.names, (std::vector<std::string>{"down", "cancel"}));
    EXPECT_FALSE(button->isHighlighted());

    // A double tap's second touch also reports the repeat.
    log.names.clear();
    auto second = std::make_shared<Touch>(Point(60, 60), TouchPhase::Began, 0, 2);
    // The touch carries a tap count of 2, and the control has to cope with a null event here.
    button->touchesBegan({second}, nullptr);
    EXPECT_EQ(log.names, (std::vector<std::string>{"down", "repeat"}));
}

TEST_F(ControlsTest, DisabledControlIsNotHitAndSendsNothing) {
    auto root = std::make_shared<View>(Rect(0, 0, 200, 200));
    auto button = std::make_shared<Button>(Rect(0, 0, 100, 40));
    root->addSubview(button);
    EventLog log;
    log.attach(*button);
    button->setEnabled(false);
    EXPECT_EQ(root->hitTest(Point(10, 10)), root.get()) << "touches reach what is below";
    // Sending the touch directly skips the hit test that would have kept it away, so the control
    // itself has to refuse it.
    Finger f(*button, Point(10, 10));
    f.lift(Point(10, 10));
    EXPECT_TRUE(log.names.empty());
    EXPECT_EQ(button->state(), unsigned(ControlStateDisabled));
}

TEST_F(ControlsTest, ActionsRunInOrderAndMayChangeTheListWhileSending) {
    Control c(Rect(0, 0, 10, 10));
    std::vector<int> calls;
    // Declared before the first action because that action captures it by reference; its real
    // value arrives only when the second action is added.
    Control::ActionId second = 0;
    c.addAction(ControlEventTouchUpInside, [&](Control& sender) {
        calls.push_back(1);
        sender.removeAction(second);  // takes effect from the next send
    });
    // One action registered for two events has a single id, so removing it ends both
    // registrations.
    second = c.addAction(ControlEventTouchUpInside | ControlEventValueChanged, [&](Control&) { calls.push_back(2); });
    c.sendActionsForControlEvents(ControlEventTouchUpInside);
    c.sendActionsForControlEvents(ControlEventTouchUpInside);
    // The first send still reaches the action removed during it, giving 1, 2. The second send
    // gives only 1, and its repeated removal of the same id does nothing.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
    // Value-changed disappears from the mask because only the removed action had asked for it.
    EXPECT_EQ(c.allControlEvents(), unsigned(ControlEventTouchUpInside));
    c.removeActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(c.allControlEvents(), 0u);
    // An empty handler is not registered, and 0 is returned in place of an id.
    EXPECT_EQ(c.addAction(ControlEventTouchDown, nullptr), 0u);
}

TEST_F(ControlsTest, EnlargedTouchAreaCountsAsInside) {
    struct Expand : Button {
        using Button::Button;
        // Negative insets enlarge: the 20-point square reaches from 30 to 90 in the root on both
        // axes. So (35, 35) and (85, 85) count as inside though both lie off the visible button.
        bool pointInside(Point p, const Event*) const override { return bounds().inset(-20, -20).contains(p); }
    };
    auto root = std::make_shared<View>(Rect(0, 0, 200, 200));
    auto b = std::make_shared<Expand>(Rect(50, 50, 20, 20));
    root->addSubview(b);
    int taps = 0;
    b->addAction(ControlEventTouchUpInside, [&](Control&) { ++taps; });
    ASSERT_EQ(root->hitTest(Point(35, 35)), b.get());
    Finger f(*b, Point(35, 35));
    f.lift(Point(85, 85));
    EXPECT_EQ(taps, 1);
}

TEST_F(ControlsTest, SwitchFlipsOnTapWithAnAnimatedThumb) {
    auto root = std::make_shared<View>(Rect(0, 0, 200, 200));
    // The size passed in is ignored; the switch keeps its fixed 51 by 31.
    auto sw = std::make_shared<Switch>(Rect(10, 10, 999, 999));
    root->addSubview(sw);
    EXPECT_EQ(sw->frame(), Rect(10, 10, 51, 31));
    EventLog log;
    log.attach(*sw);
    {
        Finger f(*sw, Point(20, 20));
        f.lift(Point(20, 20));
    }
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(log.names, (std::vector<std::string>{"down", "value", "upInside"})) << "tracking ends before the up";
    EXPECT_TRUE(sw->isMovingThumb());
    RunLoop::main().advance(Switch::kToggleDuration / 2);
    // The bounds are loose, so they prove that the thumb is on its way without fixing the curve of
    // the movement.
    EXPECT_GT(sw->thumbPosition(), 0.1);
    EXPECT_LT(sw->thumbPosition(), 0.9);
    // Half the duration is already over, so a full one more ends the movement and the position is
    // exactly 1.
    RunLoop::main().advance(Switch::kToggleDuration);
    EXPECT_EQ(sw->thumbPosition(), 1.0);
    EXPECT_FALSE(sw->isMovingThumb());

    log.names.clear();
    sw->setOn(false);  // in code: no event, no movement
    EXPECT_EQ(sw->thumbPosition(), 0.0);
    EXPECT_TRUE(log.names.empty());
    {
        Finger f(*sw, Point(20, 20));
        f.lift(Point(150, 150));  // lifted outside: no flip
    }
    EXPECT_FALSE(sw->isOn());
}

TEST_F(ControlsTest, SliderDragsFromTheThumbContinuouslyOrAtTouchUp) {
    // Track 0..228 wide with a 28-point thumb: 200 points of travel, value 0..100.
    auto make = [](bool continuous) {
        auto s = std::make_shared<Slider>(Rect(0, 0, 228, 40));
        // The maximum is set before the value, because a value is clamped to the range in force at
        // that moment.
        s->setMaximumValue(100);
        s->setValue(0);
        s->setContinuous(continuous);
        return s;
    };
    for (bool continuous : {true, false}) {
        auto s = make(continuous);
        std::vector<double> seen;
        s->addAction(ControlEventValueChanged, [&](Control& c) { seen.push_back(static_cast<Slider&>(c).value()); });
        // At value 0 the thumb's centre is at 14, half its width, so this touch starts the drag
        // without an offset.
        Finger f(*s, Point(14, 20));  // on the thumb
        f.move(Point(64, 20));
        f.move(Point(114, 20));
        // The finger moved from 14 to 114: 100 of 200 points of travel, so half of the range.
        EXPECT_DOUBLE_EQ(s->value(), 50);
        f.move(Point(1000, 20));  // past the end: clamped
        f.lift(Point(1000, 20));
        EXPECT_DOUBLE_EQ(s->value(), 100);
        // The moves give 50 / 200 = 25 percent, then 50, then the clamped 100. The lift repeats
        // the last position and adds no further event; a slider that is not continuous reports
        // once, at the lift.
        if (continuous) EXPECT_EQ(seen, (std::vector<double>{25, 50, 100}));
        else EXPECT_EQ(seen, (std::vector<double>{100}));
    }
    // A touch on the track away from the thumb does not move it.
    auto s = make(true);
    int changes = 0;
    s->addAction(ControlEventValueChanged, [&](Control&) { ++changes; });
    // The thumb covers 0 to 28 at value 0, so a touch at 150 misses it and the following moves are
    // ignored as well.
    Finger f(*s, Point(150, 20));
    f.move(Point(200, 20));
    f.lift(Point(200, 20));
    EXPECT_EQ(s->value(), 0);
    EXPECT_EQ(changes, 0);
    // Values stay in range when the range moves.
    s->setValue(500);
    EXPECT_EQ(s->value(), 100);
    s->setMaximumValue(1.5);
    // Lowering the maximum pulls the value from 100 down with it.
    EXPECT_EQ(s->value(), 1.5);
    // The new minimum of 2 lies above the maximum of 1.5, so the maximum and the value are both
    // raised to 2.
    s->setMinimumValue(2);
    EXPECT_EQ(s->value(), 2);
    EXPECT_EQ(s->maximumValue(), 2);
}

TEST_F(ControlsTest, PageControlStepsTowardsTheTappedSide) {
    auto pc = std::make_shared<PageControl>(Rect(0, 0, 200, 37));
    pc->setNumberOfPages(3);
    EventLog log;
    log.attach(*pc);
    // The control is 200 wide: a tap at 150 is right of the middle and steps forward, one at 10
    // steps back.
    auto tap = [&](double x) {
        Finger f(*pc, Point(x, 18));
        f.lift(Point(x, 18));
    };
    tap(150);
    EXPECT_EQ(pc->currentPage(), 1);
    tap(150);
    tap(150);  // at the last page: nothing
    EXPECT_EQ(pc->currentPage(), 2);
    tap(10);
    EXPECT_EQ(pc->currentPage(), 1);
    // Four taps but three changes, since the tap on the last page reports nothing.
    EXPECT_EQ(std::count(log.names.begin(), log.names.end(), "value"), 3);
    pc->setCurrentPage(9);
    // Pages run from 0 to 2, so 9 is brought down to the last one. Reducing the count to one page
    // later pulls the current page to 0 in the same way.
    EXPECT_EQ(pc->currentPage(), 2);
    pc->setNumberOfPages(1);
    EXPECT_EQ(pc->currentPage(), 0);
    // A single page still shows its dot until hiding is asked for.
    EXPECT_TRUE(pc->showsDots());
    pc->setHidesForSinglePage(true);
    EXPECT_FALSE(pc->showsDots());
}
