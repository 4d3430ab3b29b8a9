// Widget touches through the real event dispatcher and the scene's camera: the phases and the
// click, the pressed look following the finger, clipping and disabled or invisible ancestors,
// swallowing, propagation to parent widgets, and keyboard focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLEventFocus.h"
#include "quillon/base/QLEventListener.h"
#include "quillon/base/QLEventListenerTouch.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UIWidget.h"

using namespace quillon;
using namespace quillon::ui;
using quillon::testing::sizeIs;
using quillon::testing::UITest;

namespace {

// Records what a widget's callbacks receive.
struct TouchLog {
    // Phases are kept as the plain numbers of the enum, so a test can compare a whole gesture at
    // once: 0 began, 1 moved, 2 ended, 3 cancelled.
    std::vector<int> phases;
    int clicks = 0;
    void attach(Widget* w) {
        // Both callbacks hold this log by address, so it has to stay in place for as long as the
        // widget may still be touched.
        w->addTouchEventListener([this](Ref*, Widget::TouchEventType t) { phases.push_back(static_cast<int>(t)); });
        w->addClickEventListener([this](Ref*) { ++clicks; });
    }
};

// A container that records the phases its children hand up.
class InterceptingLayout : public Layout {
public:
    static InterceptingLayout* create() { return createAutoreleased<InterceptingLayout>(); }
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override {
        seen.push_back(static_cast<int>(event));
        // Acts on the widget that was touched, not on this container. The highlight cleared here
        // is what a later release goes by when it chooses between ended and cancelled.
        if (clearHighlightOnMove && event == TouchEventType::MOVED) sender->setHighlighted(false);
        Layout::interceptTouchEvent(event, sender, touch);
    }
    std::vector<int> seen;
    bool clearHighlightOnMove = false;
};

// Listens for focus events.
class FocusProbe : public EventListener {
public:
    // The vector is borrowed: the callback writes through the raw pointer, so it must outlive the
    // listener. Pairs hold the loser first and the gainer second.
    static FocusProbe* create(std::vector<std::pair<Widget*, Widget*>>* moves) {
        auto* probe = new FocusProbe();
        probe->init(Type::FOCUS, LISTENER_ID_FOCUS, [moves](Event* e) {
            auto* focus = static_cast<EventFocus*>(e);
            moves->emplace_back(focus->getWidgetLoseFocus(), focus->getWidgetGetFocus());
        });
        // Gives up the reference from new once the pool drains. From then on the dispatcher's
        // reference keeps the probe alive, so it has to be registered before that.
        probe->autorelease();
        return probe;
    }
    bool checkAvailable() override { return true; }
    EventListener* clone() override { return nullptr; }
};

class WidgetTouchTest : public UITest {
protected:
    // A touch-enabled widget of 40 x 40 with its bottom left at (x, y).
    Widget* button(Node* parent, float x, float y, float size = 40) {
        // The zero anchor makes the position the bottom left corner: button(scene, 10, 10) covers
        // 10 to 50 on both axes, and the points in the tests can be read against that. The parent
        // owns the widget; the returned pointer is borrowed.
        Widget* w = Widget::create();
        w->setContentSize(Size(size, size));
        w->setAnchorPoint(Vec2::ZERO);
        w->setPosition(Vec2(x, y));
        w->setTouchEnabled(true);
        parent->addChild(w);
        return w;
    }
};

}  // namespace

TEST_F(WidgetTouchTest, ATapInsideGivesBeganEndedAndAClick) {
    Widget* w = button(scene, 10, 10);
    TouchLog log;
    log.attach(w);
    press(20, 20);
    EXPECT_TRUE(w->isHighlighted());
    EXPECT_EQ(w->getTouchBeganPoint(), Vec2(20, 20));
    release(20, 20);
    EXPECT_FALSE(w->isHighlighted());
    EXPECT_EQ(log.phases, (std::vector<int>{0, 2}));
    EXPECT_EQ(log.clicks, 1);
}

TEST_F(WidgetTouchTest, TheFingerLeavingCancelsAndComingBackClicks) {
    Widget* w = button(scene, 10, 10);
    TouchLog out;
    out.attach(w);
    press(20, 20);
    move(30, 30);
    // (90, 90) is outside 10 to 50, yet the move still arrives as phase 1, because the widget that
    // claimed the press goes on following the finger. Leaving drops the highlight, and the lift
    // then gives 3 and no click.
    move(90, 90);
    EXPECT_FALSE(w->isHighlighted());
    release(90, 90);
    EXPECT_EQ(out.phases, (std::vector<int>{0, 1, 1, 3}));
    EXPECT_EQ(out.clicks, 0);

    TouchLog back;
    back.attach(w);
    press(20, 20);
    move(90, 90);
    move(25, 25);
    EXPECT_TRUE(w->isHighlighted());
    release(25, 25);
    EXPECT_EQ(back.phases, (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(back.clicks, 1);
}

TEST_F(WidgetTouchTest, ASystemCancelNeverClicks) {
    Widget* w = button(scene, 10, 10);
    TouchLog log;
    log.attach(w);
    press(20, 20);
    // The cancel lands on the very point of the press, inside the widget, so it is the kind of
    // event and not the position that rules out the click.
    cancel(20, 20);
    EXPECT_EQ(log.phases, (std::vector<int>{0, 3}));
    EXPECT_EQ(log.clicks, 0);
    EXPECT_FALSE(w->isHighlighted());
}

TEST_F(WidgetTouchTest, TouchesOutsideOnEmptyOrHiddenOrDisabledWidgetsAreNotClaimed) {
    Widget* w = button(scene, 10, 10);
    // Size 0 at (60, 60): the tap further down hits its corner exactly, which leaves the missing
    // area as the reason to refuse it.
    Widget* empty = button(scene, 60, 60, 0);
    TouchLog log, emptyLog;
    log.attach(w);
    emptyLog.attach(empty);
    tap(55, 55);  // outside
    tap(60, 60);  // on the empty widget
    w->setVisible(false);
    tap(20, 20);
    w->setVisible(true);
    w->setEnabled(false);
    tap(20, 20);
    EXPECT_TRUE(log.phases.empty());
    EXPECT_TRUE(emptyLog.phases.empty());
}

TEST_F(WidgetTouchTest, ADisabledWidgetAncestorOrAnInvisibleNodeAboveStopsTouches) {
    Layout* disabled = Layout::create();
    disabled->setContentSize(Size(120, 120));
    scene->addChild(disabled);
    // A plain Node stands between the disabled layout and the button, so the search for a disabled
    // ancestor has to carry on past nodes that are not widgets.
    Node* plain = Node::create();
    disabled->addChild(plain);
    Widget* underDisabled = button(plain, 10, 10);
    disabled->setEnabled(false);

    Node* hidden = Node::create();
    hidden->setVisible(false);
    scene->addChild(hidden);
    Widget* underHidden = button(hidden, 60, 60);

    TouchLog a, b;
    a.attach(underDisabled);
    b.attach(underHidden);
    tap(20, 20);
    tap(70, 70);
    EXPECT_TRUE(a.phases.empty());
    EXPECT_TRUE(b.phases.empty());
    disabled->setEnabled(true);
    tap(20, 20);
    EXPECT_EQ(a.phases, (std::vector<int>{0, 2}));
}

TEST_F(WidgetTouchTest, APartClippedAwayByALayoutIsNotTouchable) {
    // Both clipping types must give the same answer. The layout covers 0 to 50 and the button 30
    // to 70, so (60, 60) is on the button alone and (40, 40) on both.
    for (auto type : {Layout::ClippingType::STENCIL, Layout::ClippingType::SCISSOR}) {
        Layout* clip = Layout::create();
        clip->setContentSize(Size(50, 50));
        clip->setClippingType(type);
        clip->setClippingEnabled(true);
        scene->addChild(clip);
        Widget* w = button(clip, 30, 30);  // reaches out to (70, 70)
        TouchLog log;
        log.attach(w);
        tap(60, 60);  // on the widget, outside the layout
        EXPECT_TRUE(log.phases.empty());
        EXPECT_TRUE(w->isAffectedByClipping());
        tap(40, 40);
        EXPECT_EQ(log.phases, (std::vector<int>{0, 2}));
        // Left in the scene, this round's layout and button would share their place with those of
        // the next round.
        scene->removeChild(clip);
    }
}

TEST_F(WidgetTouchTest, TheWidgetDrawnLastSwallowsTheTouch) {
    // The squares cover 10 to 50 and 20 to 60, so (30, 30) lies on both, and the child added later
    // is drawn on top.
    Widget* below = button(scene, 10, 10);
    Widget* above = button(scene, 20, 20);
    TouchLog a, b;
    a.attach(below);
    b.attach(above);
    EXPECT_TRUE(above->isSwallowingTouches());
    tap(30, 30);
    EXPECT_TRUE(a.phases.empty());
    EXPECT_EQ(b.phases, (std::vector<int>{0, 2}));
    above->setTouchEnabled(false);
    EXPECT_FALSE(above->isSwallowingTouches());
    tap(30, 30);
    EXPECT_EQ(a.phases, (std::vector<int>{0, 2}));
}

TEST_F(WidgetTouchTest, EnablingTouchTwiceInstallsOneListener) {
    // Opens up the inherited listener pointer, so the test can see that a second
    // setTouchEnabled(true) keeps the very same object.
    struct ListenerView : Widget {
        EventListener* listener() const { return _touchListener; }
    };
    auto* w = createAutoreleased<ListenerView>();
    w->setContentSize(Size(40, 40));
    w->setAnchorPoint(Vec2::ZERO);
    w->setPosition(Vec2(10, 10));
    scene->addChild(w);
    w->setTouchEnabled(true);
    EventListener* first = w->listener();
    ASSERT_NE(first, nullptr);
    w->setTouchEnabled(true);
    EXPECT_EQ(w->listener(), first);
    // Lets the autorelease pool drop its references first; a count taken earlier could include
    // them.
    drain();
    EXPECT_EQ(first->getReferenceCount(), 2u);  // the widget's and the dispatcher's
    TouchLog log;
    log.attach(w);
    tap(20, 20);
    EXPECT_EQ(log.phases, (std::vector<int>{0, 2}));
}

TEST_F(WidgetTouchTest, EveryPhaseClimbsThroughTheParentWidgets) {
    InterceptingLayout* outer = InterceptingLayout::create();
    outer->setContentSize(Size(120, 120));
    scene->addChild(outer);
    // A plain Layout between the two: the outer one sees the phases only if the inner one passes
    // them on.
    Layout* inner = Layout::create();
    inner->setContentSize(Size(120, 120));
    outer->addChild(inner);
    Widget* w = button(inner, 10, 10);
    TouchLog log;
    log.attach(w);
    press(20, 20);
    move(22, 22);
    release(22, 22);
    EXPECT_EQ(outer->seen, (std::vector<int>{0, 1, 2}));

    // A scrolling parent that clears the highlight turns the lift into a cancel.
    outer->clearHighlightOnMove = true;
    press(20, 20);
    move(22, 22);
    release(22, 22);
    // The log was not reset, so the first three numbers belong to the earlier gesture and the last
    // three to this one. The click count stays at the 1 from before.
    EXPECT_EQ(log.phases, (std::vector<int>{0, 1, 2, 0, 1, 3}));
    EXPECT_EQ(log.clicks, 1);
}

TEST_F(WidgetTouchTest, AClickTakesTheFocusAndDispatchesOneFocusEvent) {
    std::vector<std::pair<Widget*, Widget*>> moves;
    director->getEventDispatcher()->addEventListenerWithFixedPriority(FocusProbe::create(&moves), 1);
    Widget* first = button(scene, 10, 10);
    Widget* second = button(scene, 60, 60);
    tap(20, 20);
    EXPECT_EQ(Widget::getFocusedWidget(), first);
    EXPECT_TRUE(first->isFocused());
    // Tapping the widget that already has the focus adds no event, so three taps leave two
    // entries, and the second is the move from first to second.
    tap(20, 20);
    tap(70, 70);
    EXPECT_EQ(Widget::getFocusedWidget(), second);
    EXPECT_FALSE(first->isFocused());
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1], std::make_pair(first, second));
    scene->removeChild(second);
    step();
    EXPECT_EQ(Widget::getFocusedWidget(), nullptr);  // its destruction clears the pointer
}

TEST_F(WidgetTouchTest, RemovingTheWidgetInsideItsClickCallbackKeepsItAliveUntilItReturns) {
    Widget* w = button(scene, 10, 10);
    bool ran = false;
    w->addClickEventListener([&](Ref* sender) {
        scene->removeChild(w);
        // Still alive: the callback's own reference holds it.
        EXPECT_TRUE(sizeIs(static_cast<Widget*>(sender)->getContentSize(), 40, 40));
        ran = true;
    });
    tap(20, 20);
    // Fails the test if the callback was not called, since the check inside it would then be
    // skipped unnoticed.
    EXPECT_TRUE(ran);
}

TEST_F(WidgetTouchTest, TheNextFocusCallbackChoosesTheWidget) {
    Widget* a = button(scene, 10, 10);
    Widget* b = button(scene, 60, 60);
    a->setFocused(true);
    a->onNextFocusedWidget = [b](Widget::FocusDirection) { return b; };
    EXPECT_EQ(a->findNextFocusedWidget(Widget::FocusDirection::RIGHT, a), b);
    EXPECT_EQ(Widget::getFocusedWidget(), b);
    // Without the callback, a widget that is not focused answers the current one.
    a->onNextFocusedWidget = nullptr;
    // The focus is on b by now, so a takes the unfocused path and hands back the current widget it
    // was given, which is a itself.
    EXPECT_EQ(a->findNextFocusedWidget(Widget::FocusDirection::RIGHT, a), a);
}
