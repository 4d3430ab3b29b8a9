// The 3D particle runtime: ten systems of 2,000 billboards each, every particle moved by a
// force, coloured along its life and grown, updated and drawn on the headless ES 2 context; and
// the same with one of the ten drawn as ribbon trails. The anchor is a minimal hand-written loop
// doing the same maths over plain arrays and uploading and drawing one billboard buffer per
// system; its ribbon frame draws nine such buffers and, for the tenth system, a trail of eight
// chain elements a particle laid, faded and drawn as the runtime's ribbon trail does (the same
// vertices and indices, uploaded and drawn once, with the same GL state). Every frame on both sides ends with glFinish, as a presented frame would: without it
// the software rasteriser gathers frames until its scene is full, and a frame's cost depends on
// how many came before. CPU time is the main thread's (the rasteriser's threads are not in it;
// Mesa's vertex stage and binning, which run on this thread, are). Goal: under 4 ms per frame,
// at most 1.3 x the anchor.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "AnchoredRatios.h"
#include "EngineFrameBench.h"
#include "phone/graphics/Image.h"
#include "quillon/2d/QLCamera.h"
#include "quillon/2d/QLScene.h"
#include "quillon/base/QLRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUColorAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUBoxEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"
#include "quillon/extensions/Particle3D/PU/QLPULinearForceAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DQuadRender.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/extensions/Particle3D/PU/QLPURibbonTrail.h"
#include "quillon/extensions/Particle3D/PU/QLPURibbonTrailRender.h"
#include "quillon/extensions/Particle3D/PU/QLPUScaleAffector.h"
#include "quillon/renderer/QLGLExtensions.h"
#include "tests/quillon/2d/GLFrame.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

constexpr int kSystems = 10;
constexpr int kParticles = 2000;
constexpr float kLife = 2.0f;
constexpr float kDt = 1 / 60.0f;
const Vec3 kForce(0, -0.8f, 0.1f);
const Vec4 kBirthColour(1, 0.8f, 0.2f, 1);
const Vec4 kDeathColour(0.4f, 0.1f, 0.05f, 0);
constexpr float kGrowth = 0.05f;

PUDynamicAttributeFixed* benchValue(float v) {
    auto* a = new PUDynamicAttributeFixed();
    a->setValue(v);
    return a;
}

struct GLSetup {
    GLFrame frame{256, 256};
    double now = 0;
    DisplayLinkDirector* director = zestrel::bench::benchDirector(&now);
    GLSetup() { frame.install(director); }
};

GLSetup& setup() {
    static GLSetup* s = new GLSetup();
    return *s;
}

// With ZESTREL_BENCH_SHOTS naming a folder, the last frame of each side goes there as a PNG, so
// that what the two sides draw can be looked at and compared.
void shoot(const char* name) {
    const char* folder = std::getenv("ZESTREL_BENCH_SHOTS");
    if (!folder || !*folder) return;
    const GLFrame& frame = setup().frame;
    const std::vector<uint8_t> bottomUp = frame.pixels();
    const size_t row = static_cast<size_t>(frame.width()) * 4;
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < frame.height(); ++y)
        std::copy_n(&bottomUp[static_cast<size_t>(frame.height() - 1 - y) * row], row, &topDown[static_cast<size_t>(y) * row]);
    phone::Image::fromRGBA(frame.width(), frame.height(), topDown.data())->writeToFile(std::string(folder) + "/" + name + ".png");
}

// The ribbon of the last scene built, to count the quads it draws.
PURibbonTrailRender* lastRibbon = nullptr;

Scene* benchScene(bool withRibbon) {
    lastRibbon = nullptr;
    srand(3);
    RandomHelper::getEngine().seed(3);
    Scene* scene = Scene::create();
    Camera* camera = Camera::createPerspective(60, 1, 0.1f, 100);
    camera->setCameraFlag(CameraFlag::USER1);
    camera->setPosition3D(Vec3(0, 0, 14));
    camera->lookAt(Vec3(0, 0, 0));
    scene->addChild(camera);
    PUParticleSystem3D* effect = PUParticleSystem3D::create();
    for (int s = 0; s < kSystems; ++s) {
        PUParticleSystem3D* system = PUParticleSystem3D::create();
        system->setParticleQuota(kParticles);
        system->setDefaultWidth(0.1f);
        system->setDefaultHeight(0.1f);
        QLPUBoxEmitter* box = QLPUBoxEmitter::create();
        system->addEmitter(box);
        box->setPosition(Vec3((s % 5) * 2.0f - 4, (s / 5) * 3.0f - 1.5f, 0));
        box->setBoxWidth(1);
        box->setBoxHeight(1);
        box->setBoxDepth(1);
        box->setDynEmissionRate(benchValue(kParticles / kLife));
        box->setDynTotalTimeToLive(benchValue(kLife));
        box->setDynVelocity(benchValue(0.5f));
        // the runtime's own affectors: a force added per second, a colour from birth to death
        // along the life, a steady growth
        PULinearForceAffector* force = PULinearForceAffector::create();
        force->setForceVector(kForce);
        system->addAffector(force);
        PUColorAffector* colour = PUColorAffector::create();
        colour->addColor(0, kBirthColour);
        colour->addColor(1, kDeathColour);
        system->addAffector(colour);
        PUScaleAffector* scale = PUScaleAffector::create();
        scale->setDynScaleXYZ(benchValue(kGrowth));
        system->addAffector(scale);
        if (withRibbon && s == 0) {
            auto* ribbon = PURibbonTrailRender::create();
            ribbon->setMaxChainElements(8);
            ribbon->setTrailLength(0.5f);
            ribbon->setTrailWidth(0.03f);
            system->setRender(ribbon);
            lastRibbon = ribbon;
        } else {
            system->setRender(PUParticle3DQuadRender::create());
        }
        effect->addChild(system);
    }
    effect->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1), true);
    scene->addChild(effect);
    effect->startParticleSystem();
    return scene;
}

void runFrames(benchmark::State& state, bool withRibbon) {
    GLSetup& gl = setup();
    Scene* scene = benchScene(withRibbon);
    if (gl.director->getRunningScene())
        gl.director->replaceScene(scene);
    else
        gl.director->runWithScene(scene);
    // fill the systems: after one life every pool is at its quota
    for (int i = 0; i < 150; ++i) {
        gl.now += kDt;
        gl.director->mainLoop();
    }
    glFinish();
    double cpu = 0;
    for (auto _ : state) {
        const double start = zestrel::bench::threadSeconds();
        gl.now += kDt;
        gl.director->mainLoop();
        glFinish();
        cpu += zestrel::bench::threadSeconds() - start;
    }
    state.counters[zestrel::bench::kCpuCounter] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    shoot(withRibbon ? "runtime-ribbon" : "runtime-billboards");
    // the trail's quads in the last frame, beside the hand loop's: both sides draw as many
    if (lastRibbon && lastRibbon->getTrail())
        state.counters["trail_quads"] = static_cast<double>(lastRibbon->getTrail()->getIndexCountWritten() / 6);
}

void BM_TenBillboardSystems(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_TenBillboardSystems)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NineBillboardsAndARibbon(benchmark::State& state) { runFrames(state, true); }
BENCHMARK(BM_NineBillboardsAndARibbon)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the anchor: plain arrays, the same maths, one buffer upload and one draw per system

struct PlainParticle {
    Vec3 position, direction;
    Vec4 colour;
    float size, life, total;
};

struct PlainVertex {
    float x, y, z, u, v, r, g, b, a;
};

const char* kPlainVertexShader =
    "attribute vec3 a_position; attribute vec2 a_texCoord; attribute vec4 a_color; uniform mat4 u_mvp;"
    "varying vec4 v_color; void main() { v_color = a_color; gl_Position = u_mvp * vec4(a_position, 1.0); }";
const char* kPlainFragmentShader = "precision mediump float; varying vec4 v_color; void main() { gl_FragColor = v_color; }";

// The ribbon system's trails: a ring of kChainElements per particle, laid behind it every
// kElementLength, the new element at the head (which moves backwards through the ring), a full
// ring giving the head's growth back at the tail; every element but the head fades by the colour
// change times the change timer's pending time, as the runtime's trail does.
constexpr int kChainElements = 8;
constexpr float kTrailLength = 0.5f;
constexpr float kElementLength = kTrailLength / kChainElements;
const Vec4 kColourChange(0.5f, 0.5f, 0.5f, 0.5f);

struct PlainElement {
    Vec3 position;
    float width;
    Vec4 colour;
};

struct PlainChain {
    int head = 0, tail = 0;  // both within the ring; a reset chain holds two elements
    Vec4 initialColour;
};

struct PlainTrail {
    std::vector<PlainChain> chains;
    std::vector<PlainElement> elements;  // kChainElements a chain
    std::vector<PlainVertex> vertices;   // two an element slot, all uploaded
    std::vector<uint16_t> indices;
    GLuint vbo = 0, ibo = 0;
    // The runtime's change timer steps once per particle and owes a fade each time it passes half
    // a second; this trail has a timer of its own.
    float timer = 0, pending = 0;

    void add(int c, const PlainElement& e) {
        PlainChain& chain = chains[c];
        chain.head = chain.head == 0 ? kChainElements - 1 : chain.head - 1;
        if (chain.head == chain.tail) chain.tail = chain.tail == 0 ? kChainElements - 1 : chain.tail - 1;
        elements[c * kChainElements + chain.head] = e;
    }
    void reset(int c, const Vec3& position, float width) {
        PlainChain& chain = chains[c];
        chain.head = chain.tail = kChainElements - 1;
        const PlainElement e{position, width, chain.initialColour};
        elements[c * kChainElements + chain.head] = e;
        add(c, e);
    }
    void follow(int c, const Vec3& position, float width) {
        PlainChain& chain = chains[c];
        PlainElement* ring = &elements[c * kChainElements];
        for (bool done = false; !done;) {
            PlainElement& head = ring[chain.head];
            const PlainElement& next = ring[chain.head + 1 == kChainElements ? 0 : chain.head + 1];
            Vec3 diff = position - next.position;
            const float squared = diff.lengthSquared();
            if (squared >= kElementLength * kElementLength) {
                head.position = next.position + diff * (kElementLength / std::sqrt(squared));
                const int former = chain.head;
                add(c, PlainElement{position, width, chain.initialColour});
                diff = position - ring[former].position;
                done = diff.lengthSquared() <= kElementLength * kElementLength;
            } else {
                head.position = position;
                done = true;
            }
            if ((chain.tail + 1) % kChainElements == chain.head) {
                PlainElement& tail = ring[chain.tail];
                const PlainElement& before = ring[chain.tail == 0 ? kChainElements - 1 : chain.tail - 1];
                const Vec3 tailDiff = tail.position - before.position;
                const float tailLength = tailDiff.length();
                if (tailLength > 1e-6f)
                    tail.position = before.position + tailDiff * ((kElementLength - diff.length()) / tailLength);
            }
        }
    }
    void stepTimer() {
        if (timer > 0.5f) {
            pending += kDt;
            timer = 0;
        }
        timer += kDt;
    }
    // Fades the chains by the pending time, then writes every chain's vertices (a pair an
    // element, across the chain's tangent and the eye) and the quads between its elements.
    size_t write(const Vec3& eye) {
        const float time = pending;
        pending = 0;
        size_t written = 0;
        for (int c = 0; c < kParticles; ++c) {
            const PlainChain& chain = chains[c];
            PlainElement* ring = &elements[c * kChainElements];
            if (time != 0) {
                for (int e = chain.head;;) {
                    e = e + 1 == kChainElements ? 0 : e + 1;
                    PlainElement& elem = ring[e];
                    elem.width = std::max(0.0f, elem.width);  // the trail's width change is none
                    elem.colour = elem.colour - kColourChange * time;
                    elem.colour.clamp(Vec4(0, 0, 0, 0), Vec4(1, 1, 1, 1));
                    if (e == chain.tail) break;
                }
            }
            const int base = c * kChainElements;
            for (int e = chain.head, last = chain.head;;) {
                const int next = e + 1 == kChainElements ? 0 : e + 1;
                const PlainElement& elem = ring[e];
                const Vec3 tangent = e == chain.head   ? ring[next].position - elem.position
                                     : e == chain.tail ? elem.position - ring[last].position
                                                       : ring[next].position - ring[last].position;
                Vec3 across;
                Vec3::cross(tangent, eye - elem.position, &across);
                across.normalize();
                across *= elem.width * 0.5f;
                const Vec3 a = elem.position - across, b = elem.position + across;
                const Vec4& k = elem.colour;
                vertices[2 * (base + e)] = {a.x, a.y, a.z, 0, 0, k.x, k.y, k.z, k.w};
                vertices[2 * (base + e) + 1] = {b.x, b.y, b.z, 1, 0, k.x, k.y, k.z, k.w};
                if (e == chain.tail) break;
                const auto v = static_cast<uint16_t>(2 * (base + e)), w = static_cast<uint16_t>(2 * (base + next));
                const uint16_t quad[6] = {v, uint16_t(v + 1), w, uint16_t(v + 1), uint16_t(w + 1), w};
                std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(written));
                written += 6;
                last = e;
                e = next;
            }
        }
        return written;
    }
};

struct PlainWorld {
    std::vector<std::vector<PlainParticle>> systems;
    std::vector<PlainVertex> vertices;
    std::vector<uint16_t> indices;
    GLuint program = 0, ibo = 0;
    GLuint vbos[kSystems] = {};
    GLint mvp = -1;
    Mat4 viewProjection;
    Vec3 right, up, eye;
    bool withRibbon;
    PlainTrail trail;  // system 0's, with a ribbon
    size_t trailQuads = 0;  // drawn in the last frame

    explicit PlainWorld(bool ribbon) : withRibbon(ribbon) {
        srand(3);
        Camera* c = Camera::createPerspective(60, 1, 0.1f, 100);
        c->setPosition3D(Vec3(0, 0, 14));
        c->lookAt(Vec3(0, 0, 0));
        const Mat4 world = c->getNodeToWorldTransform();
        right = Vec3(world.m[0], world.m[1], world.m[2]);
        up = Vec3(world.m[4], world.m[5], world.m[6]);
        eye = Vec3(world.m[12], world.m[13], world.m[14]);
        viewProjection = c->getViewProjectionMatrix();
        systems.assign(kSystems, std::vector<PlainParticle>(kParticles));
        for (int s = 0; s < kSystems; ++s) {
            for (int i = 0; i < kParticles; ++i) spawn(s, systems[s][i], kLife * i / kParticles);
        }
        if (withRibbon) setUpTrail();
        vertices.resize(4 * kParticles);
        indices.resize(6 * kParticles);
        for (int i = 0; i < kParticles; ++i) {
            const uint16_t v = static_cast<uint16_t>(4 * i);
            const uint16_t quad[6] = {v, uint16_t(v + 1), uint16_t(v + 3), v, uint16_t(v + 3), uint16_t(v + 2)};
            std::copy(quad, quad + 6, indices.begin() + 6 * i);
        }
        program = link();
        mvp = glGetUniformLocation(program, "u_mvp");
        glGenBuffers(1, &ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * 2, indices.data(), GL_STATIC_DRAW);
        glGenBuffers(kSystems, vbos);
        for (GLuint vbo : vbos) {
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(PlainVertex), nullptr, GL_STATIC_DRAW);
        }
    }
    void setUpTrail() {
        trail.chains.resize(kParticles);
        trail.elements.resize(kParticles * kChainElements);
        trail.vertices.assign(2 * trail.elements.size(), PlainVertex{0, 0, 0, 0, 0, 1, 1, 1, 1});
        trail.indices.resize(6 * trail.elements.size());
        for (int i = 0; i < kParticles; ++i) {
            PlainChain& chain = trail.chains[i];
            chain.initialColour.x = randomUnitFloat();
            chain.initialColour.y = randomUnitFloat();
            chain.initialColour.z = randomUnitFloat();
            chain.initialColour.w = 1;
            const PlainParticle& p = systems[0][i];
            trail.reset(i, p.position, p.size);
        }
        glGenBuffers(1, &trail.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, trail.vbo);
        glBufferData(GL_ARRAY_BUFFER, trail.vertices.size() * sizeof(PlainVertex), nullptr, GL_STATIC_DRAW);
        glGenBuffers(1, &trail.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, trail.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, trail.indices.size() * 2, nullptr, GL_STATIC_DRAW);
    }
    static GLuint compile(GLenum type, const char* source) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }
    static GLuint link() {
        const GLuint p = glCreateProgram();
        glAttachShader(p, compile(GL_VERTEX_SHADER, kPlainVertexShader));
        glAttachShader(p, compile(GL_FRAGMENT_SHADER, kPlainFragmentShader));
        glBindAttribLocation(p, 0, "a_position");
        glBindAttribLocation(p, 1, "a_texCoord");
        glBindAttribLocation(p, 2, "a_color");
        glLinkProgram(p);
        return p;
    }
    void spawn(int s, PlainParticle& p, float age) {
        const Vec3 origin((s % 5) * 2.0f - 4, (s / 5) * 3.0f - 1.5f, 0);
        p.position = origin + Vec3(randomSignedUnitFloat() * 0.5f, randomSignedUnitFloat() * 0.5f,
                                   randomSignedUnitFloat() * 0.5f);
        p.direction = Vec3(0, 0.5f, 0);
        p.colour = kBirthColour;
        p.size = 0.1f;
        p.total = kLife;
        p.life = kLife - age;
    }
    void step(int s, PlainParticle& p) {
        if (p.life < kDt) spawn(s, p, 0);
        const float fraction = (p.total - p.life) / p.total;
        p.direction += kForce * kDt;
        p.colour = kBirthColour + (kDeathColour - kBirthColour) * fraction;
        p.size = std::max(0.0f, p.size + kGrowth * kDt);
        p.position += p.direction * kDt;
        p.life -= kDt;
    }
    // System 0 as trails: the particles move, each chain follows its particle (a new particle
    // starts its chain afresh), and the trail goes up in one upload of its vertices and of the
    // quads' indices and one draw, with the runtime's trail state: depth tested, not written,
    // back faces culled.
    void drawTrail() {
        for (int i = 0; i < kParticles; ++i) {
            PlainParticle& p = systems[0][i];
            const bool reborn = p.life < kDt;
            step(0, p);
            trail.stepTimer();
            if (reborn)
                trail.reset(i, p.position, p.size);
            else
                trail.follow(i, p.position, p.size);
        }
        const size_t written = trail.write(eye);
        trailQuads = written / 6;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glBindBuffer(GL_ARRAY_BUFFER, trail.vbo);
        glBufferSubData(GL_ARRAY_BUFFER, 0, trail.vertices.size() * sizeof(PlainVertex), trail.vertices.data());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, trail.ibo);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, written * 2, trail.indices.data());
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PlainVertex), (void*)0);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(PlainVertex), (void*)12);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(PlainVertex), (void*)20);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(written), GL_UNSIGNED_SHORT, nullptr);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    }
    void frame() {
        glViewport(0, 0, 256, 256);
        // the trail is depth tested: its frame clears the depth as the runtime's does
        glClear(withRibbon ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glUniformMatrix4fv(mvp, 1, GL_FALSE, viewProjection.m);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        for (int a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
        // the engine's particle state: blended, no depth test or writes, no culling
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (withRibbon) drawTrail();
        for (int s = withRibbon ? 1 : 0; s < kSystems; ++s) {
            size_t v = 0;
            for (PlainParticle& p : systems[s]) {
                step(s, p);
                const Vec3 h = right * (p.size * 0.5f), w = up * (p.size * 0.5f);
                const Vec3 corners[4] = {p.position - h - w, p.position + h - w, p.position - h + w, p.position + h + w};
                static const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
                for (int c = 0; c < 4; ++c) {
                    vertices[v++] = {corners[c].x, corners[c].y, corners[c].z, uv[c][0], uv[c][1],
                                     p.colour.x,   p.colour.y,   p.colour.z,   p.colour.w};
                }
            }
            glBindBuffer(GL_ARRAY_BUFFER, vbos[s]);
            glBufferSubData(GL_ARRAY_BUFFER, 0, v * sizeof(PlainVertex), vertices.data());
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PlainVertex), (void*)0);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(PlainVertex), (void*)12);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(PlainVertex), (void*)20);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(6 * kParticles), GL_UNSIGNED_SHORT, nullptr);
        }
        glFinish();
    }
};

void handWrittenFrames(benchmark::State& state, bool withRibbon) {
    GLSetup& gl = setup();
    gl.frame.bind();
    // The hand loop sets GL state behind the engine's cache, and works in the default vertex
    // array: the engine's may still be bound, and binding buffers in it would change the engine's
    // draws (and the hand loop's).
    GL::resetStateCache();
    glext::bindVertexArray(0);
    static PlainWorld* worlds[2] = {};
    PlainWorld*& world = worlds[withRibbon ? 1 : 0];
    if (!world) {
        world = new PlainWorld(withRibbon);
        // the trails start as fresh chains: grow them to their steady lengths as the runtime's
        // run fills its pools
        for (int i = 0; i < 150; ++i) world->frame();
    }
    world->frame();
    glFinish();
    double cpu = 0;
    for (auto _ : state) {
        const double start = zestrel::bench::threadSeconds();
        world->frame();
        cpu += zestrel::bench::threadSeconds() - start;
    }
    glFinish();
    shoot(withRibbon ? "anchor-ribbon" : "anchor-billboards");
    // leave what the cache, reset, takes for granted: no vertex arrays enabled
    for (int a = 0; a < 3; ++a) glDisableVertexAttribArray(a);
    GL::resetStateCache();
    state.counters[zestrel::bench::kCpuCounter] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    if (world->withRibbon) state.counters["trail_quads"] = static_cast<double>(world->trailQuads);
}

void BM_HandWrittenLoop(benchmark::State& state) { handWrittenFrames(state, false); }
BENCHMARK(BM_HandWrittenLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HandWrittenRibbon(benchmark::State& state) { handWrittenFrames(state, true); }
BENCHMARK(BM_HandWrittenRibbon)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    zestrel::bench::keepFreedMemory();
    return zestrel::bench::runAnchored(
        argc, argv, "3D particles, ten systems of 2,000 billboards, runtime / hand-written loop (goal <= 1.3, < 4 ms)",
        {{"BM_TenBillboardSystems", "BM_HandWrittenLoop", "ten billboard systems"},
         {"BM_NineBillboardsAndARibbon", "BM_HandWrittenRibbon", "nine billboard systems and a ribbon"}});
}
