// Loading an editor scene of 500 nodes (plain nodes and sprites, each with a position and an
// opacity timeline, 1,000 timelines in all) from its binary form (.qwb: the file read, verified,
// the nodes built, the timeline built) beside the same scene saved as JSON (the file read and
// parsed, the nodes built, the timeline parsed). Goals: the .qwb load under 5 ms and at most a
// quarter of the JSON load. The verifier alone (the whole buffer and every entry's options table)
// is timed too, for its share of the .qwb load (which verifies twice: once for the nodes, once for
// the timeline). The second pair loads as the game does, through createNode and createTimeline,
// the timeline then copied from the cache. JSON timelines keep no frames (their frame builders
// are empty), so the JSON side builds none of the .qwb side's 2,500 key frames.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <flatbuffers/flatbuffers.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "AnchoredRatios.h"
#include "phone/foundation/AppFolders.h"
#include "phone/gl/GLContext.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLConfiguration.h"
#include "quillon/base/QLData.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimelineCache.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"
#include "quillon/editor-support/quillwork/QLSceneXmlConverter.h"
#include "quillon/editor-support/quillwork/QWSceneFormat_generated.h"
#include "quillon/platform/QLFileUtils.h"

namespace {

constexpr int kNodes = 500;

std::string sceneFolder;

// The scene as editor XML: a root node and 499 children, every other one a sprite.
std::string sceneXml() {
    std::ostringstream x;
    x << R"(<Scene Version="2.1.0.0"><Node Name="root" ActionTag="1"><Size X="320" Y="240"/><Children>)";
    for (int i = 1; i < kNodes; ++i) {
        const char* kind = i % 2 ? "Sprite" : "Node";
        x << "<" << kind << " Name=\"n" << i << "\" ActionTag=\"" << i + 1 << "\" Tag=\"" << i << "\"><Position X=\""
          << i % 320 << "\" Y=\"" << i % 240 << "\"/><Size X=\"32\" Y=\"32\"/>";
        if (i % 2) x << R"(<FileData Type="Normal" Path="scenes/hero.png"/>)";
        x << "</" << kind << ">";
    }
    x << R"(</Children></Node><Animation Duration="60" Speed="1">)";
    for (int i = 0; i < kNodes; ++i) {
        x << "<Timeline Property=\"Position\" ActionTag=\"" << i + 1 << "\"><Frame FrameIndex=\"0\" X=\"0\" Y=\"0\"/>"
          << "<Frame FrameIndex=\"30\" X=\"20\" Y=\"10\"/><Frame FrameIndex=\"60\" X=\"0\" Y=\"0\"/></Timeline>"
          << "<Timeline Property=\"Alpha\" ActionTag=\"" << i + 1 << "\"><Frame FrameIndex=\"0\" Value=\"255\"/>"
          << "<Frame FrameIndex=\"60\" Value=\"64\"/></Timeline>";
    }
    x << R"(</Animation><AnimationList><AnimationInfo Name="all" StartIndex="0" EndIndex="60"/></AnimationList></Scene>)";
    return x.str();
}

// The same scene as the editor saves it in JSON.
std::string sceneJson() {
    std::ostringstream j;
    auto common = [&](int i) {
        j << "\"x\": " << i % 320 << ", \"y\": " << i % 240 << ", \"width\": 32, \"height\": 32, \"visible\": true, "
          << "\"tag\": " << (i ? i : 0) << ", \"actionTag\": " << i + 1;
    };
    j << R"({"quillonVersion": "3.x", "textures": [], "nodeTree": {"classname": "Node", "options": {)";
    common(0);
    j << R"(}, "children": [)";
    for (int i = 1; i < kNodes; ++i) {
        j << (i > 1 ? ", " : "") << "{\"classname\": \"" << (i % 2 ? "Sprite" : "Node") << "\", \"options\": {\"name\": \"n"
          << i << "\", ";
        if (i % 2) j << "\"fileName\": \"scenes/hero.png\", ";
        common(i);
        j << "}, \"children\": []}";
    }
    j << R"(]}, "action": {"duration": 60, "speed": 1, "timelines": [)";
    for (int i = 0; i < kNodes; ++i) {
        j << (i ? ", " : "") << "{\"frameType\": \"PositionFrame\", \"actionTag\": " << i + 1 << ", \"frames\": ["
          << R"({"frameIndex": 0, "tween": true, "x": 0, "y": 0}, {"frameIndex": 30, "tween": true, "x": 20, "y": 10},)"
          << R"( {"frameIndex": 60, "tween": true, "x": 0, "y": 0}]}, )"
          << "{\"frameType\": \"AlphaFrame\", \"actionTag\": " << i + 1 << ", \"frames\": ["
          << R"({"frameIndex": 0, "tween": true, "value": 255}, {"frameIndex": 60, "tween": true, "value": 64}]})";
    }
    j << "]}}";
    return j.str();
}

// The loader's own verification of a scene, reached from a derived loader.
struct VerifyingLoader : quillon::QWLoader {
    bool verify(const quillon::Data& data) {
        flatbuffers::Verifier verifier(data.getBytes(), static_cast<size_t>(data.getSize()));
        return qwb::VerifySceneFileBuffer(verifier) && verifyNodeTree(qwb::GetSceneFile(data.getBytes())->nodeTree(), verifier);
    }
};

// The timeline cache's JSON load without the caching (the cache keeps one prototype per file for
// good, so timing it twice would time a lookup): the document parsed and each timeline built.
struct UncachedJsonTimelines : quillwork::timeline::ActionTimelineCache {
    quillwork::timeline::ActionTimeline* build(const std::string& content) {
        rapidjson::Document document;
        document.Parse<0>(content.c_str());
        if (document.HasParseError() || !document.IsObject() || !document.HasMember("action")) return nullptr;
        quillwork::JsonValueHelper* json = quillwork::JsonValueHelper::getInstance();
        const rapidjson::Value& actionJson = json->getMemberValue(document, "action");
        auto* action = quillwork::timeline::ActionTimeline::create();
        action->setDuration(json->getIntMember(actionJson, "duration"));
        action->setTimeSpeed(json->getFloatMember(actionJson, "speed", 1.0f));
        const int count = json->getArrayMemberCount(actionJson, "timelines");
        for (int i = 0; i < count; ++i) {
            if (auto* timeline = loadTimelineFromJson(json->getMemberArrayItem(actionJson, "timelines", i))) {
                action->addTimeline(timeline);
            }
        }
        return action;
    }
};

void drainPool() {
    quillon::PoolManager::getInstance()->getCurrentPool()->clear();
}

void BM_QwbLoad(benchmark::State& state) {
    auto* cache = quillwork::timeline::ActionTimelineCache::getInstance();
    for (auto _ : state) {
        quillon::Node* node = quillon::QWLoader::getInstance()->createNodeWithBinaryFile("bench-scene.qwb");
        const quillon::Data data = quillon::FileUtils::getInstance()->getDataFromFile("bench-scene.qwb");
        quillwork::timeline::ActionTimeline* action = cache->buildActionFromBinaryData(data);
        if (!node || !action || node->getChildrenCount() != kNodes - 1) state.SkipWithError("the .qwb scene did not load");
        benchmark::DoNotOptimize(action);
        state.PauseTiming();
        drainPool();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QwbLoad)->Unit(benchmark::kMillisecond);

void BM_JsonLoad(benchmark::State& state) {
    UncachedJsonTimelines timelines;
    for (auto _ : state) {
        const std::string text = quillon::FileUtils::getInstance()->getStringFromFile("bench-scene.json");
        quillon::Node* node = quillon::QWLoader::getInstance()->loadNodeWithContent(text);
        quillwork::timeline::ActionTimeline* action = timelines.build(text);
        if (!node || !action || node->getChildrenCount() != kNodes - 1) state.SkipWithError("the JSON scene did not load");
        benchmark::DoNotOptimize(action);
        state.PauseTiming();
        drainPool();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_JsonLoad)->Unit(benchmark::kMillisecond);

// As the game loads a scene: the loader's createNode and createTimeline by file name, the
// timeline a copy of the one the cache keeps for the file.
void loadThroughTheLoader(benchmark::State& state, const char* file) {
    for (auto _ : state) {
        quillon::Node* node = quillon::QWLoader::createNode(file);
        quillwork::timeline::ActionTimeline* action = quillon::QWLoader::createTimeline(file);
        if (!node || !action || node->getChildrenCount() != kNodes - 1) state.SkipWithError("the scene did not load");
        benchmark::DoNotOptimize(action);
        state.PauseTiming();
        drainPool();
        state.ResumeTiming();
    }
}
void BM_QwbCreateNodeAndTimeline(benchmark::State& state) {
    loadThroughTheLoader(state, "bench-scene.qwb");
}
BENCHMARK(BM_QwbCreateNodeAndTimeline)->Unit(benchmark::kMillisecond);
void BM_JsonCreateNodeAndTimeline(benchmark::State& state) {
    loadThroughTheLoader(state, "bench-scene.json");
}
BENCHMARK(BM_JsonCreateNodeAndTimeline)->Unit(benchmark::kMillisecond);

void BM_QwbVerify(benchmark::State& state) {
    quillon::QWLoader::getInstance();
    VerifyingLoader loader;
    const quillon::Data data = quillon::FileUtils::getInstance()->getDataFromFile("bench-scene.qwb");
    for (auto _ : state) {
        if (!loader.verify(data)) state.SkipWithError("the .qwb scene failed verification");
    }
}
BENCHMARK(BM_QwbVerify)->Unit(benchmark::kMillisecond);

bool writeScenes() {
    char folder[] = "/tmp/ql-bench-scene-XXXXXX";
    if (!mkdtemp(folder)) return false;
    sceneFolder = folder;
    // At the top of the resource folders: a JSON scene's image names are relative to its folder.
    std::string error;
    const std::vector<uint8_t> qwb = quillwork::SceneXmlConverter::convert(sceneXml(), &error);
    if (qwb.empty()) {
        std::fprintf(stderr, "bench_quillon_editor_scene: %s\n", error.c_str());
        return false;
    }
    std::ofstream(sceneFolder + "/bench-scene.qwb", std::ios::binary).write(reinterpret_cast<const char*>(qwb.data()),
                                                                static_cast<std::streamsize>(qwb.size()));
    std::ofstream(sceneFolder + "/bench-scene.json", std::ios::binary) << sceneJson();
    std::printf("scene of %d nodes: .qwb %zu bytes, JSON %zu bytes\n", kNodes, qwb.size(), sceneJson().size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Sprites make textures: a headless context for both sides.
    const std::shared_ptr<phone::GLContext> gl = phone::GLContext::create();
    quillon::Configuration::getInstance()->gatherGPUInfo();
    if (!writeScenes()) return 1;
    phone::AppFolders::setBundleRoots({sceneFolder, std::string(ZESTREL_BINARY_DIR) + "/resources"});
    quillon::FileUtils::destroyInstance();
    quillon::FileUtils::getInstance();
    const int result = zestrel::bench::runAnchored(
        argc, argv, "editor scene of 500 nodes and 1,000 timelines, .qwb / JSON (goals: .qwb < 5 ms and <= 0.25 of JSON)",
        {{"BM_QwbLoad", "BM_JsonLoad", "load, timeline built: .qwb / JSON"},
         {"BM_QwbCreateNodeAndTimeline", "BM_JsonCreateNodeAndTimeline", "createNode + createTimeline (cached)"},
         {"BM_QwbVerify", "BM_QwbLoad", "verifier (run once) / .qwb load"}});
    phone::AppFolders::removeItem(sceneFolder);
    return result;
}
