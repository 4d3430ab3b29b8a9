// The hooks a script engine would use: nodes offer or report their lifecycle and run a script's
// per-frame function, layers hand touches, key releases and acceleration on. A recording engine
// stands in for the script engine, installed through the engine's script-engine manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "quillon/2d/QLLayer.h"
#include "quillon/2d/QLScene.h"
#include "quillon/base/QLEventAcceleration.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventKeyboard.h"
#include "quillon/base/QLEventTouch.h"
#include "quillon/base/QLScriptSupport.h"
#include "quillon/base/QLTouch.h"

using namespace quillon;
using quillon::testing::SceneTest;

namespace {

// Turns each event into a short text line, so a test can compare a whole sequence at once. The
// list belongs to the fixture and must outlive the engine, which keeps only a pointer to it.
class RecordingEngine : public ScriptEngine {
public:
    RecordingEngine(int kind, std::vector<std::string>* seen) : _kind(kind), _seen(seen) {}
    int getScriptKind() const override { return _kind; }
    void removeScriptHandler(int handler) override { _seen->push_back("remove " + std::to_string(handler)); }
    int dispatchScriptEvent(ScriptEvent* event) override {
        std::string line;
        // The event type decides what the untyped data pointer refers to, so each case must cast
        // to the structure that goes with its type.
        switch (event->type) {
            case kNodeEvent: {
                auto* data = static_cast<BasicScriptData*>(event->data);
                line = "node " + std::to_string(*static_cast<int*>(data->value));
                break;
            }
            case kScheduleEvent: {
                auto* data = static_cast<SchedulerScriptData*>(event->data);
                // The elapsed time is reduced to positive or not, so the expected text does not
                // depend on the exact frame time.
                line = "update " + std::to_string(data->handler) + (data->elapse > 0 ? " dt" : " 0") +
                       (data->node ? " node" : "");
                break;
            }
            case kTouchEvent: {
                auto* data = static_cast<ScriptTouchData*>(event->data);
                line = "touch " + std::to_string(data->actionType) + " id " +
                       std::to_string(static_cast<Touch*>(data->touch)->getID());
                break;
            }
            case kTouchesEvent: {
                auto* data = static_cast<ScriptTouchesData*>(event->data);
                line = "touches " + std::to_string(data->actionType) + " n " +
                       std::to_string(static_cast<const std::vector<Touch*>*>(data->touches)->size());
                break;
            }
            case kKeypadEvent: {
                auto* data = static_cast<ScriptKeyData*>(event->data);
                line = "key " + std::to_string(data->actionType);
                break;
            }
            case kAccelerometerEvent: {
                auto* data = static_cast<BasicScriptData*>(event->data);
                // The cast drops the fraction, so samples should use whole numbers to be told
                // apart.
                line = "acceleration x " + std::to_string(static_cast<int>(static_cast<Acceleration*>(data->value)->x));
                break;
            }
            default: line = "event " + std::to_string(event->type);
        }
        _seen->push_back(line);
        return answer;
    }
    // Returned for every event. Tests set it to 1 to have the script take an event or claim a
    // touch, and leave it at 0 to let the node do its own work.
    int answer = 0;

private:
    int _kind;
    std::vector<std::string>* _seen;
};

// A node a script binding gave a per-frame function.
class ScriptedNode : public Node {
public:
    static ScriptedNode* create(int handler) {
        auto* node = new ScriptedNode();
        // Written straight into the inherited member; the handler number is what later appears in
        // the update and remove lines.
        node->_scriptUpdateHandler = handler;
        node->autorelease();
        return node;
    }
    int scriptUpdateHandler() const { return _scriptUpdateHandler; }
};

class ScriptHooksTest : public SceneTest {
protected:
    // Tests that use an engine call this before they create any node. The engine is handed to the
    // manager, and the returned pointer serves only to change its answers and flags.
    RecordingEngine* install(int kind) {
        auto* engine = new RecordingEngine(kind, &seen);
        ScriptEngineManager::getInstance()->setScriptEngine(engine);
        return engine;
    }
    void TearDown() override {
        // Asks for an existing Director only, so a test that never used one does not create it
        // here.
        if (Director* director = Director::getInstanceIfExists()) {
            director->end();
            static_cast<DisplayLinkDirector*>(director)->mainLoop();
        }
        // Nodes still in the pool go while the engine is installed, so one with a handler can
        // still report its removal. The engine must therefore be removed after this, not before.
        drain();
        ScriptEngineManager::getInstance()->removeScriptEngine();
        SceneTest::TearDown();
    }
    std::vector<std::string> seen;
    double now = 100;  // the Director's clock, seconds
};

}  // namespace

TEST_F(ScriptHooksTest, AKindTwoNodeOffersItsLifecycleAndATakenEventSkipsItsOwnWork) {
    RecordingEngine* engine = install(2);
    auto* parent = Node::create();
    auto* child = Node::create();
    parent->addChild(child);
    engine->answer = 1;  // the script takes the enter over
    parent->onEnter();
    EXPECT_FALSE(parent->isRunning());
    EXPECT_FALSE(child->isRunning()) << "a taken event leaves the children alone";
    EXPECT_EQ(seen, (std::vector<std::string>{"node 0"}));

    // A call that came from script is not offered back: the flag is cleared and the node enters.
    seen.clear();
    engine->setCalledFromScript(true);
    // The parent enters without being offered, which clears the flag, so its child is offered the
    // event as usual. The answer is still 1, so the child's enter is taken by the script.
    parent->onEnter();
    EXPECT_TRUE(parent->isRunning());
    EXPECT_FALSE(engine->isCalledFromScript());
    EXPECT_EQ(seen, (std::vector<std::string>{"node 0"})) << "only the child's enter was offered";

    engine->answer = 0;
    seen.clear();
    parent->onExit();
    parent->cleanup();
    EXPECT_FALSE(parent->isRunning());
    // Number 1 is the exit and 4 the cleanup. With the answer at 0 each passes on from the parent
    // to the child, giving two lines apiece.
    EXPECT_EQ(seen, (std::vector<std::string>{"node 1", "node 1", "node 4", "node 4"}));
}

TEST_F(ScriptHooksTest, AKindOneNodeReportsAfterItsOwnWorkAndCleanupFirst) {
    install(1);
    auto* node = Node::create();
    node->onEnter();
    node->onEnterTransitionDidFinish();
    node->onExitTransitionDidStart();
    node->onExit();
    node->cleanup();
    // The lines follow the order of the calls: 0 enter, 2 transition finished, 3 exit transition
    // started, 1 exit, 4 cleanup.
    EXPECT_EQ(seen, (std::vector<std::string>{"node 0", "node 2", "node 3", "node 1", "node 4"}));
}

TEST_F(ScriptHooksTest, TheScriptsPerFrameFunctionRunsInUpdateAndIsRemovedWithTheNode) {
    install(1);
    Director* director = Director::getInstance();
    // The clock keeps the address of now and is read again by the main loop in TearDown, after the
    // test body has ended. A local variable would be gone by then, so the value lives in the
    // fixture.
    quillon::testing::clockFrom(director, &now);
    auto* scene = Scene::create();
    auto* node = ScriptedNode::create(5);
    scene->addChild(node);
    node->scheduleUpdate();
    director->runWithScene(scene);
    auto* loop = static_cast<DisplayLinkDirector*>(director);
    loop->mainLoop();
    now += 0.016;
    loop->mainLoop();
    seen.clear();
    // The clock moves only when the test moves it; this step gives the frame an elapsed time above
    // 0, which the engine logs as dt.
    now += 0.016;
    loop->mainLoop();
    EXPECT_EQ(seen, (std::vector<std::string>{"update 5 dt"}));

    seen.clear();
    node->unscheduleUpdate();
    EXPECT_EQ(node->scriptUpdateHandler(), 0);
    loop->mainLoop();
    EXPECT_EQ(seen, (std::vector<std::string>{"remove 5"})) << "no update after the removal";

    // A node that goes with its function still set has the engine forget it.
    seen.clear();
    auto* other = ScriptedNode::create(9);
    // Draining the pool drops the creation reference, leaving this one as the last. The release
    // below then destroys the node at that very point, before the list is checked.
    other->retain();
    drain();
    other->release();
    EXPECT_EQ(seen, (std::vector<std::string>{"remove 9"}));
}

TEST_F(ScriptHooksTest, AKindOneLayerHandsItsTouchesToTheScriptWhichClaimsThem) {
    RecordingEngine* engine = install(1);
    Director* director = Director::getInstance();
    EventDispatcher* dispatcher = director->getEventDispatcher();
    dispatcher->setEnabled(true);
    auto* scene = Scene::create();
    auto* layer = Layer::create();
    scene->addChild(layer);
    director->runWithScene(scene);
    // Runs one frame so that the scene and its layer are entered before touches are sent.
    static_cast<DisplayLinkDirector*>(director)->mainLoop();
    seen.clear();

    Touch* touch = new Touch();
    touch->setTouchInfo(3, 5, 5);
    // Each call builds a fresh event around the same touch, as the phases of a single finger would
    // arrive.
    auto send = [&](EventTouch::EventCode code) {
        EventTouch event;
        event.setEventCode(code);
        event.setTouches({touch});
        dispatcher->dispatchEvent(&event);
    };
    layer->setTouchEnabled(true);  // all at once
    send(EventTouch::EventCode::BEGAN);
    send(EventTouch::EventCode::ENDED);
    // The action numbers are 0 for began, 1 for moved, 2 for ended and 3 for cancelled. In this
    // mode the touches arrive as a group, so the line gives their count instead of an id.
    EXPECT_EQ(seen, (std::vector<std::string>{"touches 0 n 1", "touches 2 n 1"}));

    seen.clear();
    // Changes the mode while touch is already enabled; the next touches arrive singly without
    // enabling it again.
    layer->setTouchMode(TouchMode::ONE_BY_ONE);
    engine->answer = 1;  // claimed: the moves and the end come to the layer too
    send(EventTouch::EventCode::BEGAN);
    send(EventTouch::EventCode::MOVED);
    send(EventTouch::EventCode::CANCELLED);
    EXPECT_EQ(seen, (std::vector<std::string>{"touch 0 id 3", "touch 1 id 3", "touch 3 id 3"}));
    EXPECT_TRUE(reports.empty()) << "a script binding stands in for the override";
    // The return value is the engine's own answer, which is 1 at this point.
    EXPECT_EQ(layer->forwardTouchToScript(2, touch, nullptr), 1);

    seen.clear();
    layer->setKeyboardEnabled(true);
    // The second argument tells a press (true) from a release (false).
    EventKeyboard pressed(EventKeyboard::KeyCode::KEY_BACK, true), released(EventKeyboard::KeyCode::KEY_BACK, false);
    dispatcher->dispatchEvent(&pressed);
    dispatcher->dispatchEvent(&released);
    EXPECT_EQ(seen, (std::vector<std::string>{"key " + std::to_string(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK))}))
        << "only the release";
    touch->release();
}

TEST_F(ScriptHooksTest, AnotherKindForwardsKeysAndAccelerationButNoTouches) {
    install(2);
    auto* layer = Layer::create();
    Touch* touch = new Touch();
    touch->setTouchInfo(1, 0, 0);
    // The engine is installed, but its kind gets no touches, so the layer's own default runs: it
    // reports the missing override and does not claim the touch. The report is not fatal, so it is
    // collected instead of thrown.
    EXPECT_FALSE(layer->onTouchBegan(touch, nullptr));
    EXPECT_EQ(reports, (std::vector<std::string>{"Layer#qlTouchBegan override me"}));
    layer->onTouchesBegan({touch}, nullptr);
    EXPECT_EQ(layer->forwardTouchToScript(0, touch, nullptr), 0);
    EXPECT_EQ(layer->forwardTouchesToScript(0, {touch}, nullptr), 0);
    EXPECT_TRUE(seen.empty());

    Acceleration sample;
    sample.x = 2;
    layer->onAcceleration(&sample, nullptr);
    layer->onKeyReleased(EventKeyboard::KeyCode::KEY_ESCAPE, nullptr);
    // Stops the test here if a line is missing, because the next checks index into the list.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "acceleration x 2");
    EXPECT_EQ(seen[1], "key " + std::to_string(static_cast<int>(EventKeyboard::KeyCode::KEY_ESCAPE)));
    touch->release();
}

// No engine is installed, so the layer's handlers must cope without one, and with null events and
// an empty touch list. The touch hook answers false, leaving the touch unclaimed.
TEST_F(ScriptHooksTest, WithoutAScriptEngineNothingIsForwarded) {
    auto* layer = Layer::create();
    Acceleration sample;
    layer->onAcceleration(&sample, nullptr);
    layer->onKeyReleased(EventKeyboard::KeyCode::KEY_BACK, nullptr);
    layer->onTouchesEnded({}, nullptr);
    EXPECT_FALSE(layer->qlTouchBegan(nullptr, nullptr));
    EXPECT_TRUE(seen.empty());
}
