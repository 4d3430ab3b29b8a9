// Engine text, tile maps and particles, per frame on a headless ES 2 frame buffer (Mesa):
//   Label1000_FirstLayout  a label of 1,000 mixed Chinese and Latin glyphs laid out and drawn
//                          for the first time, its glyphs rendered and packed into a new atlas,
//                          against FreeType alone doing the same with the font in memory
//                          (FirstLayoutFreeType: no shaping, as the label does none; goal: at
//                          most 1.0); each side lays the text out once at another size before
//                          its timing, so that opening the font and the driver's compiling of
//                          the draw fall on neither;
//   Label1000_Cached       the same label's text changed to another order of the same glyphs,
//                          laid out and drawn again from the atlas (goal: under 1 ms);
//   TileMap256_Load        a 256 x 256 orthogonal map (zlib data) read and built;
//   TileMap256_Frame       one frame of that map scrolling under a 512-point view (goal: under
//                          4 ms); TileMap256_WholeMapInView the same with all 65,536 tiles in view;
//   Particles10000_Frame   10,000 live particles updated and drawn (goal: under 4 ms);
//   Particles10000_Update  their step alone (life, motion, colour, size, rotation, the quads
//                          written), against Particles10000_FusedLoop, the same maths in one
//                          hand-written loop (goal: at most 1.0).
// Times are the main thread's CPU time until the frame's GL calls are issued; Mesa's own
// rasterising afterwards is reported apart as "raster_ms".
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/AnchoredRatios.h"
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
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLTexture2D.h"
#include "tests/quillon/2d/TMXTestSupport.h"

using namespace quillon;
using zestrel::bench::threadSeconds;

namespace {

constexpr int kFrame = 512;
const char* const kBenchCJKFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// The size of the first layouts' untimed round: one the timed rounds (14 points and up) never take.
constexpr float kWarmUpSize = 13.5f;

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
    // The programs a label draws with compiled and linked before the timing, as the anchor's is:
    // a program that shows text has them from its first frame on.
    for (const char* name : {GLProgram::SHADER_NAME_LABEL_NORMAL, GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR,
                             GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP})
        GLProgramCache::getInstance()->getGLProgram(name);
    const std::string text = mixedText(0);
    double rasterSeconds = 0;
    // One layout at a size: a new atlas, every glyph rendered and packed again. The label's
    // making is timed too: it opens the font at its size.
    auto layOut = [&](float size) {
        const double start = threadSeconds();
        Label* label = Label::createWithTTF(text, kBenchCJKFont, size, Size(kFrame, 0));
        label->setPosition(kFrame / 2, kFrame / 2);
        scene->addChild(label);
        double seconds = threadSeconds() - start;
        seconds += benchFrame(loop, rasterSeconds);
        scene->removeChild(label, true);
        PoolManager::getInstance()->getCurrentPool()->clear();
        return seconds;
    };
    // A layout at a size of its own before the timing, as the anchor does: the font's file is
    // then open (here the text layer's font list is read on the first font the engine opens)
    // and the driver has compiled the draw, so the timed rounds compare layouts alone.
    layOut(kWarmUpSize);
    rasterSeconds = 0;
    int round = 0;
    for (auto _ : st) st.SetIterationTime(layOut(14.0f + 0.01f * static_cast<float>(round++)));
    st.counters["raster_ms"] = benchmark::Counter(rasterSeconds * 1000 / static_cast<double>(st.iterations()));
    benchFinish(loop);
}

// The anchor of the first layout: FreeType with the font file already in memory and its face
// open, as a program that keeps them would. Each round, at its own size as the engine's round:
// the text's code points mapped to glyphs (with the font's kerning, as the label applies; no
// shaping, as the label does none), each distinct glyph rendered and packed into a 512 x 512 alpha page,
// the lines broken at the label's width, one quad a glyph written, the page uploaded and the
// quads drawn by one hand-written GLES 2 program.
void BM_Label1000_FirstLayoutFreeType(benchmark::State& st) {
    BenchTarget target;
    static std::vector<unsigned char> fontBytes = [] {
        std::vector<unsigned char> bytes;
        if (FILE* f = std::fopen(kBenchCJKFont, "rb")) {
            unsigned char chunk[1 << 16];
            for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
            std::fclose(f);
        }
        return bytes;
    }();
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) ||
        FT_New_Memory_Face(library, fontBytes.data(), static_cast<FT_Long>(fontBytes.size()), 0, &face)) {
        st.SkipWithError("the font did not load");
        return;
    }
    auto compileShader = [](GLenum type, const char* source) {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    };
    GLuint program = glCreateProgram();
    glAttachShader(program, compileShader(GL_VERTEX_SHADER,
                                          "attribute vec2 a_position; attribute vec2 a_uv; uniform mat4 u_mvp;"
                                          "varying vec2 v_uv;"
                                          "void main() { gl_Position = u_mvp * vec4(a_position, 0.0, 1.0); v_uv = a_uv; }"));
    glAttachShader(program, compileShader(GL_FRAGMENT_SHADER,
                                          "precision mediump float; varying vec2 v_uv; uniform sampler2D u_texture;"
                                          "void main() { gl_FragColor = vec4(1.0) * texture2D(u_texture, v_uv).a; }"));
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_uv");
    glLinkProgram(program);
    glUseProgram(program);
    const float mvp[16] = {2.0f / kFrame, 0, 0, 0, 0, 2.0f / kFrame, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "u_mvp"), 1, GL_FALSE, mvp);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    GLuint texture = 0, buffer = 0;
    glGenTextures(1, &texture);
    glGenBuffers(1, &buffer);

    struct Glyph {
        float u0, v0, u1, v1;
        int left, top, width, height, advance;
        FT_UInt index;
    };
    struct Vertex {
        float x, y, u, v;
    };
    const std::string text = mixedText(0);
    constexpr int kPage = 512;
    std::u32string codepoints;
    std::vector<unsigned char> page(kPage * kPage);
    std::vector<Vertex> vertices;
    std::vector<GLushort> indices;
    double rasterSeconds = 0;
    auto layOut = [&](float size) {
        const double start = threadSeconds();
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size * 64), 72, 72);
        // The text's code points from its UTF-8, as the label reads them.
        codepoints.clear();
        for (size_t i = 0; i < text.size();) {
            const auto lead = static_cast<unsigned char>(text[i]);
            const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
            char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
            for (int k = 1; k <= extra && i + size_t(k) < text.size(); ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3F);
            codepoints.push_back(cp);
            i += size_t(extra) + 1;
        }
        const bool kerned = FT_HAS_KERNING(face);

        std::fill(page.begin(), page.end(), 0);
        std::unordered_map<unsigned int, Glyph> glyphs;
        int penX = 0, penY = 0, rowHeight = 0;
        vertices.clear();
        indices.clear();
        const float lineHeight = static_cast<float>(face->size->metrics.height) / 64;
        float x = 0, y = kFrame - lineHeight;
        FT_UInt previous = 0;
        for (size_t at = 0; at < codepoints.size(); ++at) {
            const char32_t codepoint = codepoints[at];
            auto found = glyphs.find(codepoint);
            if (found == glyphs.end()) {
                Glyph g{};
                g.index = FT_Get_Char_Index(face, codepoint);
                if (FT_Load_Glyph(face, g.index, FT_LOAD_RENDER | FT_LOAD_NO_AUTOHINT) == 0) {
                    const FT_Bitmap& bitmap = face->glyph->bitmap;
                    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
                    if (penX + w + 2 > kPage) penX = 0, penY += rowHeight + 2, rowHeight = 0;
                    for (int row = 0; row < h && penY + row < kPage; ++row)
                        std::memcpy(&page[static_cast<size_t>((penY + row) * kPage + penX)],
                                    bitmap.buffer + row * bitmap.pitch, static_cast<size_t>(w));
                    g = Glyph{float(penX) / kPage, float(penY) / kPage, float(penX + w) / kPage, float(penY + h) / kPage,
                              face->glyph->bitmap_left, face->glyph->bitmap_top, w, h,
                              static_cast<int>(face->glyph->metrics.horiAdvance >> 6), g.index};
                    penX += w + 2;
                    rowHeight = std::max(rowHeight, h);
                }
                found = glyphs.emplace(codepoint, g).first;
            }
            const Glyph& g = found->second;
            if (kerned && previous && g.index) {
                FT_Vector kerning;
                if (FT_Get_Kerning(face, previous, g.index, FT_KERNING_DEFAULT, &kerning) == 0)
                    x += static_cast<float>(kerning.x >> 6);
            }
            previous = g.index;
            const float advance = static_cast<float>(g.advance);
            if (x + advance > kFrame) x = 0, y -= lineHeight;
            if (g.width > 0) {
                const float x0 = x + static_cast<float>(g.left), y1 = y + static_cast<float>(g.top);
                const float x1 = x0 + static_cast<float>(g.width), y0 = y1 - static_cast<float>(g.height);
                const GLushort first = static_cast<GLushort>(vertices.size());
                vertices.insert(vertices.end(), {{x0, y1, g.u0, g.v0}, {x0, y0, g.u0, g.v1}, {x1, y1, g.u1, g.v0},
                                                 {x1, y0, g.u1, g.v1}});
                indices.insert(indices.end(), {first, GLushort(first + 1), GLushort(first + 2), GLushort(first + 3),
                                               GLushort(first + 2), GLushort(first + 1)});
            }
            x += advance;
        }

        glClear(GL_COLOR_BUFFER_BIT);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, kPage, kPage, 0, GL_ALPHA, GL_UNSIGNED_BYTE, page.data());
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, indices.data());
        const double seconds = threadSeconds() - start;
        const auto issued = std::chrono::steady_clock::now();
        glFinish();
        rasterSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - issued).count();
        return seconds;
    };
    // One layout untimed first, as the engine's.
    layOut(kWarmUpSize);
    rasterSeconds = 0;
    int round = 0;
    for (auto _ : st) st.SetIterationTime(layOut(14.0f + 0.01f * static_cast<float>(round++)));
    st.counters["raster_ms"] = benchmark::Counter(rasterSeconds * 1000 / static_cast<double>(st.iterations()));
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
    glDeleteTextures(1, &texture);
    glUseProgram(0);
    glDeleteProgram(program);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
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

// The particles' step alone, the engine's update of the same 10,000 particles as the frame above
// (no emission: every particle lives through the run), its quads written.
void BM_Particles10000_Update(benchmark::State& st) {
    BenchTarget target;  // the system's shader is made on the context
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(10000);
    system->retain();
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
    for (auto _ : st) system->update(1 / 60.0f);
    st.counters["particles"] = system->getParticleCount();
    system->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// The anchor: the same maths written as one loop over plain per-particle records: life, gravity
// mode's radial and tangential acceleration, colour, size and rotation stepped, and the quad's
// corners (rotated when the particle turns) and colour bytes written.
void BM_Particles10000_FusedLoop(benchmark::State& st) {
    struct Particle {
        float x, y, dirX, dirY, radialAccel, tangentialAccel;
        float r, g, b, a, dr, dg, db, da, size, dsize, rotation, drotation, life;
    };
    struct Vertex {
        float x, y, z;
        unsigned char rgba[4];
        float u, v;
    };
    std::vector<Particle> particles(10000);
    std::vector<Vertex> quads(particles.size() * 4);
    uint32_t seed = 7;
    auto random = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2 - 1;
    };
    for (Particle& p : particles) {
        const float angle = random() * 3.14159265f, speed = 20;
        p = Particle{0, 0, std::cos(angle) * speed, std::sin(angle) * speed, 0, 0, 1, 0.6f, 0.2f, 1,
                     0, -0.4f / 1000, -0.1f / 1000, -0.5f / 1000, 4, 0, 0, 0, 1000};
    }
    const float gx = 0, gy = 0, flip = 1;
    int count = static_cast<int>(particles.size());
    auto byte = [](float v) -> unsigned char {
        if (!(v > 0.0f)) return 0;
        if (v >= 255.0f) return 255;
        return static_cast<unsigned char>(static_cast<int>(v));
    };
    for (auto _ : st) {
        const float dt = 1 / 60.0f;
        for (int i = 0; i < count; ++i) {
            Particle& p = particles[static_cast<size_t>(i)];
            p.life -= dt;
            if (p.life <= 0) {
                p = particles[static_cast<size_t>(--count)];
                --i;
                continue;
            }
            float rx = 0, ry = 0;
            if (p.x || p.y) {
                const float length = std::sqrt(p.x * p.x + p.y * p.y);
                if (length >= 2e-37f) rx = p.x / length, ry = p.y / length;
            }
            p.dirX += ((rx * p.radialAccel + -ry * p.tangentialAccel) + gx) * dt;
            p.dirY += ((ry * p.radialAccel + rx * p.tangentialAccel) + gy) * dt;
            p.x += p.dirX * dt * flip;
            p.y += p.dirY * dt * flip;
            p.r += p.dr * dt;
            p.g += p.dg * dt;
            p.b += p.db * dt;
            p.a += p.da * dt;
            p.size = std::max(0.0f, p.size + p.dsize * dt);
            p.rotation += p.drotation * dt;

            const float h = p.size / 2, angle = -(p.rotation * 0.01745329238474369f);
            // A particle that never turns takes no sine and cosine.
            float cr = 1, sr = 0;
            if (angle != 0) cr = std::cos(angle), sr = std::sin(angle);
            const float x = p.x + kFrame / 2, y = p.y + kFrame / 2;
            Vertex* q = &quads[static_cast<size_t>(i) * 4];
            const float corners[4][2] = {{-h, -h}, {h, -h}, {-h, h}, {h, h}};
            const unsigned char rgba[4] = {byte(p.r * 255), byte(p.g * 255), byte(p.b * 255), byte(p.a * 255)};
            for (int k = 0; k < 4; ++k) {
                q[k].x = corners[k][0] * cr - corners[k][1] * sr + x;
                q[k].y = corners[k][0] * sr + corners[k][1] * cr + y;
                std::memcpy(q[k].rgba, rgba, 4);
            }
        }
        benchmark::DoNotOptimize(quads.data());
    }
    st.counters["particles"] = count;
}

}  // namespace

BENCHMARK(BM_Label1000_FirstLayout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Label1000_FirstLayoutFreeType)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Label1000_Cached)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileMap256_Load)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileMap256_Frame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileMap256_WholeMapInView)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles10000_Frame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles10000_Update)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Particles10000_FusedLoop)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    zestrel::bench::keepFreedMemory();
    return zestrel::bench::runAnchored(argc, argv, "engine text and particles / the plain way",
                                       {{"BM_Label1000_FirstLayout", "BM_Label1000_FirstLayoutFreeType",
                                         "label, first layout of 1,000 glyphs"},
                                        {"BM_Particles10000_Update", "BM_Particles10000_FusedLoop",
                                         "2D particles, 10,000 stepped"}});
}
