// Touches in progress when their view leaves the window: the view's recognisers fire nothing more
// and let go of the touch (their timers too), the view gets none of the touch's later phases,
// and a view that only moved inside the window goes on as before. The probes' log belongs to the
// test, so an action run on a freed view shows as a failure in every build, not only under the
// sanitizers.
#include <gmock/gmock.h>

#include "phone/ui/Button.h"
#include "phone/ui/LongPressGestureRecognizer.h"
#include "phone/ui/PinchGestureRecognizer.h"
#include "phone/ui/TapGestureRecognizer.h"
#include "UIFixture.h"

using namespace phone;
using S = GestureRecognizerState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const char* stateWord(S s) {
    switch (s) {
        case S::Began: return "Began";
        case S::Changed: return "Changed";
        case S::Ended: return "Ended";
        case S::Cancelled: return "Cancelled";
        default: return "other";
    }
}

// What the probe views' actions saw; it outlives the views.
struct ProbeLog {
    bool alive = true;
    std::vector<std::string> fired;  // "tap Ended", or "tap on a freed view"
};

// A view whose recognisers' actions capture a plain `this`, as the app's screens do.
class ProbeView : public View {
public:
    ProbeView(const Rect& frame, std::shared_ptr<ProbeLog> log) : View(frame), log_(std::move(log)) {}
    ~ProbeView() override { log_->alive = false; }

    template <class G>
    std::shared_ptr<G> attach(const std::string& name) {
        auto log = log_;
        auto g = std::make_shared<G>([this, log, name](GestureRecognizer& r) {
            if (!log->alive) return log->fired.push_back(name + " on a freed view");
            ++fires;
            log->fired.push_back(name + " " + stateWord(r.state()));
        });
        addGestureRecognizer(*this, g);
        return g;
    }
    int fires = 0;

private:
    std::shared_ptr<ProbeLog> log_;
};

class GestureViewLifetimeTest : public phone::testing::UiScreensTest {
protected:
    void pinchOut(double from, double to, int steps) {
        for (int i = 1; i <= steps; ++i) {
            advance(0.02);
            double d = from + (to - from) * i / steps;
            window->sendTouches({{0, {150 - d, 150}, TouchPhase::Moved}, {1, {150 + d, 150}, TouchPhase::Moved}});
        }
    }
};

TEST_F(GestureViewLifetimeTest, ARecogniserWhoseViewLeavesTheWindowMidTouchFiresNothingMore) {
    enum class Change { Destroyed, RemovedButKept, SuperviewRemoved, MovedInsideTheWindow };
    struct Gesture {
        const char* name;
        std::function<void(ProbeView&)> attach;
        std::function<void()> before;  // the touch up to the change
        std::function<void()> after;   // the rest of it
        std::vector<std::string> firedBefore, firedAfter;
    };
    Point p{150, 150};
    const Gesture gestures[] = {
        {"a tap between down and up", [](ProbeView& v) { v.attach<TapGestureRecognizer>("tap"); },
         [&] { window->touchDown(0, p); advance(0.05); },
         [&] { window->touchUp(0, p); advance(0.5); },
         {}, {"tap Ended"}},
        {"a long press while it waits", [](ProbeView& v) { v.attach<LongPressGestureRecognizer>("press"); },
         [&] { window->touchDown(0, p); advance(0.2); },
         [&] { advance(1); window->touchUp(0, p); },
         {}, {"press Began", "press Ended"}},
        {"a long press under way", [](ProbeView& v) { v.attach<LongPressGestureRecognizer>("press"); },
         [&] { window->touchDown(0, p); advance(1); },
         [&] { window->touchMove(0, p + Point{4, 0}); window->touchUp(0, p + Point{4, 0}); },
         {"press Began"}, {"press Changed", "press Ended"}},
        {"a pinch under way",
         [](ProbeView& v) {
             v.setMultipleTouchEnabled(true);
             v.attach<PinchGestureRecognizer>("pinch");
         },
         [&] {
             window->sendTouches({{0, {130, 150}, TouchPhase::Began}, {1, {170, 150}, TouchPhase::Began}});
             pinchOut(20, 40, 2);
         },
         [&] {
             pinchOut(40, 50, 1);
             window->sendTouches({{0, {100, 150}, TouchPhase::Ended}, {1, {200, 150}, TouchPhase::Ended}});
         },
         {"pinch Began", "pinch Changed"}, {"pinch Changed", "pinch Ended"}},
    };
    for (const Gesture& g : gestures) {
        for (Change change : {Change::Destroyed, Change::RemovedButKept, Change::SuperviewRemoved,
                              Change::MovedInsideTheWindow}) {
            SCOPED_TRACE(::testing::Message() << g.name << ", change " << int(change));
            auto log = std::make_shared<ProbeLog>();
            auto elsewhere = addView({0, 0, 320, 400});  // beneath the holder
            auto holder = addView({0, 0, 320, 400});
            auto view = std::make_shared<ProbeView>(Rect{50, 50, 200, 200}, log);
            holder->addSubview(view);
            g.attach(*view);
            std::weak_ptr<GestureRecognizer> recogniser = gestureRecognizers(*view).front();
            RunLoop::main().runPending();
            const std::size_t idle = RunLoop::main().pendingCount();

            g.before();
            EXPECT_EQ(log->fired, g.firedBefore);
            log->fired.clear();
            switch (change) {
                case Change::Destroyed: view->removeFromSuperview(); view.reset(); break;
                case Change::RemovedButKept: view->removeFromSuperview(); break;
                case Change::SuperviewRemoved: holder->removeFromSuperview(); holder.reset(); view.reset(); break;
                case Change::MovedInsideTheWindow: elsewhere->addSubview(view); break;
            }
            if (change == Change::MovedInsideTheWindow) {
                g.after();
                EXPECT_EQ(log->fired, g.firedAfter);
            } else {
                RunLoop::main().runPending();  // the window's layout pass
                EXPECT_EQ(RunLoop::main().pendingCount(), idle) << "no timer of the recogniser waits";
                if (!view) {
                    EXPECT_TRUE(recogniser.expired()) << "the recogniser went with its view";
                }
                g.after();
                EXPECT_THAT(log->fired, IsEmpty());
            }
            if (holder) holder->removeFromSuperview();
            elsewhere->removeFromSuperview();
            advance(1);
        }
    }
}

TEST_F(GestureViewLifetimeTest, AnActionThatRemovesAViewStopsWhatWouldStillReachIt) {
    auto log = std::make_shared<ProbeLog>();

    // Its own view: the recogniser's next action does not run, nothing reads the freed view.
    auto view = std::make_shared<ProbeView>(Rect{50, 50, 200, 200}, log);
    window->addSubview(view);
    auto tap = std::make_shared<TapGestureRecognizer>([&view](GestureRecognizer&) {
        view->removeFromSuperview();
        view.reset();
    });
    addGestureRecognizer(*view, tap);
    tap->addTarget([log](GestureRecognizer&) { log->fired.push_back(log->alive ? "second action" : "second action on a freed view"); });
    tap.reset();
    this->tap({150, 150});
    EXPECT_FALSE(log->alive);
    EXPECT_THAT(log->fired, IsEmpty());

    // Another view's: a long press on the parent, running together with the child's tap, takes
    // the child away when it begins; the tap fires nothing at the lift.
    log = std::make_shared<ProbeLog>();
    auto parent = addView({0, 0, 320, 400});
    auto child = std::make_shared<ProbeView>(Rect{50, 50, 200, 200}, log);
    parent->addSubview(child);
    child->attach<TapGestureRecognizer>("tap");
    auto press = std::make_shared<LongPressGestureRecognizer>([&child](GestureRecognizer& r) {
        if (r.state() != S::Began) return;
        child->removeFromSuperview();
        child.reset();
    });
    press->setMinimumPressDuration(0.1);
    press->setShouldRecognizeSimultaneously([](GestureRecognizer&) { return true; });
    addGestureRecognizer(*parent, press);
    window->touchDown(0, {150, 150});
    advance(0.2);
    EXPECT_FALSE(log->alive);
    window->touchUp(0, {150, 150});
    EXPECT_THAT(log->fired, IsEmpty());

    // Two recognisers of one touch on two views: the first to fire takes the other's view away.
    log = std::make_shared<ProbeLog>();
    auto outer = std::make_shared<ProbeView>(Rect{0, 0, 320, 400}, log);
    window->addSubview(outer);
    auto inner = addView({50, 50, 200, 200}, outer.get());
    auto first = std::make_shared<TapGestureRecognizer>([&outer](GestureRecognizer&) {
        outer->removeFromSuperview();
        outer.reset();
    });
    first->setShouldRecognizeSimultaneously([](GestureRecognizer&) { return true; });
    addGestureRecognizer(*inner, first);
    outer->attach<TapGestureRecognizer>("outer tap");
    inner.reset();
    this->tap({150, 150});
    EXPECT_FALSE(log->alive);
    EXPECT_THAT(log->fired, IsEmpty());
}

TEST_F(GestureViewLifetimeTest, AViewThatLeavesTheWindowMidTouchIsCancelledOnceAndAControlStaysUsable) {
    class TouchLog : public View {
    public:
        using View::View;
        std::vector<std::string> phases;
        void touchesBegan(const TouchSet&, const Event*) override { phases.push_back("began"); }
        void touchesMoved(const TouchSet&, const Event*) override { phases.push_back("moved"); }
        void touchesEnded(const TouchSet&, const Event*) override { phases.push_back("ended"); }
        void touchesCancelled(const TouchSet&, const Event*) override { phases.push_back("cancelled"); }
    };
    auto plain = std::make_shared<TouchLog>(Rect{50, 50, 200, 200});
    window->addSubview(plain);
    window->touchDown(0, {100, 100});
    plain->removeFromSuperview();
    window->touchMove(0, {102, 100});
    window->touchUp(0, {102, 100});
    EXPECT_THAT(plain->phases, ElementsAre("began", "cancelled"));

    // Moved to another superview in the window, it follows the touch to its end.
    plain->phases.clear();
    auto other = addView({0, 0, 320, 400});
    window->addSubview(plain);
    window->touchDown(0, {100, 100});
    other->addSubview(plain);
    window->touchUp(0, {100, 100});
    EXPECT_THAT(plain->phases, ElementsAre("began", "ended"));

    // A button taken away while pressed sends no up event, and works again once it is back.
    int ups = 0, cancels = 0;
    auto button = std::make_shared<Button>(Rect{50, 250, 100, 40});
    button->addAction(ControlEventTouchUpInside | ControlEventTouchUpOutside, [&](Control&) { ++ups; });
    button->addAction(ControlEventTouchCancel, [&](Control&) { ++cancels; });
    window->addSubview(button);
    window->touchDown(0, {100, 270});
    EXPECT_TRUE(button->isHighlighted());
    button->removeFromSuperview();
    window->touchUp(0, {100, 270});
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(button->isTracking());
    EXPECT_FALSE(button->isHighlighted());
    window->addSubview(button);
    advance(1);
    tap({100, 270});
    EXPECT_EQ(ups, 1);
}

TEST_F(GestureViewLifetimeTest, ARecogniserTakenOffItsViewMidTouchFiresNothingMore) {
    auto log = std::make_shared<ProbeLog>();
    auto view = std::make_shared<ProbeView>(Rect{50, 50, 200, 200}, log);
    window->addSubview(view);
    auto tap = view->attach<TapGestureRecognizer>("tap");
    window->touchDown(0, {150, 150});
    removeGestureRecognizer(*view, tap.get());
    window->touchUp(0, {150, 150});
    EXPECT_THAT(log->fired, IsEmpty());
}

}  // namespace
