// 10,000 moving sprites from one sheet, per frame: update (every sprite moved) + visit + render
// into a headless ES 2 frame buffer (Mesa), in one run:
//   HandWritten        the practical limit: one hand-written GLES 2 program, the same quads moved
//                      on the CPU, one buffer upload and one draw call per texture;
//   HandWrittenSameGL  the GL sequence the engine's frame is specified to issue, by hand (24-byte
//                      vertices, orphaned and mapped vertex buffer in a VAO, the camera's depth
//                      brush after the clear): the anchor for the engine's own work;
//   BatchNode          the sprites in one SpriteBatchNode;
//   AutoBatched        the sprites as plain children of the scene, batched by the renderer.
// Each frame is timed from its start until its GL calls are issued (Mesa's vertex stage included,
// which runs on this thread): the "wall" column is that span by the clock, the "cpu" column the
// main thread's CPU time in it; the ratios are taken from the medians of both. The wall time Mesa
// then needs to finish rasterising on its own threads is the counter "raster_wall_ms". Counters
// (main thread's CPU time, ms a frame): "render_cpu_ms" (from the first render command to the
// last: upload and draw), and for the engine runs "update_cpu_ms" (scheduler: every sprite
// moved), "clear_cpu_ms" (clear and background brush up to the visit), "visit_cpu_ms" (visit:
// transforms and quads); the hand-written runs' "gl_cpu_ms" is the part spent in GL calls. After
// the summary a table sets the engine's own main-thread work (its CPU time less the GL driver's
// for the same GL sequence, HandWrittenSameGL's "gl_cpu_ms") beside the driver's.
// Goal: batch node at most 1.15 x and auto-batched at most 1.4 x the hand-written CPU time, one
// draw call per texture run.
#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "bench/AnchoredRatios.h"
#include "bench/EngineFrameBench.h"
#include "phone/gl/GLContext.h"
#include "quillon/2d/QLScene.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLSpriteBatchNode.h"
#include "quillon/2d/QLSpriteFrame.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLScheduler.h"
#include "quillon/renderer/QLCustomCommand.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"

using namespace quillon;
using zestrel::bench::benchDirector;
using zestrel::bench::ColourTarget;
using zestrel::bench::threadSeconds;

namespace {

constexpr int kSprites = 10000;
constexpr int kSize = 512;
constexpr int kSheet = 64;  // 4 frames of 32 x 32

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

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The hand-written vertex: 2D position, texture coordinates, colour (20 bytes).
struct HandVertex2D {
    float x, y, u, v;
    unsigned char rgba[4];
};
// The engine's vertex, for the equal-work run: 3D position, colour, texture coordinates (24 bytes).
struct HandVertex3D {
    float x, y, z;
    unsigned char rgba[4];
    float u, v;
};

// The hand-written frame. Plain: the practical limit (20-byte vertices, one glBufferData with
// the data, one draw). SameGL: the GL work the engine's frame is specified to do, written by
// hand: its 24-byte vertices, the vertex buffer orphaned and mapped write-only in a vertex array
// object, and the camera's depth-brush quad (colour writes off, depth test always) after the clear
// of colour and depth. The difference between the two is what that GL sequence costs in Mesa;
// the engine's own work is measured against SameGL.
template <bool kSameGL>
void runHandWritten(benchmark::State& st) {
    using Vertex = std::conditional_t<kSameGL, HandVertex3D, HandVertex2D>;
    context();
    ColourTarget target(kSize, kSize);
    const char* vs = kSameGL
        ? "attribute vec4 a_position; attribute vec2 a_uv; attribute vec4 a_color; uniform mat4 u_mvp;"
          "varying vec2 v_uv; varying vec4 v_color;"
          "void main() { gl_Position = u_mvp * a_position; v_uv = a_uv; v_color = a_color; }"
        : "attribute vec2 a_position; attribute vec2 a_uv; attribute vec4 a_color; uniform mat4 u_mvp;"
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

    // The depth brush: a quad at the far plane in client memory.
    GLuint brush = 0;
    if (kSameGL) {
        brush = glCreateProgram();
        glAttachShader(brush, compile(GL_VERTEX_SHADER,
                                      "attribute vec4 a_position; uniform float depth;"
                                      "void main() { gl_Position = vec4(a_position.xy, depth, 1.0); }"));
        glAttachShader(brush, compile(GL_FRAGMENT_SHADER,
                                      "precision mediump float; void main() { gl_FragColor = vec4(1.0); }"));
        glBindAttribLocation(brush, 0, "a_position");
        glLinkProgram(brush);
        glUseProgram(brush);
        glUniform1f(glGetUniformLocation(brush, "depth"), 1.0f);
    }
    static const HandVertex3D brushQuad[4] = {{-1, 1, 0, {0, 0, 0, 0}, 0, 0},
                                              {-1, -1, 0, {0, 0, 0, 0}, 0, 0},
                                              {1, 1, 0, {0, 0, 0, 0}, 0, 0},
                                              {1, -1, 0, {0, 0, 0, 0}, 0, 0}};
    static const GLushort brushIndices[6] = {0, 1, 2, 3, 2, 1};

    const std::vector<unsigned char> pixels = sheetPixels();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSheet, kSheet, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    std::vector<Vertex> vertices(kSprites * 4);
    std::vector<GLushort> indices(kSprites * 6);
    for (int i = 0; i < kSprites; ++i) {
        const float u = (i % 2) * 0.5f, v = ((i / 2) % 2) * 0.5f;
        const float uvs[4][2] = {{u, v}, {u, v + 0.5f}, {u + 0.5f, v}, {u + 0.5f, v + 0.5f}};
        for (int k = 0; k < 4; ++k) {
            Vertex& vertex = vertices[i * 4 + k];
            vertex = Vertex{};
            vertex.u = uvs[k][0];
            vertex.v = uvs[k][1];
            for (unsigned char& c : vertex.rgba) c = 255;
        }
        const GLushort first = static_cast<GLushort>((i * 4) % 65536);
        const GLushort quad[6] = {first, GLushort(first + 1), GLushort(first + 2), GLushort(first + 3),
                                  GLushort(first + 2), GLushort(first + 1)};
        for (int k = 0; k < 6; ++k) indices[i * 6 + k] = quad[k];
    }
    const GLsizeiptr vertexBytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex));
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    auto genVertexArrays = reinterpret_cast<PFNGLGENVERTEXARRAYSOESPROC>(eglGetProcAddress("glGenVertexArraysOES"));
    auto bindVertexArray = reinterpret_cast<PFNGLBINDVERTEXARRAYOESPROC>(eglGetProcAddress("glBindVertexArrayOES"));
    auto deleteVertexArrays =
        reinterpret_cast<PFNGLDELETEVERTEXARRAYSOESPROC>(eglGetProcAddress("glDeleteVertexArraysOES"));
    auto mapBuffer = reinterpret_cast<PFNGLMAPBUFFEROESPROC>(eglGetProcAddress("glMapBufferOES"));
    auto unmapBuffer = reinterpret_cast<PFNGLUNMAPBUFFEROESPROC>(eglGetProcAddress("glUnmapBufferOES"));
    GLuint vao = 0;
    if (kSameGL) {
        genVertexArrays(1, &vao);
        bindVertexArray(vao);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    if (kSameGL) glBufferData(GL_ARRAY_BUFFER, vertexBytes, nullptr, GL_DYNAMIC_DRAW);
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, kSameGL ? 3 : 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, rgba)));
    if (kSameGL) {
        bindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    int frame = 0;
    double rasterSeconds = 0, cpuSeconds = 0, drawSeconds = 0, glSeconds = 0;
    for (auto _ : st) {
        const auto wallStart = std::chrono::steady_clock::now();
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
        const double glStart = threadSeconds();
        if (kSameGL) {
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glStencilMask(0);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_ALWAYS);
            glUseProgram(brush);
            glDisableVertexAttribArray(1);
            glDisableVertexAttribArray(2);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(HandVertex3D), brushQuad);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, brushIndices);
            glDisable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            glDepthMask(GL_FALSE);
            glStencilMask(0xFFFFF);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glUseProgram(program);
        } else {
            glClear(GL_COLOR_BUFFER_BIT);
        }
        const double drawStart = threadSeconds();
        if (kSameGL) {
            glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
            glBufferData(GL_ARRAY_BUFFER, vertexBytes, nullptr, GL_DYNAMIC_DRAW);
            void* mapped = mapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES);
            memcpy(mapped, vertices.data(), static_cast<size_t>(vertexBytes));
            unmapBuffer(GL_ARRAY_BUFFER);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            bindVertexArray(vao);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
            bindVertexArray(0);
        } else {
            glBufferData(GL_ARRAY_BUFFER, vertexBytes, vertices.data(), GL_DYNAMIC_DRAW);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        }
        const double end = threadSeconds();
        const auto issued = std::chrono::steady_clock::now();
        cpuSeconds += end - start;
        drawSeconds += end - drawStart;
        glSeconds += end - glStart;
        glFinish();
        rasterSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - issued).count();
        st.SetIterationTime(std::chrono::duration<double>(issued - wallStart).count());
    }
    const double frames = static_cast<double>(st.iterations());
    st.counters[zestrel::bench::kCpuCounter] = cpuSeconds / frames;
    st.counters["draw_calls"] = 1;
    st.counters["render_cpu_ms"] = drawSeconds * 1000 / frames;
    st.counters["gl_cpu_ms"] = glSeconds * 1000 / frames;
    st.counters["raster_wall_ms"] = rasterSeconds * 1000 / frames;

    if (vao) deleteVertexArrays(1, &vao);
    glDeleteBuffers(2, buffers);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    if (brush) glDeleteProgram(brush);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    for (GLuint a = 0; a < 3; ++a) glDisableVertexAttribArray(a);
    glUseProgram(0);
}

void BM_Sprites10000_HandWritten(benchmark::State& st) { runHandWritten<false>(st); }
void BM_Sprites10000_HandWrittenSameGL(benchmark::State& st) { runHandWritten<true>(st); }

// Notes the thread time when the renderer reaches its place in the frame: first (global Z below
// everything) or last.
class SpritesBenchMark : public Node {
public:
    static SpritesBenchMark* create(float globalZ, double* at) {
        auto* mark = new SpritesBenchMark();
        mark->init();
        mark->setGlobalZOrder(globalZ);
        mark->_command._func = [at] { *at = threadSeconds(); };
        mark->autorelease();
        return mark;
    }
    void draw(Renderer* renderer, const Mat4&, uint32_t) override {
        _command.init(_globalZOrder);
        renderer->addCommand(&_command);
    }
    double* visitedAt = nullptr;
    void visit(Renderer* renderer, const Mat4& t, uint32_t f) override {
        if (visitedAt) *visitedAt = threadSeconds();
        Node::visit(renderer, t, f);
    }

private:
    CustomCommand _command;
};

// The engine drives the same frame: the Director's main loop runs the scheduler (which moves
// every sprite), visits the scene and renders it.
void runEngine(benchmark::State& st, bool batched) {
    context();
    ColourTarget target(kSize, kSize);
    static double now = 0;
    DisplayLinkDirector* director = benchDirector(&now);
    target.install(director);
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
    double drawStart = 0, drawEnd = 0, visitStart = 0, updateEnd = 0;
    auto* first = SpritesBenchMark::create(-1e6f, &drawStart);
    first->visitedAt = &visitStart;
    scene->addChild(first, -1000);
    scene->addChild(SpritesBenchMark::create(1e6f, &drawEnd));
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
            updateEnd = threadSeconds();
        },
        &sprites, 0, false);
    director->runWithScene(scene);
    now += 1 / 60.0;
    director->mainLoop();  // the switch to the scene
    glFinish();

    double rasterSeconds = 0, cpuSeconds = 0, drawSeconds = 0, updateSeconds = 0, clearSeconds = 0, visitSeconds = 0;
    for (auto _ : st) {
        const auto wallStart = std::chrono::steady_clock::now();
        const double start = threadSeconds();
        now += 1 / 60.0;
        director->mainLoop();
        cpuSeconds += threadSeconds() - start;
        const auto issued = std::chrono::steady_clock::now();
        drawSeconds += drawEnd - drawStart;
        updateSeconds += updateEnd - start;
        clearSeconds += visitStart - updateEnd;
        visitSeconds += drawStart - visitStart;
        glFinish();
        rasterSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - issued).count();
        st.SetIterationTime(std::chrono::duration<double>(issued - wallStart).count());
    }
    const double timed = static_cast<double>(st.iterations());
    st.counters[zestrel::bench::kCpuCounter] = cpuSeconds / timed;
    st.counters["draw_calls"] = static_cast<double>(director->getRenderer()->getDrawnBatches());
    st.counters["render_cpu_ms"] = drawSeconds * 1000 / timed;
    st.counters["update_cpu_ms"] = updateSeconds * 1000 / timed;
    st.counters["clear_cpu_ms"] = clearSeconds * 1000 / timed;
    st.counters["visit_cpu_ms"] = visitSeconds * 1000 / timed;
    st.counters["raster_wall_ms"] = rasterSeconds * 1000 / timed;

    director->getScheduler()->unscheduleUpdate(&sprites);
    director->end();
    director->mainLoop();
    for (SpriteFrame* f : frames) f->release();
    texture->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void BM_Sprites10000_BatchNode(benchmark::State& st) { runEngine(st, true); }
void BM_Sprites10000_AutoBatched(benchmark::State& st) { runEngine(st, false); }

}  // namespace

BENCHMARK(BM_Sprites10000_HandWritten)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites10000_HandWrittenSameGL)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites10000_BatchNode)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites10000_AutoBatched)->UseManualTime()->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    zestrel::bench::keepFreedMemory();
    zestrel::bench::AnchorReporter reporter(
        "10,000 sprites per frame, engine / hand-written GLES 2",
        // The goal rows take whichever hand-written setup was faster in this run.
        {{"BM_Sprites10000_BatchNode", "BM_Sprites10000_HandWritten|BM_Sprites10000_HandWrittenSameGL", "batch node"},
         {"BM_Sprites10000_AutoBatched", "BM_Sprites10000_HandWritten|BM_Sprites10000_HandWrittenSameGL", "auto-batched"},
         {"BM_Sprites10000_BatchNode", "BM_Sprites10000_HandWrittenSameGL", "batch node, same GL work"},
         {"BM_Sprites10000_AutoBatched", "BM_Sprites10000_HandWrittenSameGL", "auto-batched, same GL work"},
         {"BM_Sprites10000_HandWrittenSameGL", "BM_Sprites10000_HandWritten", "the engine's GL sequence by hand"}});
    const int rc = zestrel::bench::runWith(reporter, argc, argv);
    // The main thread's CPU time split: the GL driver's part is what the same GL sequence costs
    // by hand; the rest is the engine's own work (or, by hand, moving the quads).
    const double driver = reporter.counter("BM_Sprites10000_HandWrittenSameGL", "gl_cpu_ms");
    if (driver > 0) {
        std::printf("\nmain thread's CPU time a frame (medians, ms): own work beside the GL driver's\n");
        std::printf("  %-34s %10s %10s %10s\n", "what", "total", "own", "GL driver");
        const char* rows[][2] = {{"BM_Sprites10000_HandWritten", "hand-written"},
                                 {"BM_Sprites10000_HandWrittenSameGL", "hand-written, engine's GL work"},
                                 {"BM_Sprites10000_BatchNode", "batch node"},
                                 {"BM_Sprites10000_AutoBatched", "auto-batched"}};
        for (const auto& row : rows) {
            const double total = reporter.cpu(row[0]) * 1000;
            if (total <= 0) continue;
            const double gl = reporter.counter(row[0], "gl_cpu_ms");
            const double ownDriver = gl > 0 ? gl : driver;
            std::printf("  %-34s %10.3f %10.3f %10.3f\n", row[1], total, total - ownDriver, ownDriver);
        }
    }
    return rc;
}
