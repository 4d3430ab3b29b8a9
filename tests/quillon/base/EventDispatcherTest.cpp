/*
 * Drives an event dispatcher with listeners that append their names to a shared trace, then checks
 * call order, registration state and the moment listeners are released. A probe can run a hook
 * inside its callback, which is how the tests change the registry in the middle of a dispatch. The
 * dispatcher subclass exposes the bookkeeping, and its send builds a named event and dispatches it
 * before returning. Probes start out owned by the autorelease pool, so tests that watch for
 * destruction empty the pool to leave only the holders under test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AssertionCapture.h"
#include "quillon/2d/QLNode.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLEventCustom.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventKeyboard.h"
#include "quillon/base/QLEventListenerCustom.h"
#include "quillon/base/QLEventListenerKeyboard.h"
#include "quillon/base/QLEventListenerTouch.h"

using namespace quillon;
using quillon_test::AssertionCapture;

namespace {

// A node whose running flag and children the test sets directly.
struct TestNode : Node {
    // The flag picks the starting state of listeners bound to the node: bound while it is true
    // they start unpaused, bound while it is false they start paused.
    explicit TestNode(bool running = true) { _running = running; }
    // Takes over the reference a fresh child has from new: the child list retains it and the
    // release gives up the original, so the parent's list is the owner left. Returning the child
    // allows chains such as root->add(x)->add(y), where y becomes a grandchild of root.
    TestNode* add(TestNode* child) {
        _children.pushBack(child);
        child->release();
        return child;
    }
};

// A custom listener that records its calls by name and whether it still exists.
struct Probe : EventListenerCustom {
    // The trace must outlive every call to the probe. The destroyed flag, when given, must outlive
    // the probe itself, because the destructor writes to it; a test whose flag is a local has to
    // see the probe die before its body ends.
    static Probe* make(const std::string& eventName, const std::string& name, std::vector<std::string>* trace,
                       bool* destroyed = nullptr) {
        auto* probe = new Probe();
        probe->destroyed = destroyed;
        // The callback lives inside the probe, so a bare pointer is enough here. Capturing a
        // counted reference would make the probe keep itself alive.
        probe->init(eventName, [probe, name, trace](EventCustom*) {
            // The name is recorded before the hook runs, so calls from a dispatch nested in the
            // hook land after it in the trace.
            trace->push_back(name);
            if (probe->onCall) probe->onCall();
        });
        // Hands the reference from new to the pool. Once the pool is cleared, the probe survives
        // only if a dispatcher or the test holds it too.
        probe->autorelease();
        return probe;
    }
    ~Probe() override {
        if (destroyed) *destroyed = true;
    }
    // Optional hook, set after make because it usually captures the dispatcher or other probes.
    // Assigning nullptr turns it off while the probe goes on recording.
    std::function<void()> onCall;
    bool* destroyed = nullptr;
};

// Opens the registry's insides to the checks.
struct Dispatcher : EventDispatcher {
    // Turns dispatching on explicitly, since events sent to a disabled dispatcher are dropped.
    Dispatcher() { setEnabled(true); }
    bool hasGroup(const std::string& id) const { return getListeners(id) != nullptr; }
    // Returns the raw sort mark of an id, or -1 when the map has no entry at all. The tests see 1
    // after a fixed-priority registration and 2 while a scene-graph sort waits, so -1 stays
    // distinct from both.
    int dirty(const std::string& id) const {
        auto it = _dirtyFlags.find(id);
        return it == _dirtyFlags.end() ? -1 : it->second;
    }
    // Counts listeners that were added during a dispatch and have not yet been moved into their
    // lists.
    size_t pendingAdditions() const { return _pendingAdditions.size(); }
    // Each call uses a fresh event on the stack, so a stop on an earlier event cannot carry over,
    // and a hook must not keep a pointer to the event past the dispatch.
    void send(const std::string& name) {
        EventCustom event(name);
        dispatchEvent(&event);
    }
};

// Drops the pool's references at once; a listener that nobody else retains is destroyed inside
// this call.
void clearPool() { PoolManager::getInstance()->getCurrentPool()->clear(); }

class EventDispatcherTest : public ::testing::Test {
protected:
    // Runs after the test body, when its local dispatcher is already gone. The trace is a member
    // and so still exists while the last probes die here.
    ~EventDispatcherTest() override { clearPool(); }
    std::vector<std::string> trace;
};

}  // namespace

// Order is negative fixed priorities ascending, then scene-graph listeners, then positive ones.
// Registration goes 2, scene, -1, -5, 1, so only sorting can produce -5, -1, scene, 1, 2.
TEST_F(EventDispatcherTest, FixedPrioritiesAroundSceneGraphListeners) {
    Dispatcher dispatcher;
    TestNode* node = new TestNode(true);
    dispatcher.addEventListenerWithFixedPriority(Probe::make("e", "plus2", &trace), 2);
    dispatcher.addEventListenerWithSceneGraphPriority(Probe::make("e", "scene", &trace), node);
    dispatcher.addEventListenerWithFixedPriority(Probe::make("e", "minus1", &trace), -1);
    dispatcher.addEventListenerWithFixedPriority(Probe::make("e", "minus5", &trace), -5);
    dispatcher.addEventListenerWithFixedPriority(Probe::make("e", "plus1", &trace), 1);
    dispatcher.send("e");
    EXPECT_EQ(trace, (std::vector<std::string>{"minus5", "minus1", "scene", "plus1", "plus2"}));
    // No scene runs, so the scene-graph sort still waits; the fixed sort is done.
    EXPECT_EQ(dispatcher.dirty("e"), 2);
    dispatcher.send("nobody");  // reaches nobody, harmless
    // Unbinds the listener first, so no binding to the node is left when the node goes.
    dispatcher.removeEventListenersForTarget(node);
    node->release();
}

// By priority the disabled probe at -1 would come first, but it is passed over. The stopper at 1
// then ends the run before the probe at 2 gets its turn.
TEST_F(EventDispatcherTest, StoppedDisabledPausedAndUnregistered) {
    Dispatcher dispatcher;
    Probe* stopper = Probe::make("e", "stopper", &trace);
    dispatcher.addEventListenerWithFixedPriority(stopper, 1);
    Probe* disabled = Probe::make("e", "disabled", &trace);
    disabled->setEnabled(false);
    dispatcher.addEventListenerWithFixedPriority(disabled, -1);
    dispatcher.addEventListenerWithFixedPriority(Probe::make("e", "after", &trace), 2);
    // Built by hand instead of through send, because the hook has to reach this very event to stop
    // it.
    EventCustom event("e");
    stopper->onCall = [&] { event.stopPropagation(); };
    dispatcher.dispatchEvent(&event);
    EXPECT_EQ(trace, std::vector<std::string>{"stopper"});

    trace.clear();
    dispatcher.setEnabled(false);
    dispatcher.send("e");  // lost, not queued
    dispatcher.setEnabled(true);
    EXPECT_TRUE(trace.empty());
}

// The dispatcher builds and registers the listener itself, at fixed priority 1. User data is
// passed as a plain pointer, so comparing addresses shows that each event delivered its own.
TEST_F(EventDispatcherTest, CustomEventsByNameReachTheSameListeners) {
    Dispatcher dispatcher;
    std::vector<void*> seen;
    EventListenerCustom* listener =
        dispatcher.addCustomEventListener("director_after_draw", [&](EventCustom* e) { seen.push_back(e->getUserData()); });
    EXPECT_EQ(listener->getFixedPriority(), 1);
    EXPECT_TRUE(listener->isRegistered());
    int a = 0, b = 0;
    EventCustom first("director_after_draw"), second("director_after_draw");
    first.setUserData(&a);
    second.setUserData(&b);
    dispatcher.dispatchEvent(&first);
    dispatcher.dispatchEvent(&second);
    EXPECT_EQ(seen, (std::vector<void*>{&a, &b}));
}

// Each rejected call must leave the probe unregistered, since the valid registration at priority 3
// comes after four of them.
TEST_F(EventDispatcherTest, RegistrationContracts) {
    AssertionCapture capture;
    Dispatcher dispatcher;
    TestNode* node = new TestNode();
    Probe* probe = Probe::make("e", "p", &trace);
    EXPECT_QLASSERT(dispatcher.addEventListenerWithSceneGraphPriority(nullptr, node), "Invalid parameters.");
    EXPECT_QLASSERT(dispatcher.addEventListenerWithSceneGraphPriority(probe, nullptr), "Invalid parameters.");
    EXPECT_QLASSERT(dispatcher.addEventListenerWithFixedPriority(nullptr, 1), "Invalid parameters.");
    EXPECT_QLASSERT(dispatcher.addEventListenerWithFixedPriority(probe, 0),
                    "0 priority is forbidden for fixed priority since it's used for scene graph based priority.");
    dispatcher.addEventListenerWithFixedPriority(probe, 3);
    EXPECT_QLASSERT(dispatcher.addEventListenerWithFixedPriority(probe, 3), "The listener has been registered.");
    EXPECT_QLASSERT(dispatcher.addEventListenerWithSceneGraphPriority(probe, node), "The listener has been registered.");
    // Outside a dispatch the removal takes effect at once, and the pool's reference keeps the
    // probe alive until it is bound to the node.
    dispatcher.removeEventListener(probe);
    dispatcher.addEventListenerWithSceneGraphPriority(probe, node);  // registrable again
    EXPECT_TRUE(probe->isRegistered());
    dispatcher.setPriority(probe, 5);  // a scene-graph listener is in no fixed list: kept
    // Still 0, the value reserved for scene-graph listeners: the 5 was not stored.
    EXPECT_EQ(probe->getFixedPriority(), 0);
    dispatcher.removeEventListenersForTarget(node);
    node->release();
}

// A one-by-one touch listener without onTouchBegan fails its availability check, so the registry
// takes no reference and creates no group. The count of 1 is the pool's.
TEST_F(EventDispatcherTest, UnavailableListenerIsNotRegisteredAndNotHeld) {
    AssertionCapture capture(false);
    Dispatcher dispatcher;
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    dispatcher.addEventListenerWithFixedPriority(listener, 1);
    EXPECT_EQ(capture.failures, std::vector<std::string>{"Invalid EventListenerTouchOneByOne!"});
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    EXPECT_FALSE(dispatcher.hasGroup(EventListenerTouchOneByOne::LISTENER_ID));
}

// At priority -10 the late probe would run before the adder at 1, so its absence from the first
// trace shows that the addition was deferred. The second event gives late, then adder.
TEST_F(EventDispatcherTest, ListenerAddedDuringADispatchWaitsForTheNextEvent) {
    Dispatcher dispatcher;
    Probe* adder = Probe::make("e", "adder", &trace);
    Probe* late = Probe::make("e", "late", &trace);
    adder->onCall = [&] {
        // The hook runs again on the second event, when a repeated registration would trip the
        // assertion for listeners already registered.
        if (!late->isRegistered()) dispatcher.addEventListenerWithFixedPriority(late, -10);
    };
    dispatcher.addEventListenerWithFixedPriority(adder, 1);
    dispatcher.send("e");
    EXPECT_EQ(trace, std::vector<std::string>{"adder"});
    // The queue is emptied as the outermost dispatch ends, before send returns.
    EXPECT_EQ(dispatcher.pendingAdditions(), 0u);
    trace.clear();
    dispatcher.send("e");
    EXPECT_EQ(trace, (std::vector<std::string>{"late", "adder"}));
}

TEST_F(EventDispatcherTest, ListenerRemovedDuringADispatchIsSkippedAndReleasedAtTheEnd) {
    Dispatcher dispatcher;
    bool victimGone = false;
    Probe* remover = Probe::make("e", "remover", &trace);
    Probe* victim = Probe::make("e", "victim", &trace, &victimGone);
    dispatcher.addEventListenerWithFixedPriority(remover, 1);
    dispatcher.addEventListenerWithFixedPriority(victim, 2);
    clearPool();  // only the registry holds them now
    remover->onCall = [&] {
        // Unregisters the victim but leaves it in the list being walked, so the walk is not
        // disturbed and the pointer stays valid for the rest of the hook.
        dispatcher.removeEventListener(victim);
        EXPECT_FALSE(victimGone);  // still in its list until the dispatch ends
        // A nested dispatch does not apply changes either.
        dispatcher.send("nested");
        EXPECT_FALSE(victimGone);
    };
    dispatcher.send("e");
    EXPECT_EQ(trace, std::vector<std::string>{"remover"});
    EXPECT_TRUE(victimGone);
    // The hook still refers to the destroyed victim, so the remover must not receive another "e";
    // this takes it out of the registry.
    dispatcher.removeEventListener(remover);
}

TEST_F(EventDispatcherTest, RemovingAPendingListenerDropsIt) {
    Dispatcher dispatcher;
    bool pendingGone = false;
    Probe* adder = Probe::make("e", "adder", &trace);
    Probe* pending = Probe::make("e", "pending", &trace, &pendingGone);
    // The test's own reference, so the probe can still be inspected after the dispatcher and the
    // pool let go. The release at the end balances it.
    pending->retain();
    adder->onCall = [&] {
        dispatcher.addEventListenerWithFixedPriority(pending, 5);
        dispatcher.setPriority(pending, 7);  // pending: no effect
        EXPECT_EQ(pending->getFixedPriority(), 5);
        // Takes the probe out of the waiting queue, so the end of the dispatch has nothing to move
        // into the list.
        dispatcher.removeEventListener(pending);
    };
    dispatcher.addEventListenerWithFixedPriority(adder, 1);
    dispatcher.send("e");
    // With the hook still set, the second event would add and remove the probe all over again.
    adder->onCall = nullptr;
    dispatcher.send("e");
    EXPECT_EQ(trace, (std::vector<std::string>{"adder", "adder"}));
    EXPECT_FALSE(pending->isRegistered());
    clearPool();
    EXPECT_EQ(pending->getReferenceCount(), 1u);  // the dispatcher holds nothing
    pending->release();
    EXPECT_TRUE(pendingGone);
}

// Changing b from 2 to -1 moves it ahead of a at 1. Unlike registration, which refuses 0,
// setPriority accepts it.
TEST_F(EventDispatcherTest, SetPriorityReordersAndAcceptsZero) {
    Dispatcher dispatcher;
    Probe* a = Probe::make("e", "a", &trace);
    Probe* b = Probe::make("e", "b", &trace);
    dispatcher.addEventListenerWithFixedPriority(a, 1);
    dispatcher.addEventListenerWithFixedPriority(b, 2);
    dispatcher.setPriority(b, -1);
    dispatcher.send("e");
    dispatcher.setPriority(b, 0);
    EXPECT_EQ(b->getFixedPriority(), 0);
    dispatcher.send("e");  // 0 sorts among the fixed priorities, before 1
    EXPECT_EQ(trace, (std::vector<std::string>{"b", "a", "b", "a"}));
    // Passes if the call with a null listener simply returns.
    dispatcher.setPriority(nullptr, 3);
}

TEST_F(EventDispatcherTest, RemoveAllKeepsInternalIdsAndDestructionReleasesThem) {
    bool internalGone = false, otherGone = false;
    {
        // The inner scope ends the dispatcher before the test does, so the release of the kept
        // listener can be observed.
        Dispatcher dispatcher;
        dispatcher.addEventListenerWithFixedPriority(
            Probe::make("event_come_to_background", "bg", &trace, &internalGone), 1);
        dispatcher.addEventListenerWithFixedPriority(Probe::make("event_renderer_recreated", "gl", &trace), 1);
        dispatcher.addEventListenerWithFixedPriority(Probe::make("e", "other", &trace, &otherGone), 1);
        clearPool();
        // No dispatch is running and the pool is already empty, so the ordinary listener dies
        // inside this call, while the one under the internal id stays and still gets its event.
        dispatcher.removeAllEventListeners();
        EXPECT_TRUE(otherGone);
        EXPECT_FALSE(internalGone);
        EXPECT_FALSE(dispatcher.hasGroup("e"));
        dispatcher.send("event_come_to_background");
        EXPECT_EQ(trace, std::vector<std::string>{"bg"});
    }
    EXPECT_TRUE(internalGone);
}

// The mark is 1 because no dispatch has sorted the list yet. Removing the last listener erases
// both the group and its entry, so the helper reports -1 afterwards.
TEST_F(EventDispatcherTest, LastRemovalOutsideADispatchDropsTheGroupAndItsDirtyFlag) {
    Dispatcher dispatcher;
    Probe* only = Probe::make("e", "only", &trace);
    dispatcher.addEventListenerWithFixedPriority(only, 1);
    EXPECT_TRUE(dispatcher.hasGroup("e"));
    EXPECT_EQ(dispatcher.dirty("e"), 1);
    dispatcher.removeEventListener(only);
    EXPECT_FALSE(dispatcher.hasGroup("e"));
    EXPECT_EQ(dispatcher.dirty("e"), -1);
}

// The end of a dispatch purges only the list of the id it dispatched. Removing "b" from inside "a"
// therefore unregisters b1 at once but leaves it held until "b" is sent.
TEST_F(EventDispatcherTest, IdRemovedDuringAnotherIdsDispatchWaitsForItsOwnDispatch) {
    Dispatcher dispatcher;
    bool gone = false;
    Probe* trigger = Probe::make("a", "trigger", &trace);
    Probe* other = Probe::make("b", "b1", &trace, &gone);
    dispatcher.addEventListenerWithFixedPriority(trigger, 1);
    dispatcher.addEventListenerWithFixedPriority(other, 1);
    clearPool();
    trigger->onCall = [&] { dispatcher.removeEventListenersForListenerID("b"); };
    dispatcher.send("a");
    EXPECT_FALSE(gone);  // unregistered, still in its list
    // Reading the probe is valid here only because its list still holds it; after "b" is sent the
    // pointer dangles.
    EXPECT_FALSE(other->isRegistered());
    dispatcher.send("b");  // never called; purged and released by its own dispatch
    EXPECT_TRUE(gone);
    EXPECT_EQ(trace, std::vector<std::string>{"trigger"});
    dispatcher.removeEventListener(trigger);
}

TEST_F(EventDispatcherTest, SceneGraphListenersFollowTheirNodes) {
    Dispatcher dispatcher;
    TestNode* parent = new TestNode(false);
    // The child belongs to the parent's list, so the single release of the parent at the end
    // covers both nodes.
    TestNode* child = parent->add(new TestNode(false));
    Probe* onParent = Probe::make("e", "parent", &trace);
    Probe* onChild = Probe::make("e", "child", &trace);
    dispatcher.addEventListenerWithSceneGraphPriority(onParent, parent);
    dispatcher.addEventListenerWithSceneGraphPriority(onChild, child);
    EXPECT_TRUE(onParent->isPaused());  // the node is not running
    dispatcher.send("e");
    EXPECT_TRUE(trace.empty());

    // Resuming does not look at the running flag: both listeners become active although neither
    // node runs, and the child is reached only through the recursive argument.
    dispatcher.resumeEventListenersForTarget(parent, true);
    EXPECT_FALSE(onParent->isPaused());
    EXPECT_FALSE(onChild->isPaused());
    dispatcher.pauseEventListenersForTarget(parent);  // not recursive: only the parent
    EXPECT_TRUE(onParent->isPaused());
    EXPECT_FALSE(onChild->isPaused());
    dispatcher.send("e");
    EXPECT_EQ(trace, std::vector<std::string>{"child"});
    dispatcher.pauseEventListenersForTarget(parent, true);
    EXPECT_TRUE(onChild->isPaused());

    // A listener placed while its node runs is unpaused at once.
    TestNode* running = new TestNode(true);
    Probe* onRunning = Probe::make("e", "running", &trace);
    dispatcher.addEventListenerWithSceneGraphPriority(onRunning, running);
    EXPECT_FALSE(onRunning->isPaused());
    EXPECT_EQ(onRunning->getAssociatedNode(), running);
    EXPECT_EQ(onRunning->getFixedPriority(), 0);

    // Removal also clears the listener's link to its node. The probes can still be read because
    // the pool holds them.
    dispatcher.removeEventListenersForTarget(parent, true);
    EXPECT_FALSE(onParent->isRegistered());
    EXPECT_FALSE(onChild->isRegistered());
    EXPECT_EQ(onChild->getAssociatedNode(), nullptr);
    dispatcher.removeEventListenersForTarget(running);
    // The group disappears only now, after the last of its three listeners is gone.
    EXPECT_FALSE(dispatcher.hasGroup("e"));
    parent->release();
    running->release();
}

// The trigger at -1 runs ahead of the scene-graph listener, so its hook removes that listener
// before its turn comes.
TEST_F(EventDispatcherTest, NodeRemovalDuringADispatchTakesPendingListenersToo) {
    Dispatcher dispatcher;
    TestNode* node = new TestNode(true);
    Probe* trigger = Probe::make("e", "trigger", &trace);
    Probe* pending = Probe::make("e", "pending", &trace);
    Probe* bound = Probe::make("e", "bound", &trace);
    dispatcher.addEventListenerWithSceneGraphPriority(bound, node);
    trigger->onCall = [&] {
        // This listener only waits in the queue, so pausing and removing by node must search the
        // queue as well as the lists.
        dispatcher.addEventListenerWithSceneGraphPriority(pending, node);
        dispatcher.pauseEventListenersForTarget(node);
        EXPECT_TRUE(pending->isPaused());
        dispatcher.removeEventListenersForTarget(node);
    };
    dispatcher.addEventListenerWithFixedPriority(trigger, -1);
    dispatcher.send("e");
    // Keeps the second event from registering the pending probe again; the trace then shows that
    // neither node listener came back.
    trigger->onCall = nullptr;
    dispatcher.send("e");
    EXPECT_EQ(trace, (std::vector<std::string>{"trigger", "trigger"}));
    EXPECT_FALSE(pending->isRegistered());
    EXPECT_FALSE(bound->isRegistered());
    EXPECT_EQ(dispatcher.pendingAdditions(), 0u);
    node->release();
}

// The listener sits two levels below root, so both marking and removing from root have to walk the
// subtree to find it.
TEST_F(EventDispatcherTest, NodeChangesMarkItsListenerIdsForResorting) {
    Dispatcher dispatcher;
    TestNode* root = new TestNode(true);
    TestNode* leaf = root->add(new TestNode(true))->add(new TestNode(true));
    auto* keyboard = EventListenerKeyboard::create();
    std::vector<std::string> keys;
    keyboard->onKeyPressed = [&](EventKeyboard::KeyCode, Event* e) {
        keys.push_back(e->getCurrentTarget() == leaf ? "leaf" : "other");
    };
    dispatcher.addEventListenerWithSceneGraphPriority(keyboard, leaf);
    EventKeyboard press(EventKeyboard::KeyCode::KEY_BACK, true);
    dispatcher.dispatchEvent(&press);
    EXPECT_EQ(keys, std::vector<std::string>{"leaf"});  // the current target is the listener's node
    EXPECT_EQ(press.getCurrentTarget(), leaf);
    dispatcher.setDirtyForNode(root);  // reaches the leaf through the subtree
    dispatcher.dispatchEvent(&press);
    // With no scene running the scene-graph sort cannot be done, so the mark survives the
    // dispatch.
    EXPECT_EQ(dispatcher.dirty(EventListenerKeyboard::LISTENER_ID), 2);
    dispatcher.removeEventListenersForTarget(root, true);
    root->release();
}

TEST_F(EventDispatcherTest, TouchListenersRegisterUnderTheirIds) {
    Dispatcher dispatcher;
    auto* oneByOne = EventListenerTouchOneByOne::create();
    // One callback is needed on each listener, because the registry refuses a touch listener that
    // fails its availability check.
    oneByOne->onTouchBegan = [](Touch*, Event*) { return true; };
    auto* allAtOnce = EventListenerTouchAllAtOnce::create();
    allAtOnce->onTouchesEnded = [](const std::vector<Touch*>&, Event*) {};
    dispatcher.addEventListenerWithFixedPriority(oneByOne, -1);
    dispatcher.addEventListenerWithFixedPriority(allAtOnce, 1);
    EXPECT_TRUE(dispatcher.hasGroup("__ql_touch_one_by_one"));
    EXPECT_TRUE(dispatcher.hasGroup("__ql_touch_all_at_once"));
    // Outside a dispatch the emptied group goes right away, and the listener itself lives on
    // through the pool.
    dispatcher.removeEventListenersForListenerID("__ql_touch_one_by_one");
    EXPECT_FALSE(dispatcher.hasGroup("__ql_touch_one_by_one"));
    EXPECT_FALSE(oneByOne->isRegistered());
}
