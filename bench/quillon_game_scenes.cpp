// The game map's editor scenes loaded from their .qwb files, as the game opens them: the time
// from the scene loader's call (the node and its timeline) to the first frame drawn with them
// (glFinish included), at the phone's design size of 750 x 1334 on the headless ES 2 context.
// Each iteration starts with an empty texture cache, so every picture of the scene is decoded
// and uploaded again, as at the first opening of the map. "wall_ms" is the manual time (wall
// clock), "cpu_ms" the main thread's CPU time. Goal: under 30 ms for the largest scene.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/EngineFrameBench.h"
#include "phone/foundation/AppFolders.h"
#include "quillon/2d/QLScene.h"
#include "quillon/base/QLDirector.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/renderer/QLTextureCache.h"
#include "tests/quillon/2d/GLFrame.h"

using namespace quillon;

namespace {

void gameScene(benchmark::State& state, const char* file) {
    phone::AppFolders::setBundleRoots({std::string(ZESTREL_BINARY_DIR) + "/resources"});
    FileUtils::destroyInstance();
    for (const char* path : {"GameResources/", "GameResources/res", "GameResources/dialog", "GameResources/dialog/enerDialog"})
        FileUtils::getInstance()->addSearchPath(path, false);
    quillon::testing::GLFrame target(750, 1334);
    static double now = 0;
    DisplayLinkDirector* director = zestrel::bench::benchDirector(&now);
    target.install(director);
    director->setProjection(Director::Projection::_2D);
    director->runWithScene(Scene::create());
    now += 1 / 60.0;
    director->mainLoop();
    if (!QWLoader::createNode(file)) {
        state.SkipWithError((std::string(file) + " does not load").c_str());
        return;
    }
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        director->getTextureCache()->removeAllTextures();
        Scene* scene = Scene::create();
        director->replaceScene(scene);
        now += 1 / 60.0;
        director->mainLoop();
        glFinish();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = zestrel::bench::threadSeconds();
        Node* node = QWLoader::createNode(file);
        quillwork::timeline::ActionTimeline* timeline = QWLoader::createTimeline(file);
        node->setPosition(Vec2(375, 667));
        scene->addChild(node);
        if (timeline) {
            node->runAction(timeline);
            timeline->gotoFrameAndPlay(0, true);
        }
        now += 1 / 60.0;
        director->mainLoop();
        glFinish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += zestrel::bench::threadSeconds() - cpuStart;
        wall += seconds;
        state.SetIterationTime(seconds);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["wall_ms"] = wall * 1000 / n;
    state.counters["cpu_ms"] = cpu * 1000 / n;
    director->end();
    director->mainLoop();
    FileUtils::destroyInstance();
}

}  // namespace

#define GAME_SCENE(NAME, FILE)                                              \
    void BM_##NAME(benchmark::State& state) { gameScene(state, FILE); }     \
    BENCHMARK(BM_##NAME)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

GAME_SCENE(MapRole, "map_role.qwb")
GAME_SCENE(ArriveCityPanel, "arriveCityNode.qwb")
GAME_SCENE(EnergyEmptyPanel, "energyEmptyNode.qwb")
GAME_SCENE(EnergyMonkey, "EnergyMonkey.qwb")
GAME_SCENE(EnergyGlow, "EnergyGlow.qwb")
GAME_SCENE(ChooseChinaMap, "Choose_ChinaMap.qwb")
GAME_SCENE(ChooseMoreMap, "Choose_MoreMap.qwb")

BENCHMARK_MAIN();
