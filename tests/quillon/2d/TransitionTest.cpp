// Slide transitions between scenes: the hand-over through the Director, the lifecycle calls each
// scene gets exactly once, the eased slide, draw order and event dispatch switched off meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameSceneFixture.h"
#include "quillon/2d/QLLayer.h"
#include "quillon/2d/QLScene.h"
#include "quillon/2d/QLTransition.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventListenerTouch.h"
#include "quillon/base/QLEventTouch.h"
#include "quillon/base/QLTouch.h"

using namespace quillon;
using quillon::testing::FrameSceneTest;
using quillon::testing::kBlue;
using quillon::testing::kGreen;
using quillon::testing::kRed;

namespace {

// A scene that records its lifecycle calls and, through a child, when it is drawn.
class TraceScene : public Scene {
public:
    static TraceScene* create(const std::string& name, std::vector<std::string>* trace) {
        auto* s = new TraceScene();
        s->init();
        s->_label = name;
        s->_trace = trace;
        s->addChild(new DrawProbe(name, trace));
        s->autorelease();
        return s;
    }
    void onEnter() override {
        record("enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        record("finish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        record("leaving");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        record("exit");
        Scene::onExit();
    }
    void cleanup() override {
        record("cleanup");
        Scene::cleanup();
    }

private:
    struct DrawProbe : Node {
        DrawProbe(const std::string& name, std::vector<std::string>* trace) : _name(name), _trace(trace) {
            init();
            autorelease();
        }
        void draw(Renderer*, const Mat4&, uint32_t) override { _trace->push_back(_name + ".draw"); }
        std::string _name;
        std::vector<std::string>* _trace;
    };
    void record(const char* what) { _trace->push_back(_label + "." + what); }
    std::string _label;
    std::vector<std::string>* _trace = nullptr;
};

class TransitionTest : public FrameSceneTest {
protected:
    TransitionTest() : FrameSceneTest(750, 8, 100.0) {}

    // Only the lifecycle calls of the trace, in order.
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (const auto& t : trace) {
            if (t.find(".draw") == std::string::npos) out.push_back(t);
        }
        return out;
    }
    std::vector<std::string> trace;
};

}  // namespace

TEST_F(TransitionTest, ASlideHandsTheIncomingSceneOverWithEachCallOnce) {
    auto* a = TraceScene::create("a", &trace);
    director->runWithScene(a);
    step(0.016);
    a->retain();  // kept to look at after the hand-over
    trace.clear();

    auto* b = TraceScene::create("b", &trace);
    auto* slide = TransitionSlideInL::create(0.5f, b);
    ASSERT_NE(slide, nullptr);
    slide->retain();  // to see that the Director lets it go
    EXPECT_EQ(slide->getOutScene(), a);
    EXPECT_EQ(slide->getDescription(), "<Scene | tag = -1>");
    director->replaceScene(slide);
    step(0.016);
    EXPECT_EQ(director->getRunningScene(), slide);
    EXPECT_EQ(calls(), (std::vector<std::string>{"a.leaving", "b.enter"}));
    EXPECT_FLOAT_EQ(b->getPositionX(), -749.5f);
    EXPECT_FALSE(director->getEventDispatcher()->isEnabled());
    // The incoming scene is drawn first, under the outgoing one.
    trace.clear();
    step(0.0);  // the slide's first tick
    EXPECT_EQ(trace, (std::vector<std::string>{"b.draw", "a.draw"}));

    // Half-way through the time the eased slide has covered the square root of a half (two steps:
    // the Director counts a step over 0.2 s as a stall).
    step(0.125);
    step(0.125);
    EXPECT_NEAR(b->getPositionX(), -749.5f + 749.5f * 0.70710678f, 0.05f);
    EXPECT_NEAR(a->getPositionX(), 749.5f * 0.70710678f, 0.05f);

    trace.clear();
    for (int i = 0; i < 5; ++i) step(0.1);
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(calls(), (std::vector<std::string>{"a.exit", "b.finish", "a.cleanup"}));
    EXPECT_TRUE(b->getPosition().equals(Vec2::ZERO));
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(a->getPosition().equals(Vec2::ZERO));
    EXPECT_TRUE(director->getEventDispatcher()->isEnabled());
    EXPECT_EQ(director->getSceneStackSize(), 1);
    // Only this test still holds the transition, and the transition lets both scenes go.
    EXPECT_EQ(slide->getReferenceCount(), 1u);
    const unsigned int bHeld = b->getReferenceCount();
    slide->release();
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), bHeld - 1);
    a->release();
}

TEST_F(TransitionTest, TheRightSlideDrawsTheIncomingSceneOnTopAndAPushKeepsTheOutgoingOne) {
    auto* a = TraceScene::create("a", &trace);
    director->runWithScene(a);
    step(0.016);
    auto* slide = TransitionSlideInR::create(0.2f, TraceScene::create("b", &trace));
    director->pushScene(slide);
    step(0.016);
    EXPECT_FLOAT_EQ(slide->getInScene()->getPositionX(), 749.5f);
    trace.clear();
    step(0.0);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.draw", "b.draw"}));
    trace.clear();
    for (int i = 0; i < 4; ++i) step(0.1);
    // Started by a push: the outgoing scene leaves but is not cleaned up, and stays below.
    EXPECT_EQ(calls(), (std::vector<std::string>{"a.exit", "b.finish"}));
    EXPECT_EQ(director->getSceneStackSize(), 2);
    EXPECT_NEAR(director->getRunningScene()->getPositionX(), 0, 1e-4);
}

TEST_F(TransitionTest, WithoutARunningSceneTheOutgoingSceneIsAnEmptyOne) {
    auto* b = TraceScene::create("b", &trace);
    auto* slide = TransitionSlideInL::create(0.1f, b);
    ASSERT_NE(slide, nullptr);
    ASSERT_NE(slide->getOutScene(), nullptr);
    EXPECT_NE(slide->getOutScene(), b);
    director->runWithScene(slide);
    for (int i = 0; i < 5; ++i) step(0.05);
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(calls(), (std::vector<std::string>{"b.enter", "b.finish"}));
}

namespace {
// A scene filled with one colour, with `overhang` points of green on either side beyond its edges.
Scene* colourScene(const Color4B& colour, float overhang) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(colour, 750, 8));
    if (overhang > 0) {
        for (float x : {-overhang, 750.0f}) {
            auto* strip = LayerColor::create(Color4B(0, 255, 0, 255), overhang, 8);
            strip->setPosition(x, 0);
            scene->addChild(strip);
        }
    }
    return scene;
}
}  // namespace

TEST_F(TransitionTest, HalfWayThroughBothSlidesTheFrameShowsBothScenesInTheirOrder) {
    // The outgoing scene (blue) overhangs its edges by 300 green points; the incoming one is red.
    // Half-way through the time both have moved 530 points: which one covers the overlap shows
    // which is drawn on top.
    struct Case {
        bool fromRight;
        uint32_t at100, at400, at700;
    };
    director->setProjection(Director::Projection::_2D);
    for (const Case& c : {Case{false, kRed, kGreen, kBlue}, Case{true, kBlue, kRed, kRed}}) {
        Scene* out = colourScene(Color4B(0, 0, 255, 255), 300);
        if (director->getRunningScene()) {
            director->replaceScene(out);
        } else {
            director->runWithScene(out);
        }
        step(0.016);
        Scene* in = colourScene(Color4B(255, 0, 0, 255), 0);
        TransitionScene* slide = c.fromRight ? static_cast<TransitionScene*>(TransitionSlideInR::create(0.5f, in))
                                             : TransitionSlideInL::create(0.5f, in);
        director->replaceScene(slide);
        step(0.016);
        step(0.0);
        step(0.125);
        step(0.125);
        EXPECT_TRUE(quillon::testing::near(frame->pixel(100, 4), c.at100)) << c.fromRight;
        EXPECT_TRUE(quillon::testing::near(frame->pixel(400, 4), c.at400)) << c.fromRight;
        EXPECT_TRUE(quillon::testing::near(frame->pixel(700, 4), c.at700)) << c.fromRight;
        for (int i = 0; i < 5; ++i) step(0.1);
        ASSERT_EQ(director->getRunningScene(), in);
        // At rest: the incoming scene alone fills the frame.
        for (int x : {1, 375, 748}) EXPECT_TRUE(quillon::testing::near(frame->pixel(x, 4), kRed)) << x;
    }
}

TEST_F(TransitionTest, TouchesReachNoListenerDuringASlideAndComeBackAfterTheHandOver) {
    director->runWithScene(Scene::create());
    step(0.016);
    Scene* in = Scene::create();
    int began = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++began;
        return false;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, in);
    auto* touch = new Touch();
    touch->setTouchInfo(1, 10, 4);
    auto tap = [&] {
        EventTouch event;
        event.setEventCode(EventTouch::EventCode::BEGAN);
        event.setTouches({touch});
        director->getEventDispatcher()->dispatchEvent(&event);
    };
    director->replaceScene(TransitionSlideInR::create(0.2f, in));
    step(0.016);
    step(0.1);
    tap();
    EXPECT_EQ(began, 0);
    for (int i = 0; i < 4; ++i) step(0.1);
    ASSERT_EQ(director->getRunningScene(), in);
    tap();
    EXPECT_EQ(began, 1);
    touch->release();
}

TEST_F(TransitionTest, ANullOrRunningIncomingSceneIsReportedAndMakesNoTransition) {
    std::vector<std::string> messages;
    quillon::setAssertionHook([&](const AssertionInfo& info) { messages.push_back(info.message ? info.message : ""); });
    EXPECT_EQ(TransitionSlideInL::create(0.5f, nullptr), nullptr);
    Scene* running = Scene::create();
    director->runWithScene(running);
    step(0.016);
    EXPECT_EQ(TransitionSlideInR::create(0.5f, running), nullptr);
    EXPECT_EQ(messages, (std::vector<std::string>{"Argument scene must be non-nil",
                                                  "Incoming scene must be different from the outgoing scene"}));
    EXPECT_EQ(director->getRunningScene(), running);
}

// A slide ended before its hand-over (the engine ended mid-slide as its screen went, or another
// scene put in its place) takes both scenes out: the incoming one had entered through it and
// was freed still marked as running, each of its nodes reported so.
TEST_F(TransitionTest, ASlideEndedBeforeItsHandOverTakesBothScenesOut) {
    struct Case {
        const char* name;
        bool endTheEngine;
        std::vector<std::string> calls;
    };
    for (const Case& c : {Case{"the engine's end", true, {"a.exit", "b.leaving", "b.exit"}},
                          Case{"another scene", false, {"a.exit", "b.leaving", "b.exit", "c.enter", "c.finish"}}}) {
        if (!director) {
            director = Director::getInstance();
            quillon::testing::clockFrom(director, &now);
            frame->install(director);
        }
        director->runWithScene(TraceScene::create("a", &trace));
        step(0.016);
        director->replaceScene(TransitionSlideInR::create(0.5f, TraceScene::create("b", &trace)));
        step(0.016);
        step(0.1);
        trace.clear();
        if (!c.endTheEngine) {
            director->replaceScene(TraceScene::create("c", &trace));
            step(0.016);
            EXPECT_TRUE(director->getEventDispatcher()->isEnabled()) << c.name;
            EXPECT_EQ(calls(), c.calls) << c.name;
        }
        director->end();
        director->mainLoop();
        director = nullptr;
        if (c.endTheEngine) {
            EXPECT_EQ(calls(), c.calls) << c.name;
        }
        EXPECT_EQ(reports, std::vector<std::string>{}) << c.name;
        trace.clear();
        reports.clear();
    }
}
