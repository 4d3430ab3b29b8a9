// The renderer's frame cost: 10,000 quads over 8 textures queued, sorted, batched and drawn
// per frame into a headless ES 2 frame buffer (Mesa). Reported per frame: the draw calls
// (goal: one per run of equal material and texture) and the renderer's own CPU time (queueing,
// sorting, CPU transform, batching, GL calls) as the benchmark's time; the time Mesa then needs
// to finish rasterising is reported apart as "raster_ms".
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/EngineFrameBench.h"
#include "phone/gl/GLContext.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLConfiguration.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLGLProgramStateCache.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLQuadCommand.h"
#include "quillon/renderer/QLRenderState.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"

using namespace quillon;

namespace {

constexpr int kQuads = 10000;
constexpr int kTextures = 8;
constexpr int kSize = 512;

struct Frame {
    std::shared_ptr<phone::GLContext> context = phone::GLContext::create();
    zestrel::bench::ColourTarget target{kSize, kSize};
    std::unique_ptr<Renderer> renderer;
    std::vector<Texture2D*> textures;
    std::vector<ColoredTexturedQuad> quads = std::vector<ColoredTexturedQuad>(kQuads);
    std::vector<QuadCommand> commands = std::vector<QuadCommand>(kQuads);
    GLProgramState* state = nullptr;

    explicit Frame(bool plain) {
        // Each frame has a context of its own: what the state cache remembers of the previous
        // one would make it skip the program, texture and attribute calls this one needs.
        GL::resetStateCache();
        Configuration::getInstance()->gatherGPUInfo();
        Configuration::getInstance()->setPlainBuffersForced(plain);
        RenderState::initialize();
        renderer = std::make_unique<Renderer>();
        renderer->initGLView();
        for (int t = 0; t < kTextures; ++t) {
            unsigned char px[16] = {static_cast<unsigned char>(t * 30), 100, 200, 255};
            for (int i = 4; i < 16; ++i) px[i] = px[i % 4];
            auto* tex = new Texture2D();
            tex->initWithData(px, sizeof px, Texture2D::PixelFormat::RGBA8888, 2, 2, Size(2, 2));
            textures.push_back(tex);
        }
        state = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
        const Color4B white(255, 255, 255, 255);
        for (int i = 0; i < kQuads; ++i) {
            const float x = -1 + (i % 100) * 0.02f, y = -1 + (i / 100) * 0.02f, s = 0.03f;
            quads[i].topLeft = {Vec3(x, y + s, 0), white, {0, 0}};
            quads[i].bottomLeft = {Vec3(x, y, 0), white, {0, 1}};
            quads[i].topRight = {Vec3(x + s, y + s, 0), white, {1, 0}};
            quads[i].bottomRight = {Vec3(x + s, y, 0), white, {1, 1}};
        }
    }
    ~Frame() {
        renderer.reset();
        for (auto* t : textures) t->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        RenderState::finalize();
        Configuration::getInstance()->setPlainBuffersForced(false);
    }
};

// runLength: quads in a row that share a texture (kQuads / kTextures = one run per texture).
void renderFrames(benchmark::State& st, bool plain, int runLength) {
    Frame frame(plain);
    Mat4 mv;
    Mat4::createTranslation(0.001f, 0, 0, &mv);
    double rasterSeconds = 0;
    for (auto _ : st) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kQuads; ++i) {
            Texture2D* t = frame.textures[(i / runLength) % kTextures];
            frame.commands[i].init(0, t->getName(), frame.state, BlendFunc::ALPHA_PREMULTIPLIED, &frame.quads[i], 1,
                                   mv, 0);
            frame.renderer->addCommand(&frame.commands[i]);
        }
        frame.renderer->clear();
        frame.renderer->resetDrawStats();
        frame.renderer->render();
        const auto issued = std::chrono::steady_clock::now();
        glFinish();
        const auto finished = std::chrono::steady_clock::now();
        st.SetIterationTime(std::chrono::duration<double>(issued - start).count());
        rasterSeconds += std::chrono::duration<double>(finished - issued).count();
    }
    // Share of the frame's pixels the quads lit (0 would mean nothing was drawn).
    std::vector<unsigned char> px(static_cast<size_t>(kSize) * kSize * 4);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    size_t lit = 0;
    for (size_t i = 0; i < px.size(); i += 4) lit += (px[i] | px[i + 1] | px[i + 2]) != 0;
    st.counters["lit_share"] = static_cast<double>(lit) / (static_cast<double>(kSize) * kSize);
    st.counters["draw_calls"] = static_cast<double>(frame.renderer->getDrawnBatches());
    st.counters["quads"] = kQuads;
    st.counters["raster_ms"] = benchmark::Counter(rasterSeconds * 1000 / st.iterations());
}

void BM_Renderer_10kQuads_8Textures_VAO(benchmark::State& st) { renderFrames(st, false, kQuads / kTextures); }
void BM_Renderer_10kQuads_8Textures_PlainBuffers(benchmark::State& st) { renderFrames(st, true, kQuads / kTextures); }
// Textures changing every 125 quads: 80 runs, so 80 draw calls.
void BM_Renderer_10kQuads_80Runs_VAO(benchmark::State& st) { renderFrames(st, false, 125); }
void BM_Renderer_10kQuads_80Runs_PlainBuffers(benchmark::State& st) { renderFrames(st, true, 125); }

}  // namespace

BENCHMARK(BM_Renderer_10kQuads_8Textures_VAO)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Renderer_10kQuads_8Textures_PlainBuffers)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Renderer_10kQuads_80Runs_VAO)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Renderer_10kQuads_80Runs_PlainBuffers)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
