// 10,000 moving sprites from one sheet, per frame: update (every sprite moved) + visit + render
// into a headless ES 2 frame buffer (Mesa), three ways in one run:
//   HandWritten  the practical limit: one hand-written GLES 2 program, the same quads moved on
//                the CPU, one buffer upload and one draw call per texture;
//   BatchNode    the sprites in one SpriteBatchNode;
//   AutoBatched  the sprites as plain children of the scene, batched by the renderer.
// The benchmark's time is the main thread's CPU time of a frame until its GL calls are issued
// (Mesa's vertex stage included, which runs there); the wall time Mesa then needs to finish
// rasterising on its own threads is reported apart as "raster_ms". Counters: the draw calls per frame
// and, for the engine runs, "vs_handwritten" (their time over the hand-written one's).
// Goal: at most 1.3 x the hand-written time and one draw call per texture run.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>
#include <sys/time.h>

#include <time.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/AnchoredRatios.h"
#include "phone/gl/GLContext.h"
#include "quillon/2d/QLScene.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLSpriteBatchNode.h"
#include "quillon/2d/QLSpriteFrame.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLScheduler.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"

using namespace quillon;

namespace {

constexpr int kSprites = 10000;
constexpr int kSize = 512;
constexpr int kSheet = 64;  // 4 frames of 32 x 32

double g_handWrittenSeconds = 0;

double threadSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::shared_ptr<phone::GLContext>& context() {
    static std::shared_ptr<phone::GLContext> shared = phone::GLContext::create();
    return shared;
}

// The sheet's pixels: four frames of one colour each, RGBA, rows top first.
std::vector<unsigned char> sheetPixels() {
    std::vector<unsigned char> px(kSheet * kSheet * 4);
    for (int y = 0; y < kSheet; ++y) {
        for (int x = 0; x < kSheet; ++x) {
            unsigned char* p = &px[static_cast<size_t>((y * kSheet + x) * 4)];
            const int frame = (y / 32) * 2 + x / 32;
            p[0] = static_cast<unsigned char>(60 + frame * 60);
            p[1] = static_cast<unsigned char>(200 - frame * 40);
            p[2] = 120;
            p[3] = 255;
        }
    }
    return px;
}

// Sprite i sits on a 100 x 100 grid and moves by `shift` points along x.
float baseX(int i) { return 4.0f + static_cast<float>(i % 100) * 5.0f; }
float baseY(int i) { return 4.0f + static_cast<float>(i / 100) * 5.0f; }
float shiftAt(int frame) { return static_cast<float>(frame % 20) * 0.25f; }

struct Target {
    GLuint fbo = 0, rb = 0;
    Target() {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, kSize, kSize);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
        glViewport(0, 0, kSize, kSize);
    }
    ~Target() {
        glDeleteRenderbuffers(1, &rb);
        glDeleteFramebuffers(1, &fbo);
    }
};

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

void BM_Sprites10000_HandWritten(benchmark::State& st) {
    context();
    Target target;
    const char* vs =
        "attribute vec2 a_position; attribute vec2 a_uv; attribute vec4 a_color; uniform mat4 u_mvp;"
        "varying vec2 v_uv; varying vec4 v_color;"
        "void main() { gl_Position = u_mvp * vec4(a_position, 0.0, 1.0); v_uv = a_uv; v_color = a_color; }";
    const char* fs =
        "precision mediump float; varying vec2 v_uv; varying vec4 v_color; uniform sampler2D u_texture;"
        "void main() { gl_FragColor = texture2D(u_texture, v_uv) * v_color; }";
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vs));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fs));
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_uv");
    glBindAttribLocation(program, 2, "a_color");
    glLinkProgram(program);
    glUseProgram(program);
    // Points to clip space, as the engine's 2D projection does.
    const float mvp[16] = {2.0f / kSize, 0, 0, 0, 0, 2.0f / kSize, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "u_mvp"), 1, GL_FALSE, mvp);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);

    const std::vector<unsigned char> pixels = sheetPixels();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSheet, kSheet, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    struct Vertex {
        float x, y, u, v;
        unsigned char rgba[4];
    };
    std::vector<Vertex> vertices(kSprites * 4);
    std::vector<GLushort> indices(kSprites * 6);
    for (int i = 0; i < kSprites; ++i) {
        const float u = (i % 2) * 0.5f, v = ((i / 2) % 2) * 0.5f;
        const float uvs[4][2] = {{u, v}, {u, v + 0.5f}, {u + 0.5f, v}, {u + 0.5f, v + 0.5f}};
        for (int k = 0; k < 4; ++k) vertices[i * 4 + k] = {0, 0, uvs[k][0], uvs[k][1], {255, 255, 255, 255}};
        const GLushort first = static_cast<GLushort>((i * 4) % 65536);
        const GLushort quad[6] = {first, GLushort(first + 1), GLushort(first + 2), GLushort(first + 3),
                                  GLushort(first + 2), GLushort(first + 1)};
        for (int k = 0; k < 6; ++k) indices[i * 6 + k] = quad[k];
    }
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    int frame = 0;
    double rasterSeconds = 0, frameSeconds = 0;
    for (auto _ : st) {
        const double start = threadSeconds();
        const float shift = shiftAt(frame++);
        for (int i = 0; i < kSprites; ++i) {
            const float x = baseX(i) + shift, y = baseY(i), h = 2.0f;
            Vertex* q = &vertices[static_cast<size_t>(i) * 4];
            q[0].x = x - h, q[0].y = y + h;
            q[1].x = x - h, q[1].y = y - h;
            q[2].x = x + h, q[2].y = y + h;
            q[3].x = x + h, q[3].y = y - h;
        }
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_DYNAMIC_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        const double seconds = threadSeconds() - start;
        const auto issued = std::chrono::steady_clock::now();
        glFinish();
        rasterSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - issued).count();
        frameSeconds += seconds;
        st.SetIterationTime(seconds);
    }
    g_handWrittenSeconds = frameSeconds / static_cast<double>(st.iterations());
    st.counters["draw_calls"] = 1;
    st.counters["raster_ms"] = benchmark::Counter(rasterSeconds * 1000 / static_cast<double>(st.iterations()));

    glDeleteBuffers(2, buffers);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    for (GLuint a = 0; a < 3; ++a) glDisableVertexAttribArray(a);
    glUseProgram(0);
}

// The engine drives the same frame: the Director's main loop runs the scheduler (which moves
// every sprite), visits the scene and renders it.
void runEngine(benchmark::State& st, bool batched) {
    context();
    Target target;
    GL::resetStateCache();
    static double now = 0;
    Director* director = Director::getInstance();
    director->setClock([](struct timeval* tv) {
        tv->tv_sec = static_cast<time_t>(now);
        tv->tv_usec = static_cast<suseconds_t>((now - static_cast<double>(tv->tv_sec)) * 1e6);
        return true;
    });
    director->setDefaultFrameBuffer(target.fbo);
    director->setOpenGLView(Size(kSize, kSize));
    director->setProjection(Director::Projection::_2D);

    const std::vector<unsigned char> pixels = sheetPixels();
    auto* texture = new Texture2D();
    texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888, kSheet,
                          kSheet, Size(kSheet, kSheet));
    SpriteFrame* frames[4];
    for (int f = 0; f < 4; ++f) {
        frames[f] = SpriteFrame::createWithTexture(texture, Rect((f % 2) * 32.f, (f / 2) * 32.f, 32, 32), false,
                                                   Vec2::ZERO, Size(32, 32));
        frames[f]->retain();
    }
    Scene* scene = Scene::create();
    Node* parent = scene;
    if (batched) {
        SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, kSprites);
        scene->addChild(batch);
        parent = batch;
    }
    std::vector<Sprite*> sprites;
    sprites.reserve(kSprites);
    for (int i = 0; i < kSprites; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrame(frames[i % 4]);
        sprite->setScale(4.0f / 32);
        sprite->setPosition(baseX(i), baseY(i));
        parent->addChild(sprite);
        sprites.push_back(sprite);
    }
    int frame = 0;
    director->getScheduler()->schedulePerFrame(
        [&](float) {
            const float shift = shiftAt(frame++);
            for (int i = 0; i < kSprites; ++i) sprites[i]->setPosition(baseX(i) + shift, baseY(i));
        },
        &sprites, 0, false);
    director->runWithScene(scene);
    auto* loop = static_cast<DisplayLinkDirector*>(director);
    now += 1 / 60.0;
    loop->mainLoop();  // the switch to the scene
    glFinish();

    double rasterSeconds = 0, frameSeconds = 0;
    for (auto _ : st) {
        const double start = threadSeconds();
        now += 1 / 60.0;
        loop->mainLoop();
        const double seconds = threadSeconds() - start;
        const auto issued = std::chrono::steady_clock::now();
        glFinish();
        rasterSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - issued).count();
        frameSeconds += seconds;
        st.SetIterationTime(seconds);
    }
    if (g_handWrittenSeconds > 0) {
        st.counters["vs_handwritten"] = frameSeconds / static_cast<double>(st.iterations()) / g_handWrittenSeconds;
    }
    st.counters["draw_calls"] = static_cast<double>(director->getRenderer()->getDrawnBatches());
    st.counters["raster_ms"] = benchmark::Counter(rasterSeconds * 1000 / static_cast<double>(st.iterations()));

    director->getScheduler()->unscheduleUpdate(&sprites);
    director->end();
    loop->mainLoop();
    for (SpriteFrame* f : frames) f->release();
    texture->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void BM_Sprites10000_BatchNode(benchmark::State& st) { runEngine(st, true); }
void BM_Sprites10000_AutoBatched(benchmark::State& st) { runEngine(st, false); }

}  // namespace

BENCHMARK(BM_Sprites10000_HandWritten)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites10000_BatchNode)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites10000_AutoBatched)->UseManualTime()->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    return zestrel::bench::runAnchored(argc, argv, "10,000 sprites per frame, engine / hand-written GLES 2",
                                       {{"BM_Sprites10000_BatchNode", "BM_Sprites10000_HandWritten", "batch node"},
                                        {"BM_Sprites10000_AutoBatched", "BM_Sprites10000_HandWritten", "auto-batched"}});
}
