/*
 * Tests events, touches and listeners by themselves, without a dispatcher: their starting values,
 * what makes a listener available, what a clone carries over and how each kind unpacks an event.
 * Listeners come out of create owned by the autorelease pool, so the tests that make them open
 * with a guard that empties the pool at scope end. To run a listener the way a dispatcher would, a
 * small helper calls the callback stored in the base class.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssertionCapture.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLEventAcceleration.h"
#include "quillon/base/QLEventCustom.h"
#include "quillon/base/QLEventKeyboard.h"
#include "quillon/base/QLEventListenerAcceleration.h"
#include "quillon/base/QLEventListenerCustom.h"
#include "quillon/base/QLEventListenerKeyboard.h"
#include "quillon/base/QLEventListenerTouch.h"
#include "quillon/base/QLEventTouch.h"

using namespace quillon;
using quillon_test::AssertionCapture;

namespace {
// Listeners are autoreleased; clear the pool between tests.
struct ClearPool {
    // Declare the guard first in a test: locals are destroyed in reverse order, so the listeners
    // die after everything declared later. Their callbacks may capture such locals by reference
    // and must not run that late.
    ~ClearPool() { PoolManager::getInstance()->getCurrentPool()->clear(); }
};
}  // namespace

TEST(Events, TypesAndConstruction) {
    EventTouch touch;
    EXPECT_EQ(touch.getType(), Event::Type::TOUCH);
    EXPECT_TRUE(touch.getTouches().empty());
    // Room for 15 touches is reserved at construction, so adding up to that many does not
    // reallocate the vector.
    EXPECT_GE(touch.getTouches().capacity(), 15u);
    EXPECT_FALSE(touch.isStopped());
    EXPECT_EQ(touch.getCurrentTarget(), nullptr);

    Acceleration sample;
    sample.x = 0.5;
    sample.timestamp = 12.0;
    EventAcceleration acc(sample);
    sample.x = 9.0;  // the event holds its own copy
    EXPECT_EQ(acc.getType(), Event::Type::ACCELERATION);
    EXPECT_EQ(acc.getAcceleration().x, 0.5);
    EXPECT_EQ(acc.getAcceleration().timestamp, 12.0);

    EventCustom custom("config_file_loaded");
    EXPECT_EQ(custom.getType(), Event::Type::CUSTOM);
    EXPECT_EQ(custom.getEventName(), "config_file_loaded");
    EXPECT_EQ(custom.getUserData(), nullptr);
    int data = 0;
    // The event stores just the address, so the data must stay alive for as long as a listener may
    // read it.
    custom.setUserData(&data);
    EXPECT_EQ(custom.getUserData(), &data);
}

// The first update sets the current, previous and start points all to (10, 20). The second, to
// (15, 25), moves the old current point into previous and leaves the start alone.
TEST(Touch, FirstUpdateCapturesTheStartPoint) {
    Touch touch;
    EXPECT_EQ(touch.getID(), 0);
    touch.setTouchInfo(3, 10.0f, 20.0f);
    EXPECT_EQ(touch.getID(), 3);
    EXPECT_TRUE(touch.getPreviousLocationInView().equals(touch.getLocationInView()));
    EXPECT_TRUE(touch.getStartLocationInView().equals(Vec2(10.0f, 20.0f)));
    touch.setTouchInfo(3, 15.0f, 25.0f, 0.5f, 1.0f);
    EXPECT_TRUE(touch.getPreviousLocationInView().equals(Vec2(10.0f, 20.0f)));
    EXPECT_TRUE(touch.getLocationInView().equals(Vec2(15.0f, 25.0f)));
    EXPECT_TRUE(touch.getStartLocationInView().equals(Vec2(10.0f, 20.0f)));
    EXPECT_EQ(touch.getCurrentForce(), 0.5f);
    // Leaving out the force arguments resets both values to 0, so the earlier 0.5 and 1.0 do not
    // linger.
    touch.setTouchInfo(3, 16.0f, 26.0f);
    EXPECT_EQ(touch.getCurrentForce(), 0.0f);
    EXPECT_EQ(touch.getMaxForce(), 0.0f);
}

TEST(EventListener, KindsTypesIdsAndFreshState) {
    ClearPool clear;
    struct Row {
        EventListener* listener;
        EventListener::Type type;
        std::string id;
    };
    // The four built-in kinds each have a fixed id, while a custom listener uses its event name as
    // the id, which is what lets a named event find it.
    const std::vector<Row> rows = {
        {EventListenerTouchOneByOne::create(), EventListener::Type::TOUCH_ONE_BY_ONE, "__ql_touch_one_by_one"},
        {EventListenerTouchAllAtOnce::create(), EventListener::Type::TOUCH_ALL_AT_ONCE, "__ql_touch_all_at_once"},
        {EventListenerKeyboard::create(), EventListener::Type::KEYBOARD, "__ql_keyboard"},
        {EventListenerAcceleration::create([](Acceleration*, Event*) {}), EventListener::Type::ACCELERATION,
         "__ql_acceleration"},
        {EventListenerCustom::create("event_renderer_recreated", [](EventCustom*) {}), EventListener::Type::CUSTOM,
         "event_renderer_recreated"},
    };
    for (const Row& row : rows) {
        ASSERT_NE(row.listener, nullptr) << row.id;
        EXPECT_EQ(row.listener->getType(), row.type) << row.id;
        EXPECT_EQ(row.listener->getListenerID(), row.id);
        // A new listener is enabled but paused and unregistered.
        EXPECT_TRUE(row.listener->isPaused()) << row.id;
        EXPECT_FALSE(row.listener->isRegistered()) << row.id;
        EXPECT_TRUE(row.listener->isEnabled()) << row.id;
        EXPECT_EQ(row.listener->getFixedPriority(), 0);
        EXPECT_EQ(row.listener->getAssociatedNode(), nullptr);
        EXPECT_TRUE(PoolManager::getInstance()->getCurrentPool()->contains(row.listener)) << row.id;
        // The one reference is the pool's, so whoever wants to keep a listener past the next
        // clearing must retain or register it.
        EXPECT_EQ(row.listener->getReferenceCount(), 1u);
    }
    // No listener in the table carries these three ids, so they are checked as constants.
    EXPECT_EQ(LISTENER_ID_MOUSE, "__ql_mouse");
    EXPECT_EQ(LISTENER_ID_FOCUS, "__ql_focus_event");
    EXPECT_EQ(LISTENER_ID_GAME_CONTROLLER, "__ql_controller");
}

// A one-by-one listener needs onTouchBegan, and onTouchMoved alone does not help. For the
// all-at-once kind onTouchesCancelled alone is enough, as is onKeyReleased for the keyboard.
TEST(EventListener, CheckAvailableByKind) {
    ClearPool clear;
    AssertionCapture capture(false);

    auto* oneByOne = EventListenerTouchOneByOne::create();
    oneByOne->onTouchMoved = [](Touch*, Event*) {};
    EXPECT_FALSE(oneByOne->checkAvailable());
    oneByOne->onTouchBegan = [](Touch*, Event*) { return true; };
    EXPECT_TRUE(oneByOne->checkAvailable());

    auto* allAtOnce = EventListenerTouchAllAtOnce::create();
    EXPECT_FALSE(allAtOnce->checkAvailable());
    allAtOnce->onTouchesCancelled = [](const std::vector<Touch*>&, Event*) {};
    EXPECT_TRUE(allAtOnce->checkAvailable());

    auto* keyboard = EventListenerKeyboard::create();
    EXPECT_FALSE(keyboard->checkAvailable());
    keyboard->onKeyReleased = [](EventKeyboard::KeyCode, Event*) {};
    EXPECT_TRUE(keyboard->checkAvailable());

    // create must return an object even for a null callback, since the check is called on its
    // result without a null test.
    EXPECT_FALSE(EventListenerAcceleration::create(nullptr)->checkAvailable());
    EXPECT_FALSE(EventListenerCustom::create("x", nullptr)->checkAvailable());
    EXPECT_TRUE(EventListenerCustom::create("x", [](EventCustom*) {})->checkAvailable());

    // Five checks fail above but only four messages are recorded: a custom listener without a
    // callback is refused silently.
    EXPECT_EQ(capture.failures,
              (std::vector<std::string>{"Invalid EventListenerTouchOneByOne!", "Invalid EventListenerTouchAllAtOnce!",
                                        "Invalid EventListenerKeyboard!", "onAccelerationEvent can't be nullptr!"}));
}

TEST(EventListener, ClonesAreNewUnregisteredCopies) {
    ClearPool clear;
    Touch touch;
    auto* original = EventListenerTouchOneByOne::create();
    int began = 0;
    original->onTouchBegan = [&](Touch*, Event*) { return ++began > 0; };
    original->setSwallowTouches(true);
    // Puts a touch into the claimed list by hand, to show that a clone copies the list's pointers
    // along with the swallow flag.
    original->_claimedTouches.push_back(&touch);
    auto* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_TRUE(copy->isSwallowTouches());
    EXPECT_EQ(copy->_claimedTouches, std::vector<Touch*>{&touch});
    EXPECT_FALSE(copy->isRegistered());
    // The copied callback still refers to the same local counter, so one call through the copy
    // raises it from 0 to 1. The null event is fine because the lambda ignores it.
    copy->onTouchBegan(&touch, nullptr);
    EXPECT_EQ(began, 1);

    std::vector<std::string> heard;
    auto* custom = EventListenerCustom::create("game_event", [&](EventCustom* e) { heard.push_back(e->getEventName()); });
    EventListenerCustom* customCopy = custom->clone();
    EXPECT_EQ(customCopy->getListenerID(), "game_event");
    EXPECT_TRUE(customCopy->checkAvailable());
}

// The base callback a dispatcher calls: what each kind does with an event.
struct CallbackPeek : EventListener {
    static void call(EventListener* listener, Event* event) {
        // Naming the member through CallbackPeek meets the access rule for a protected member,
        // while the resulting pointer is typed as a member of EventListener. It can therefore be
        // applied to a listener of any kind, not just to a CallbackPeek.
        std::function<void(Event*)> EventListener::*callback = &CallbackPeek::_onEvent;
        (listener->*callback)(event);
    }
};

// Each kind casts the plain event to its own type and passes on what its callback expects. The
// casts rely on the event matching the listener's kind, so each listener here gets only events of
// its kind.
TEST(EventListener, BaseCallbacksRouteTheirEvents) {
    ClearPool clear;
    std::vector<std::string> calls;
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) {
        calls.push_back("released " + std::to_string(static_cast<int>(code)));
    };
    EventKeyboard pressed(EventKeyboard::KeyCode::KEY_BACK, true);
    EventKeyboard released(EventKeyboard::KeyCode::KEY_BACK, false);
    // An unset key callback has to be skipped, because calling an empty std::function would throw.
    CallbackPeek::call(keyboard, &pressed);  // no onKeyPressed: nothing
    CallbackPeek::call(keyboard, &released);

    Acceleration sample;
    sample.y = -1.0;
    EventAcceleration accEvent(sample);
    // The callback gets the sample carried by the event, not the event's own type, so y of -1.0 is
    // logged as "acc -1".
    auto* acc = EventListenerAcceleration::create([&](Acceleration* a, Event*) {
        calls.push_back("acc " + std::to_string(static_cast<int>(a->y)));
    });
    CallbackPeek::call(acc, &accEvent);

    EventCustom custom("named");
    auto* customListener = EventListenerCustom::create("named", [&](EventCustom* e) { calls.push_back(e->getEventName()); });
    CallbackPeek::call(customListener, &custom);
    EXPECT_EQ(calls, (std::vector<std::string>{"released " + std::to_string(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK)),
                                               "acc -1", "named"}));
}
