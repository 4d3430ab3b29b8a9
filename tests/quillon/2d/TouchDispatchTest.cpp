/*
 * Checks who hears a touch, in which order and for how long. Listeners on overlapping nodes write
 * their calls to one shared trace, events are dispatched by hand, and the trace is compared as a
 * whole, so a call too many fails as surely as a missing one. The answer given at the began phase
 * decides the rest: a claimer gets the later phases, and a swallowing claimer also keeps the touch
 * from those asked after it. The scene has to be entered before anything is sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "quillon/2d/QLScene.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventListenerTouch.h"
#include "quillon/base/QLEventTouch.h"
#include "quillon/base/QLTouch.h"

using namespace quillon;
using quillon::testing::SceneTest;

namespace {
// A running scene with overlapping listener nodes; touches are dispatched by hand.
class TouchDispatchTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        director = Director::getInstance();
        dispatcher = director->getEventDispatcher();
        dispatcher->setEnabled(true);
        scene = Scene::create();
        director->runWithScene(scene);
        // One turn of the loop makes the scene the running one before the tests hang listeners on
        // its nodes.
        static_cast<DisplayLinkDirector*>(director)->mainLoop();  // the scene enters
        touch = new Touch();
        touch->setTouchInfo(1, 10, 10);
    }
    // Undoes SetUp in reverse: the director ends and its loop turns once more, then the touch made
    // with new gives up its reference, and the base class comes last.
    void TearDown() override {
        director->end();
        static_cast<DisplayLinkDirector*>(director)->mainLoop();
        touch->release();
        SceneTest::TearDown();
    }
    // A one-by-one listener on the node that records its calls and claims when asked to.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name and the claim are captured by value because the handlers run long after this
        // call has returned.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            trace.push_back(name + ".began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { trace.push_back(name + ".moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { trace.push_back(name + ".ended"); };
        // Without a node the listener is returned unregistered, and the caller adds it with a
        // fixed priority.
        if (node) {
            dispatcher->addEventListenerWithSceneGraphPriority(l, node);
        }
        return l;
    }
    // Without a list the fixture's own touch is sent. The event lives only for this call, and the
    // tests read the trace straight after it.
    void send(EventTouch::EventCode code, std::vector<Touch*> touches = {}) {
        EventTouch event;
        event.setEventCode(code);
        event.setTouches(touches.empty() ? std::vector<Touch*>{touch} : touches);
        dispatcher->dispatchEvent(&event);
    }
    // z orders the node among its siblings, globalZ across the whole scene.
    Node* child(Node* parent, int z, float globalZ = 0) {
        Node* n = Node::create();
        n->setGlobalZOrder(globalZ);
        parent->addChild(n, z);
        return n;
    }
    Director* director = nullptr;
    EventDispatcher* dispatcher = nullptr;
    Scene* scene = nullptr;
    Touch* touch = nullptr;
    std::vector<std::string> trace;
};
}  // namespace

// Fixed priority -1 comes before the scene's nodes and 1 after them. Among the nodes the order is
// the drawing order reversed: back is drawn after its child at -1 and before its child at 2, so
// they are asked as aboveBack, back, behindBack. Nobody claims, so the touch goes all the way
// down.
TEST_F(TouchDispatchTest, ListenersAreAskedByPriorityThenTopmostNodeFirst) {
    Node* back = child(scene, 0);
    Node* front = child(scene, 1);
    Node* behindBack = child(back, -1);
    Node* aboveBack = child(back, 2);
    Node* lifted = child(scene, -5, 1.0f);  // a higher global Z wins wherever it stands
    listen(back, "back", false, false);
    listen(front, "front", false, false);
    listen(behindBack, "behindBack", false, false);
    listen(aboveBack, "aboveBack", false, false);
    listen(lifted, "lifted", false, false);
    auto* first = listen(nullptr, "first", false, false);
    dispatcher->addEventListenerWithFixedPriority(first, -1);
    auto* last = listen(nullptr, "last", false, false);
    dispatcher->addEventListenerWithFixedPriority(last, 1);
    send(EventTouch::EventCode::BEGAN);
    EXPECT_EQ(trace, (std::vector<std::string>{"first.began", "lifted.began", "front.began", "aboveBack.began",
                                               "back.began", "behindBack.began", "last.began"}));

    trace.clear();
    // Back's whole subtree moves ahead with it; the order has to be worked out anew after the
    // change.
    front->setLocalZOrder(-1);  // now drawn first of the scene's children
    send(EventTouch::EventCode::BEGAN);
    EXPECT_EQ(trace, (std::vector<std::string>{"first.began", "lifted.began", "aboveBack.began", "back.began",
                                               "behindBack.began", "front.began", "last.began"}));
}

TEST_F(TouchDispatchTest, ASwallowingClaimerKeepsTheTouchAndGetsItsLaterPhases) {
    Node* back = child(scene, 0);
    Node* front = child(scene, 1);
    listen(back, "back", true, false);
    listen(front, "front", true, true);
    std::vector<size_t> allAtOnce;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) { allAtOnce.push_back(touches.size()); };
    dispatcher->addEventListenerWithFixedPriority(all, 1);

    Touch* other = new Touch();
    // A different id from the fixture's touch, so the two are claimed separately.
    other->setTouchInfo(2, 50, 50);
    send(EventTouch::EventCode::BEGAN, {touch, other});
    // Each touch is claimed and swallowed by the front node; the all-at-once listener gets nothing.
    EXPECT_EQ(trace, (std::vector<std::string>{"front.began", "front.began"}));
    EXPECT_TRUE(allAtOnce.empty());

    trace.clear();
    // Only the fixture's touch is sent from here on, so each phase appears once although two
    // touches were claimed.
    send(EventTouch::EventCode::MOVED);
    send(EventTouch::EventCode::ENDED);
    send(EventTouch::EventCode::MOVED);  // ended: no claimer left
    EXPECT_EQ(trace, (std::vector<std::string>{"front.moved", "front.ended"}));
    other->release();
}

// Middle is asked but declines, so it gets no ended; front and back both claimed and both get
// theirs. As nothing was swallowed, the all-at-once listener still sees the one touch.
TEST_F(TouchDispatchTest, NonSwallowingClaimersShareATouchAndUnclaimedOnesHearNothingMore) {
    Node* back = child(scene, 0);
    Node* middle = child(scene, 1);
    Node* front = child(scene, 2);
    listen(back, "back", true, false);
    listen(middle, "middle", false, false);
    listen(front, "front", true, false);
    std::vector<size_t> allAtOnce;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) { allAtOnce.push_back(touches.size()); };
    dispatcher->addEventListenerWithSceneGraphPriority(all, back);
    send(EventTouch::EventCode::BEGAN);
    send(EventTouch::EventCode::ENDED);
    EXPECT_EQ(trace, (std::vector<std::string>{"front.began", "middle.began", "back.began", "front.ended",
                                               "back.ended"}));
    EXPECT_EQ(allAtOnce, (std::vector<size_t>{1}));
}

// All three would claim and swallow, and the two to be skipped stand above the third. Had either
// been asked, its name would be in the trace and "seen" would not.
TEST_F(TouchDispatchTest, PausedNodesAndUnseenMasksAreSkipped) {
    Node* hidden = child(scene, 1);
    Node* paused = child(scene, 2);
    Node* seen = child(scene, 0);
    listen(hidden, "hidden", true, true);
    listen(paused, "paused", true, true);
    listen(seen, "seen", true, true);
    hidden->setCameraMask(2);  // the default camera's flag is 1
    paused->pause();
    send(EventTouch::EventCode::BEGAN);
    EXPECT_EQ(trace, (std::vector<std::string>{"seen.began"}));
}

TEST_F(TouchDispatchTest, AListenerRemovedInItsBeganRecordsNoClaim) {
    Node* node = child(scene, 0);
    auto* l = listen(node, "node", true, false);
    // Replaces the handler set by listen() with one that removes its own listener and still
    // answers true; the removal has to win over the claim.
    l->onTouchBegan = [&](Touch*, Event*) {
        trace.push_back("began");
        dispatcher->removeEventListener(l);
        return true;
    };
    send(EventTouch::EventCode::BEGAN);
    EXPECT_EQ(trace, (std::vector<std::string>{"began"}));
    EXPECT_TRUE(l->_claimedTouches.empty());
}
