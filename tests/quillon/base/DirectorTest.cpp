#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/quillon/2d/SceneFixture.h"
#include "tests/quillon/base/AssertionCapture.h"
#include "quillon/2d/QLActionInterval.h"
#include "quillon/2d/QLCamera.h"
#include "quillon/2d/QLScene.h"
#include "quillon/base/QLEventCustom.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLScheduler.h"
#include "quillon/base/QLScriptSupport.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/platform/QLTaskWorkerPool.h"

using namespace quillon;
using quillon::testing::SceneTest;

namespace {
// A scene that records its lifecycle calls.
class TraceScene : public Scene {
public:
    static TraceScene* create(const std::string& name, std::vector<std::string>* trace) {
        auto* s = new TraceScene();
        s->init();
        s->_label = name;
        s->_trace = trace;
        s->autorelease();
        return s;
    }
    void onEnter() override {
        _trace->push_back(_label + ".enter");
        Scene::onEnter();
    }
    void onExit() override {
        _trace->push_back(_label + ".exit");
        Scene::onExit();
    }
    void cleanup() override {
        _trace->push_back(_label + ".cleanup");
        Scene::cleanup();
    }
    std::string _label;
    std::vector<std::string>* _trace = nullptr;
};

// A scene that says when it goes.
class GoneScene : public Scene {
public:
    explicit GoneScene(bool* gone) : _gone(gone) {}
    ~GoneScene() override { *_gone = true; }

private:
    bool* _gone;
};

// Drives the Director on a clock the test moves by hand.
class DirectorTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        director = Director::getInstance();
        quillon::testing::clockFrom(director, &now);
    }
    void TearDown() override {
        director->end();
        static_cast<DisplayLinkDirector*>(director)->mainLoop();  // purges
        SceneTest::TearDown();
    }
    void frame(double dt) {
        now += dt;
        director->mainLoop();
    }
    Director* director = nullptr;
    double now = 1000.0;
    std::vector<std::string> trace;  // outlives the purge in TearDown
};
}  // namespace

TEST_F(DirectorTest, TheFrameStepsTheSchedulerBetweenTheUpdateEvents) {
    std::vector<std::string> trace;
    auto* before = director->getEventDispatcher()->addCustomEventListener(
        Director::EVENT_BEFORE_UPDATE, [&](EventCustom*) { trace.push_back("before"); });
    auto* after = director->getEventDispatcher()->addCustomEventListener(
        Director::EVENT_AFTER_UPDATE, [&](EventCustom*) { trace.push_back("after"); });
    director->getEventDispatcher()->setEnabled(true);
    std::vector<float> steps;
    director->getScheduler()->schedulePerFrame(
        [&](float dt) {
            trace.push_back("update");
            steps.push_back(dt);
        },
        this, 0, false);
    auto* scene = Scene::create();
    director->runWithScene(scene);
    frame(0.1);   // the first frame after a start has a time step of 0
    frame(0.15);  // kept
    frame(0.5);   // a stall counts as one nominal frame
    frame(-1);    // a clock going back gives 0
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0], 0);
    EXPECT_NEAR(steps[1], 0.15f, 1e-5);
    EXPECT_FLOAT_EQ(steps[2], 1 / 60.0f);
    EXPECT_EQ(steps[3], 0);
    EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + 3),
              (std::vector<std::string>{"before", "update", "after"}));
    EXPECT_EQ(director->getTotalFrames(), 4u);
    director->getScheduler()->unscheduleUpdate(this);
    (void)before;
    (void)after;
}

TEST_F(DirectorTest, ScenesSwitchAtTheNextFrameWithTheirLifecycleCalls) {
    auto* a = TraceScene::create("a", &trace);
    director->replaceScene(a);  // no running scene yet: behaves as runWithScene
    EXPECT_TRUE(trace.empty());
    frame(0.016);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.enter"}));

    trace.clear();
    // Each frame drains the autorelease pool: scenes are made when they are handed over.
    director->pushScene(TraceScene::create("b", &trace));
    frame(0.016);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.exit", "b.enter"}));
    EXPECT_EQ(director->getSceneStackSize(), 2);

    trace.clear();
    director->replaceScene(TraceScene::create("c", &trace));
    director->replaceScene(TraceScene::create("d", &trace));  // c was pending: cleaned up at once, never entered
    EXPECT_EQ(trace, (std::vector<std::string>{"c.cleanup"}));
    frame(0.016);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.cleanup", "b.exit", "b.cleanup", "d.enter"}));
    EXPECT_EQ(director->getSceneStackSize(), 2);

    trace.clear();
    director->popScene();
    frame(0.016);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(trace, (std::vector<std::string>{"d.exit", "d.cleanup", "a.enter"}));

    // Replacing the running scene by itself runs it through exit, cleanup and enter; the running
    // field keeps it alive across the replace.
    trace.clear();
    director->replaceScene(a);
    frame(0.016);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.exit", "a.cleanup", "a.enter"}));
    EXPECT_EQ(a->getReferenceCount(), 2u);  // the stack and the running field

    // The stack grows past the room reserved for 15 scenes.
    for (int i = 0; i < 20; ++i) director->pushScene(TraceScene::create("p", &trace));
    EXPECT_EQ(director->getSceneStackSize(), 21);
}

TEST_F(DirectorTest, ActionsOfTheRunningSceneAdvanceFrameByFrame) {
    auto* scene = Scene::create();
    auto* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    director->runWithScene(scene);
    frame(0.1);  // time step 0; the scene enters after the update
    frame(0.1);  // the move's first tick
    frame(0.1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    director->pause();
    frame(0.1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    director->resume();
    frame(0.1);  // zero step after a resume
    frame(0.2);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
}

TEST_F(DirectorTest, EndPurgesOnTheNextLoopAndANewDirectorStartsEmpty) {
    auto* scene = Scene::create();
    director->runWithScene(scene);
    frame(0.016);
    ASSERT_EQ(director->getRunningScene(), scene);
    EXPECT_EQ(scene->getCameras().size(), 1u);
    EXPECT_EQ(scene->getCameras()[0], scene->getDefaultCamera());
    director->end();
    director->mainLoop();
    EXPECT_EQ(Director::getInstanceIfExists(), nullptr);
    director = Director::getInstance();
    EXPECT_EQ(director->getRunningScene(), nullptr);
}

TEST_F(DirectorTest, TheEndOfAnEngineRunFreesNodesWhoseActionsRanOutsideEveryScene) {
    // The action manager keeps the target and the target keeps the manager: only ending the
    // actions with the engine breaks that circle.
    auto* node = Node::create();
    node->retain();
    const unsigned int held = node->getReferenceCount();
    node->runAction(MoveBy::create(10, Vec2(100, 0)));
    EXPECT_GT(node->getReferenceCount(), held);
    director->end();
    director->mainLoop();
    // The pool's reference went with the run too: the test's own is left.
    EXPECT_EQ(node->getReferenceCount(), 1u) << "the action manager let the node go";
    node->release();
    director = Director::getInstance();
}

TEST_F(DirectorTest, AnEndBeforeTheFirstFrameTakesTheRunsAutoreleasedObjectsAlong) {
    // Before its first frame a first scene is held by the scene stack and the pool alone: the end
    // lets go of both, in the run's GL context, leaving nothing for the next run's first frame.
    bool gone = false;
    auto* first = new GoneScene(&gone);
    first->init();
    first->autorelease();
    director->runWithScene(first);
    auto* loose = Node::create();
    loose->retain();
    director->end();
    director->mainLoop();
    EXPECT_TRUE(gone);
    EXPECT_EQ(loose->getReferenceCount(), 1u);
    loose->release();
    director = Director::getInstance();
}

TEST_F(DirectorTest, TheEndOfAnEngineRunTakesItsFileSettingsAndWorkerPoolWithIt) {
    FileUtils* files = FileUtils::getInstance();
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    const std::string writable = files->getWritablePath();
    files->setSearchPaths({"/tmp/zestrel-engine-run/"});
    files->setWritablePath("/tmp/zestrel-engine-run-writable/");
    TaskWorkerPool::getInstance();
    director->end();
    director->mainLoop();
    EXPECT_EQ(TaskWorkerPool::getInstanceIfExists(), nullptr);
    files = FileUtils::getInstance();
    EXPECT_EQ(files->getSearchPaths(), searchPaths);
    EXPECT_EQ(files->getWritablePath(), writable);
    director = Director::getInstance();
}

TEST_F(DirectorTest, ARestartRequestEmptiesTheEngineAndLeavesItReadyForANewFirstScene) {
    struct Engine : ScriptEngine {
        explicit Engine(std::vector<int>* events) : events(events) {}
        int dispatchScriptEvent(ScriptEvent* event) override {
            events->push_back(event->type);
            return 0;
        }
        std::vector<int>* events;
    };
    std::vector<int> events;
    director->runWithScene(TraceScene::create("a", &trace));
    frame(0.1);
    FileUtils* files = FileUtils::getInstance();
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    files->setSearchPaths({"/tmp/zestrel-engine-run/"});
    ScriptEngineManager::getInstance()->setScriptEngine(new Engine(&events));

    director->restart();
    frame(0.1);
    ScriptEngineManager::getInstance()->removeScriptEngine();
    EXPECT_EQ(Director::getInstanceIfExists(), director);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.enter", "a.exit", "a.cleanup"}));
    EXPECT_FALSE(static_cast<DisplayLinkDirector*>(director)->isAnimating());
    EXPECT_EQ(events, std::vector<int>{kRestartGame});
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(), searchPaths);
    ASSERT_NE(director->getTextureCache(), nullptr);

    // The per-frame machinery is back: a new first scene's actions advance.
    auto* scene = Scene::create();
    auto* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    director->runWithScene(scene);
    frame(0.1);
    frame(0.1);
    frame(0.1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
}

TEST_F(DirectorTest, MatrixStacksAndClipTransform) {
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    Mat4 t;
    Mat4::createTranslation(1, 2, 3, &t);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, t);
    director->multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, t);
    EXPECT_EQ(director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW).m[12], 2);
    director->GLToClipTransform(nullptr);
    director->resetMatrixStacks();
    EXPECT_EQ(director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), Mat4::IDENTITY);
    EXPECT_EQ(director->getVisibleSize().width, 0);
}

// A stack type that is none of the three fails the contract and leaves every stack as it was;
// reading one answers the model-view top.
TEST_F(DirectorTest, AnUnknownMatrixStackTypeFailsTheContractAndChangesNothing) {
    quillon_test::AssertionCapture capture(false);
    const auto unknown = static_cast<MATRIX_STACK_TYPE>(3);
    Mat4 t;
    Mat4::createTranslation(1, 2, 3, &t);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, t);
    director->pushMatrix(unknown);
    director->loadMatrix(unknown, Mat4::IDENTITY);
    director->multiplyMatrix(unknown, t);
    director->loadIdentityMatrix(unknown);
    director->popMatrix(unknown);
    EXPECT_EQ(capture.failures, std::vector<std::string>(5, "unknow matrix stack type"));
    EXPECT_EQ(director->getMatrix(unknown), t);
    EXPECT_EQ(capture.failures.back(), "unknow matrix stack type, will return modelview matrix instead");
    for (auto type : {MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE}) {
        EXPECT_EQ(director->getMatrix(type), Mat4::IDENTITY);
    }
    // The unknown push pushed nothing: the model-view stack still holds its bottom entry alone.
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    EXPECT_EQ(capture.failures.size(), 7u);
    EXPECT_EQ(capture.failures.back(), "the bottom matrix can't be popped");
}
