// The editor scenes of resources/scenes as the build converted them: the time from the scene
// loader's call to the first frame drawn (load, verify, build the nodes with their files, one
// main-loop pass into a 320 x 240 headless frame buffer, glFinish). The files the scenes name are
// in the engine's caches after the first pass, as on a second opening of a screen; the first,
// cold pass is reported as cold_ms. Goal: under 30 ms for the largest scene.
//   Scene3D    sky box, camera, two lights, a model and a 3D particle system
//   Nodes2D    a tile map and two particle entries
//   Armature   two armatures built from their data file
//   Editor     sprites, a button, an image view, a nested part and a sound
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/EngineFrameBench.h"
#include "phone/foundation/AppFolders.h"
#include "phone/gl/GLContext.h"
#include "quillon/2d/QLScene.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"
#include "quillon/platform/QLFileUtils.h"

using namespace quillon;
using zestrel::bench::benchDirector;
using zestrel::bench::ColourTarget;
using zestrel::bench::threadSeconds;

namespace {

std::shared_ptr<phone::GLContext>& sceneContext() {
    static std::shared_ptr<phone::GLContext> shared = [] {
        phone::AppFolders::setBundleRoots({std::string(ZESTREL_BINARY_DIR) + "/resources"});
        FileUtils::destroyInstance();
        FileUtils::getInstance();
        return phone::GLContext::create();
    }();
    return shared;
}

// Loads and draws the scene once; the wall and thread CPU seconds it took.
struct Pass {
    double wall = 0, cpu = 0;
};

Pass loadAndDraw(DisplayLinkDirector* director, double* now, const char* file) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadSeconds();
    Scene* scene = Scene::create();
    if (Node* root = QWLoader::createNode(file)) scene->addChild(root);
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    *now += 1 / 60.0;
    director->mainLoop();
    glFinish();
    Pass pass;
    pass.cpu = threadSeconds() - cpuStart;
    pass.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return pass;
}

void sceneToFirstFrame(benchmark::State& st, const char* file) {
    sceneContext();
    static ColourTarget target(320, 240);
    static double now = 100;
    static DisplayLinkDirector* director = [] {
        DisplayLinkDirector* made = benchDirector(&now);
        target.install(made);
        return made;
    }();
    const Pass cold = loadAndDraw(director, &now, file);
    double cpu = 0;
    for (auto _ : st) {
        const Pass pass = loadAndDraw(director, &now, file);
        st.SetIterationTime(pass.wall);
        cpu += pass.cpu;
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    st.counters["cold_ms"] = cold.wall * 1e3;
    st.counters["cpu_ms"] = cpu * 1e3 / static_cast<double>(st.iterations());
    // The Director is not ended between runs: ending it empties the sprite-frame cache while the
    // armature data manager keeps its files as loaded, so a later run's armatures would lack
    // their pictures.
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void BM_EditorScene_Scene3D(benchmark::State& st) { sceneToFirstFrame(st, "scenes/scene3d.qwb"); }
void BM_EditorScene_Nodes2D(benchmark::State& st) { sceneToFirstFrame(st, "scenes/nodes2d.qwb"); }
void BM_EditorScene_Armature(benchmark::State& st) { sceneToFirstFrame(st, "scenes/armature.qwb"); }
void BM_EditorScene_Editor(benchmark::State& st) { sceneToFirstFrame(st, "scenes/editor.qwb"); }

}  // namespace

BENCHMARK(BM_EditorScene_Scene3D)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorScene_Nodes2D)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorScene_Armature)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorScene_Editor)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
