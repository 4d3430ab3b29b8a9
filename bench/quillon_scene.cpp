// A scene of 10,000 nodes, each moved, turned and faded by actions: the cost of one frame's
// update (scheduler and action manager) plus visit (transforms and draw calls into the renderer's
// queue). Nothing is drawn (plain nodes, and the renderer has no GL view), hence the name; the
// drawn scene is bench_quillon_sprites. Goal: under 4 ms per frame.
#include <benchmark/benchmark.h>

#include "quillon/2d/QLActionEase.h"
#include "quillon/2d/QLActionInterval.h"
#include "quillon/2d/QLNode.h"
#include "quillon/2d/QLScene.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLScheduler.h"
#include "quillon/renderer/QLRenderer.h"

using namespace quillon;

static void BM_UpdateAndVisitUndrawn10000Nodes(benchmark::State& state) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    scene->retain();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Node* node = Node::create();
        node->setContentSize(Size(10, 10));
        node->setAnchorPoint(Vec2(0.5f, 0.5f));
        node->setPosition(static_cast<float>(i % 100) * 7, static_cast<float>(i / 100) * 7);
        // Nested into groups of ten so that transforms concatenate down a real tree.
        Node* parent = (i % 10 == 0 || scene->getChildrenCount() == 0) ? scene : scene->getChildren().back();
        parent->addChild(node, i % 3);
        node->runAction(RepeatForever::create(Sequence::create(
            EaseSineInOut::create(MoveBy::create(1, Vec2(5, 0))), RotateBy::create(0.5f, 30), FadeTo::create(0.5f, 128),
            MoveBy::create(1, Vec2(-5, 0)), nullptr)));
    }
    scene->onEnter();
    PoolManager::getInstance()->getCurrentPool()->clear();
    Renderer* renderer = director->getRenderer();
    for (auto _ : state) {
        director->getScheduler()->update(1 / 60.0f);
        scene->visit(renderer, Mat4::IDENTITY, 0);
        renderer->render();  // no GL view: empties the queue without drawing
    }
    state.counters["ms_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    scene->onExit();
    scene->cleanup();
    scene->release();
}
BENCHMARK(BM_UpdateAndVisitUndrawn10000Nodes)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
