// Engine text, tile maps and particles, per frame on a headless ES 2 frame buffer (Mesa):
//   Label1000_FirstLayout  a label of 1,000 mixed Chinese and Latin glyphs laid out and drawn
//                          for the first time, its glyphs rendered and packed into a new atlas;
//   Label1000_Cached       the same label's text changed to another order of the same glyphs,
//                          laid out and drawn again from the atlas (goal: under 1 ms);
//   TileMap256_Load        a 256 x 256 orthogonal map (zlib data) read and built;
//   TileMap256_Frame       one frame of that map scrolling under a 512-point view (goal: under
//                          4 ms); TileMap256_WholeMapInView the same with all 65,536 tiles in view;
//   Particles10000_Frame   10,000 live particles updated and drawn (goal: under 4 ms).
// Times are the main thread's CPU time until the frame's GL calls are issued; Mesa's own
// rasterising afterwards is reported apart as "raster_ms".
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/EngineFrameBench.h"
#include "phone/gl/GLContext.h"
#include "phone/graphics/Image.h"
#include "quillon/2d/QLFontAtlasCache.h"
#include "quillon/2d/QLLabel.h"
#include "quillon/2d/QLParticleSystemQuad.h"
#include "quillon/2d/QLScene.h"
#include "quillon/2d/QLTMXTiledMap.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLTexture2D.h"
#include "tests/quillon/2d/TMXTestSupport.h"

using namespace quillon;
using zestrel::bench::threadSeconds;

namespace {

constexpr int kFrame = 512;
const char* const kBenchCJKFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

std::shared_ptr<phone::GLContext>& benchContext() {
    static std::shared_ptr<phone::GLContext> shared = phone::GLContext::create();
    return shared;
}

struct BenchTarget {
    std::shared_ptr<phone::GLContext> context = benchContext();  // the frame buffer belongs to it: made first
    zestrel::bench::ColourTarget buffer{kFrame, kFrame};
};

double g_now = 0;

// The Director on a fixed clock, drawing into the target.
DisplayLinkDirector* textBenchDirector(const BenchTarget& target) {
    DisplayLinkDirector* director = zestrel::bench::benchDirector(&g_now);
    target.buffer.install(director);
    director->setProjection(Director::Projection::_2D);
    return director;
}

void benchFinish(DisplayLinkDirector* loop) {
    loop->end();
    loop->mainLoop();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// One frame, timed: CPU until the GL calls are issued, then the raster time apart.
double benchFrame(DisplayLinkDirector* loop, double& rasterSeconds) {
    const double start = threadSeconds();
    g_now += 1 / 60.0;
    loop->mainLoop();
    const double seconds = threadSeconds() - start;
    const auto issued = std::chrono::steady_clock::now();
    glFinish();
    rasterSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - issued).count();
    return seconds;
}

// 1,000 glyphs: runs of Chinese characters and Latin words; `shift` rotates the order.
std::string mixedText(int shift) {
    std::vector<std::string> pieces;
    for (int i = 0; i < 40; ++i) {
        std::string cjk;
        for (int k = 0; k < 15; ++k) {
            const char16_t c = static_cast<char16_t>(0x4E00 + (i * 15 + k) % 600);
            cjk += static_cast<char>(0xE0 | (c >> 12));
            cjk += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            cjk += static_cast<char>(0x80 | (c & 0x3F));
        }
        pieces.push_back(cjk + "Latin text ");  // 15 + 10 glyphs
    }
    std::string text;
    for (size_t i = 0; i < pieces.size(); ++i) text += pieces[(i + static_cast<size_t>(shift)) % pieces.size()];
    return text;
}

void BM_Label1000_FirstLayout(benchmark::State& st) {
    BenchTarget target;
    DisplayLinkDirector* loop = textBenchDirector(target);
    Scene* scene = Scene::create();
    loop->runWithScene(scene);
    g_now += 1 / 60.0;
    loop->mainLoop();
    const std::string text = mixedText(0);
    double rasterSeconds = 0;
    int round = 0;
    for (auto _ : st) {
        // A size of its own each round: a new atlas, every glyph rendered and packed again.
        Label* label = Label::createWithTTF(text, kBenchCJKFont, 14.0f + 0.01f * static_cast<float>(round++),
                                            Size(kFrame, 0));
        label->setPosition(kFrame / 2, kFrame / 2);
        const double start = threadSeconds();
        scene->addChild(label);
        double seconds = threadSeconds() - start;
        seconds += benchFrame(loop, rasterSeconds);
        st.SetIterationTime(seconds);
        scene->removeChild(label, true);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    st.counters["raster_ms"] = benchmark::Counter(rasterSeconds * 1000 / static_cast<double>(st.iterations()));
    benchFinish(loop);
}

void BM_Label1000_Cached(benchmark::State& st) {
    BenchTarget target;
    DisplayLinkDirector* loop = textBenchDirector(target);
    Scene* scene = Scene::create();
    const std::string texts[2] = {mixedText(0), mixedText(7)};
    Label* label = Label::createWithTTF(texts[0], kBenchCJKFont, 14, Size(kFrame, 0));
    label->setPosition(kFrame / 2, kFrame / 2);
    scene->addChild(label);
    loop->runWithScene(scene);
    g_now += 1 / 60.0;
    loop->mainLoop();
    double rasterSeconds = 0;
    int round = 0;
    for (auto _ : st) {
        const double start = threadSeconds();
        label->setString(texts[++round % 2]);
        const double seconds = threadSeconds() - start + benchFrame(loop, rasterSeconds);
        st.SetIterationTime(seconds);
    }
    st.counters["glyphs"] = static_cast<double>(label->getStringLength());
    st.counters["raster_ms"] = benchmark::Counter(rasterSeconds * 1000 / static_cast<double>(st.iterations()));
    benchFinish(loop);
}

// A 256 x 256 map over a 4-tile set written into a temporary folder.
std::string tileMapText(std::string& folder) {
    char tmpl[] = "/tmp/ql-bench-tmx-XXXXXX";
    folder = mkdtemp(tmpl) ? tmpl : "/tmp";
    std::vector<uint8_t> rgba(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = &rgba[static_cast<size_t>((y * 32 + x) * 4)];
            const int tile = (y / 16) * 2 + x / 16;
            p[0] = static_cast<uint8_t>(60 * tile);
            p[1] = 160;
            p[2] = static_cast<uint8_t>(255 - 60 * tile);
            p[3] = 255;
        }
    }
    phone::Image::fromRGBA(32, 32, rgba.data())->writeToFile(folder + "/tiles.png");
    std::vector<uint32_t> gids(256 * 256);
    for (size_t i = 0; i < gids.size(); ++i) gids[i] = 1 + static_cast<uint32_t>((i * 7 + i / 256) % 4);
    return testing::tmxMap("orthogonal", 256, 256, 16, 16,
                           testing::tmxTileset("tiles.png", 1, 16, 16) +
                               testing::tmxLayer("ground", 256, 256, gids, testing::TMXData::Zlib));
}

void BM_TileMap256_Load(benchmark::State& st) {
    BenchTarget target;
    DisplayLinkDirector* loop = textBenchDirector(target);
    std::string folder;
    const std::string text = tileMapText(folder);
    for (auto _ : st) {
        const double start = threadSeconds();
        TMXTiledMap* map = TMXTiledMap::createWithXML(text, folder);
        st.SetIterationTime(threadSeconds() - start);
        benchmark::DoNotOptimize(map);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    benchFinish(loop);
}

// scale 1: the frame shows a 32 x 32-tile window of the map, which scrolls each frame, as a
// game shows a map; otherwise the whole map is scaled into the frame.
void runTileMapFrame(benchmark::State& st, bool wholeMap) {
    BenchTarget target;
    DisplayLinkDirector* loop = textBenchDirector(target);
    std::string folder;
    TMXTiledMap* map = TMXTiledMap::createWithXML(tileMapText(folder), folder);
    Scene* scene = Scene::create();
    scene->addChild(map);
    if (wholeMap) map->setScale(kFrame / 4096.0f);
    loop->runWithScene(scene);
    g_now += 1 / 60.0;
    loop->mainLoop();
    double rasterSeconds = 0;
    int frame = 0;
    for (auto _ : st) {
        if (!wholeMap) map->setPosition(-static_cast<float>(frame % 3000), -static_cast<float>((frame * 7) % 3000));
        ++frame;
        st.SetIterationTime(benchFrame(loop, rasterSeconds));
    }
    st.counters["raster_ms"] = benchmark::Counter(rasterSeconds * 1000 / static_cast<double>(st.iterations()));
    benchFinish(loop);
}

void BM_TileMap256_Frame(benchmark::State& st) { runTileMapFrame(st, false); }
void BM_TileMap256_WholeMapInView(benchmark::State& st) { runTileMapFrame(st, true); }

void BM_Particles10000_Frame(benchmark::State& st) {
    BenchTarget target;
    DisplayLinkDirector* loop = textBenchDirector(target);
    std::vector<unsigned char> white(8 * 8 * 4, 255);
    auto* texture = new Texture2D();
    texture->initWithData(white.data(), static_cast<ssize_t>(white.size()), Texture2D::PixelFormat::RGBA8888, 8, 8,
                          Size(8, 8));
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(10000);
    system->setTexture(texture);
    system->setDuration(ParticleSystem::DURATION_INFINITY);
    system->setLife(1000);
    system->setEmissionRate(0);
    system->setSpeed(20);
    system->setAngleVar(180);
    system->setStartSize(4);
    system->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    system->setStartColor(Color4F(1, 0.6f, 0.2f, 1));
    system->setEndColor(Color4F(1, 0.2f, 0.1f, 0.5f));
    system->setPosition(kFrame / 2, kFrame / 2);
    system->addParticles(10000);
    Scene* scene = Scene::create();
    scene->addChild(system);
    loop->runWithScene(scene);
    g_now += 1 / 60.0;
    loop->mainLoop();
    double rasterSeconds = 0;
    for (auto _ : st) st.SetIterationTime(benchFrame(loop, rasterSeconds));
    st.counters["particles"] = system->getParticleCount();
    st.counters["raster_ms"] = benchmark::Counter(rasterSeconds * 1000 / static_cast<double>(st.iterations()));
    benchFinish(loop);
    texture->release();
}

}  // namespace

BENCHMARK(BM_Label1000_FirstLayout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Label1000_Cached)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileMap256_Load)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileMap256_Frame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileMap256_WholeMapInView)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles10000_Frame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
