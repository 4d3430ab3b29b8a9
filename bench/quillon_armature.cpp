// Armatures, in one run:
//   Frame100x30   100 armatures of 30 bones each playing a looping movement: the main thread's
//                 CPU time of a frame (scheduler update: animations, tweens, bones, skins; visit;
//                 render into a headless ES 2 frame buffer). Goal: under 4 ms.
//   Load*         the walking figure of resources/armature decoded from each of its forms
//                 (parse and records; no sprite sheet): JSON, XML and the binary form written
//                 from the JSON. Goal: binary at most a quarter of JSON.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/AnchoredRatios.h"
#include "bench/EngineFrameBench.h"
#include "phone/gl/GLContext.h"
#include "quillon/2d/QLScene.h"
#include "quillon/2d/QLSpriteFrame.h"
#include "quillon/2d/QLSpriteFrameCache.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLValue.h"
#include "quillon/editor-support/quillwork/QLArmature.h"
#include "quillon/editor-support/quillwork/QLArmatureDataManager.h"
#include "quillon/editor-support/quillwork/QLDataReaderHelper.h"
#include "quillon/renderer/QLTexture2D.h"
#include "tests/quillon/editor-support/quillwork/BinaryJsonTestSupport.h"

using namespace quillon;
using zestrel::bench::benchDirector;
using zestrel::bench::ColourTarget;
using zestrel::bench::threadSeconds;

namespace {

// Placed ten to a row in rows 48 apart from 30, so the last column and row stand at 30 + 9 * 48 =
// 462, inside the kSize square.
constexpr int kArmatures = 100;
constexpr int kBones = 30;
constexpr int kSize = 512;

// Created on the first call and then held until the process exits, so repeated runs of the frame
// benchmark share one context.
std::shared_ptr<phone::GLContext>& armatureContext() {
    static std::shared_ptr<phone::GLContext> shared = phone::GLContext::create();
    return shared;
}

// A file that cannot be opened gives an empty string rather than an error; for walker.json the
// JSON parse in loadWalker then throws.
std::string readArmatureFile(const std::string& name) {
    std::ifstream in(std::string(ZESTREL_SOURCE_DIR) + "/resources/armature/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A 30-bone tree (each bone under bone (i - 1) / 2), every bone a 6 x 12 sprite, and a 40-frame
// looping movement that swings every bone.
std::string benchArmatureJson() {
    using Json = nlohmann::ordered_json;
    Json bones = Json::array(), tracks = Json::array();
    for (int i = 0; i < kBones; ++i) {
        Json bone = {{"name", "b" + std::to_string(i)}};
        // Bones 1 and 2 hang under b0, 3 and 4 under b1, and 29 under b14. The parent's index is
        // always the smaller, so a parent is listed before its children; b0 has no parent key and
        // is the root.
        if (i > 0) bone["parent"] = "b" + std::to_string((i - 1) / 2);
        bone["z"] = i;
        // The display name has to equal the frame key put into the sprite-frame cache by the frame
        // benchmark, since that is the picture the bone shows.
        bone["display_data"] = Json::array({{{"name", "bench_part.png"}, {"displayType", 0},
                                             {"skin_data", Json::array({{{"x", 0}, {"y", 0}, {"kX", 0}, {"kY", 0}}})}}});
        bones.push_back(bone);
        Json frames = Json::array();
        for (int k = 0; k <= 2; ++k) {
            // Odd bones run 0.3, -0.3, 0.3 and even ones the reverse. The first and last keys are
            // equal, so the loop closes without a jump.
            const double turn = (k == 1 ? -0.3 : 0.3) * ((i % 2) ? 1 : -1);
            // The keys fall on frames 0, 20 and 40, the last matching the movement's "dr" of 40.
            frames.push_back({{"x", i == 0 ? 0 : 4}, {"y", i == 0 ? 0 : 8}, {"kX", -turn}, {"kY", turn},
                              {"fi", k * 20}, {"twE", 3}});
        }
        // Tracks are tied to bones by name, so this must be built the same way as the bone's own
        // name.
        tracks.push_back({{"name", "b" + std::to_string(i)}, {"frame_data", frames}});
    }
    Json doc = {{"armature_data", Json::array({{{"t", 0}, {"version", 1.2}, {"name", "bench"}, {"bone_data", bones}}})},
                {"animation_data", Json::array({{{"name", "bench"},
                                                 {"mov_data", Json::array({{{"name", "swing"}, {"dr", 40},
                                                                            {"to", 0}, {"lp", true},
                                                                            {"mov_bone_data", tracks}}})}}})}};
    return doc.dump();
}

void BM_Armature_Frame100x30(benchmark::State& st) {
    armatureContext();
    ColourTarget target(kSize, kSize);
    // The director gets this clock by address, and every frame advances it by 1/60 s before
    // mainLoop. Animation steps therefore stay equal however long a frame really takes.
    double now = 100;
    DisplayLinkDirector* director = benchDirector(&now);
    target.install(director);
    director->setProjection(Director::Projection::_2D);

    // One white picture for every bone.
    std::vector<unsigned char> pixels(8 * 16 * 4, 255);
    auto* texture = new Texture2D();
    texture->initWithData(pixels.data(), pixels.size(), Texture2D::PixelFormat::RGBA8888, 8, 16, Size(8, 16));
    ValueMap frame{{"frame", Value("{{0,0},{6,12}}")}, {"offset", Value("{0,0}")}, {"rotated", Value(false)},
                   {"sourceSize", Value("{6,12}")}};
    ValueMap sheet{{"frames", Value(ValueMap{{"bench_part.png", Value(frame)}})},
                   {"metadata", Value(ValueMap{{"format", Value(2)}})}};
    SpriteFrameCache::getInstance()->addSpriteFramesWithDictionary(sheet, texture);
    // Drops the reference that new gave, only after the cache has been handed the texture.
    texture->release();
    quillwork::DataInfo info;
    info.filename = "bench.json";
    quillwork::DataReaderHelper::addDataFromJsonCache(benchArmatureJson(), &info);

    Scene* scene = Scene::create();
    for (int i = 0; i < kArmatures; ++i) {
        quillwork::Armature* armature = quillwork::Armature::create("bench");
        // Armature 37 is in column 7, row 3, at (366, 174).
        armature->setPosition(30.0f + static_cast<float>(i % 10) * 48, 30.0f + static_cast<float>(i / 10) * 48);
        armature->getAnimation()->playWithIndex(0);
        // Staggers the starting frames: armature 37 starts at 37 and armature 40 at 0 again, so
        // the crowd is spread over the whole movement instead of moving in step.
        armature->getAnimation()->gotoAndPlay(i % 40);
        scene->addChild(armature);
    }
    director->runWithScene(scene);
    // Five frames run untimed, so first-frame work such as entering the scene stays out of the
    // figures.
    for (int i = 0; i < 5; ++i) {
        now += 1 / 60.0;
        director->mainLoop();
    }
    for (auto _ : st) {
        now += 1 / 60.0;
        // Only mainLoop lies between the two clock readings. This is the thread's CPU time, so
        // time spent blocked is not counted.
        const double start = threadSeconds();
        director->mainLoop();
        st.SetIterationTime(threadSeconds() - start);
    }
    // Both calls must come before the function returns, because the clock and the frame buffer the
    // director was given are locals.
    director->end();
    director->mainLoop();
    // The library may call this function several times while it settles the iteration count.
    // Removing the records under the name they were added with lets the next call decode them
    // afresh.
    quillwork::ArmatureDataManager::getInstance()->removeArmatureFileInfo("bench.json");
}

// kForm picks the decoder: 0 for JSON, 1 for XML, 2 for binary. All three inputs are prepared
// before the loop whichever is chosen, so file reading and the binary conversion are never timed.
template <int kForm>
void loadWalker(benchmark::State& st) {
    const std::string json = readArmatureFile("walker.json");
    const std::string xml = readArmatureFile("walker.xml");
    quillwork::testing::BinaryJsonWriter writer;
    const std::vector<unsigned char> binary = writer.write(nlohmann::ordered_json::parse(json));
    for (auto _ : st) {
        // Each pass decodes under the same file name, and the records are removed only once, after
        // the loop.
        quillwork::DataInfo info;
        info.filename = "walker.bench";
        if (kForm == 0) quillwork::DataReaderHelper::addDataFromJsonCache(json, &info);
        if (kForm == 1) quillwork::DataReaderHelper::addDataFromCache(xml, &info);
        if (kForm == 2) {
            quillwork::DataReaderHelper::addDataFromBinaryCache(reinterpret_cast<const char*>(binary.data()),
                                                               binary.size(), &info);
        }
        benchmark::DoNotOptimize(quillwork::ArmatureDataManager::getInstance()->getArmatureData("walker"));
    }
    quillwork::ArmatureDataManager::getInstance()->removeArmatureFileInfo("walker.bench");
    // No main loop runs in this benchmark to drain the pool, so whatever the decoding autoreleased
    // is let go here, outside the timing.
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void BM_Armature_LoadJson(benchmark::State& st) { loadWalker<0>(st); }
void BM_Armature_LoadXml(benchmark::State& st) { loadWalker<1>(st); }
void BM_Armature_LoadBinary(benchmark::State& st) { loadWalker<2>(st); }

}  // namespace

// UseManualTime makes the report use the seconds passed to SetIterationTime; the load benchmarks
// keep the library's own timing.
BENCHMARK(BM_Armature_Frame100x30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Armature_LoadJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Armature_LoadXml)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Armature_LoadBinary)->Unit(benchmark::kMicrosecond);

// Each entry names the measured benchmark, then the one it is divided by. The strings must match
// the registered function names, and the goal for binary corresponds to a ratio of at most 0.25.
int main(int argc, char** argv) {
    return zestrel::bench::runAnchored(argc, argv, "armature loads: binary and XML against JSON",
                                       {{"BM_Armature_LoadBinary", "BM_Armature_LoadJson", "walker binary / JSON"},
                                        {"BM_Armature_LoadXml", "BM_Armature_LoadJson", "walker XML / JSON"}});
}
