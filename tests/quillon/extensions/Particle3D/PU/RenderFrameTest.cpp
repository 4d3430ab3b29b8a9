// What the renders draw, as pixels of a headless GL frame seen by a camera at (0, 0, 5): quads
// in their orientations and grid cells, boxes and spheres, models, a ribbon behind a moving
// particle, and a beam; and the limits that keep their meshes sound.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "quillon/3d/QLSprite3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUBeamRender.h"
#include "quillon/extensions/Particle3D/PU/QLPUBoxEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUColorAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPULinearForceAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DBoxRender.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DModelRender.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DQuadRender.h"
#include "quillon/extensions/Particle3D/PU/QLPURibbonTrailRender.h"
#include "quillon/extensions/Particle3D/PU/QLPUScaleAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUSphereRender.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "tests/quillon/extensions/Particle3D/PU/PUFrameFixture.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

constexpr uint32_t kRed = 0xFF0000FF;

class PURenderFrameTest : public PUFrameTest {
protected:
    // One particle of size (w, h, d) and colour red, still at `at`, drawn by `render`.
    PUParticleSystem3D* oneParticle(PURender* render, Vec3 at = Vec3(0, 0, 0), Vec3 size = Vec3(1, 1, 1),
                                    Vec3 direction = Vec3(0, 1, 0), float speed = 0) {
        PUParticleSystem3D* system = PUParticleSystem3D::create();
        system->setParticleQuota(1);
        system->setDefaultWidth(size.x);
        system->setDefaultHeight(size.y);
        system->setDefaultDepth(size.z);
        auto* e = PUPointEmitter::create();
        system->addEmitter(e);
        e->setPosition(at);
        e->setDynEmissionRate(fixedValue(100));
        e->setDynTotalTimeToLive(fixedValue(100));
        e->setDynVelocity(fixedValue(speed));
        e->setDynAngle(fixedValue(0));
        e->setParticleDirection(direction);
        e->setParticleColor(Vec4(1, 0, 0, 1));
        system->setRender(render);
        show(system);
        system->startParticleSystem();
        return system;
    }
    bool lit(int x, int y) const {
        const uint32_t p = frame->pixel(x, y);
        return channel(p, 24) > 60 || channel(p, 16) > 60 || channel(p, 8) > 60;
    }
};

TEST_F(PURenderFrameTest, BillboardsFaceTheCameraOrLieAlongTheirDirection) {
    oneParticle(PUParticle3DQuadRender::create());
    step();
    step();
    keepFrame("billboard-point");
    // a unit quad at the origin: about 18 pixels across, red in the middle
    EXPECT_TRUE(pixelIs(32, 32, kRed, 8));
    EXPECT_TRUE(lit(32 + 7, 32 + 7));
    EXPECT_FALSE(lit(32 + 11, 32));
    EXPECT_TRUE(pixelIs(2, 2, 0x000000FF));
}

TEST_F(PURenderFrameTest, AnOrientedCommonBillboardLiesAlongItsDirection) {
    auto* render = PUParticle3DQuadRender::create();
    render->setType(PUParticle3DQuadRender::ORIENTED_COMMON);
    render->setCommonDirection(Vec3(1, 0, 0));
    oneParticle(render, Vec3(0, 0, 0), Vec3(0.2f, 2, 1));
    step();
    step();
    keepFrame("billboard-oriented");
    // its height (2) runs along x, its width (0.2) along y: a horizontal bar
    EXPECT_TRUE(lit(32 + 14, 32));
    EXPECT_TRUE(lit(32 - 14, 32));
    EXPECT_FALSE(lit(32, 32 + 6));
}

TEST_F(PURenderFrameTest, APerpendicularBillboardSeenEdgeOnDrawsAlmostNothing) {
    auto* render = PUParticle3DQuadRender::create();
    render->setType(PUParticle3DQuadRender::PERPENDICULAR_COMMON);
    render->setCommonDirection(Vec3(0, 1, 0));  // facing up: the camera sees its edge
    render->setCommonUpVector(Vec3(0, 0, 1));
    oneParticle(render, Vec3(0, 0, 0), Vec3(2, 2, 1));
    step();
    step();
    EXPECT_LT(litPixels(), 70);  // a line at most, where a facing quad of this size lights ~1,200
}

TEST_F(PURenderFrameTest, BillboardsDrawOneCellOfATextureGrid) {
    // a texture of four quadrants: top left red, top right green, bottom left blue, bottom right white
    std::vector<unsigned char> px(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const uint32_t c = y < 8 ? (x < 8 ? 0xFF0000FFu : 0x00FF00FFu) : (x < 8 ? 0x0000FFFFu : 0xFFFFFFFFu);
            for (int k = 0; k < 4; ++k) px[(y * 16 + x) * 4 + k] = static_cast<unsigned char>(c >> (24 - 8 * k));
        }
    }
    phone::Image::fromRGBA(16, 16, px.data())->writeToFile(folder.file("grid.png"));
    auto* render = PUParticle3DQuadRender::create(folder.file("grid.png"));
    render->setTextureCoordsRows(2);
    render->setTextureCoordsColumns(2);
    render->setTextureCoordsRows(0);  // refused: a grid needs a row
    EXPECT_EQ(render->getTextureCoordsRows(), 2);
    PUParticleSystem3D* system = oneParticle(render);
    static_cast<PUPointEmitter*>(system->getEmitters()[0])->setParticleColor(Vec4(1, 1, 1, 1));
    static_cast<PUPointEmitter*>(system->getEmitters()[0])->setParticleTextureCoords(1);
    step();
    step();
    keepFrame("billboard-grid");
    // cell 1 is the top row's second cell: green
    EXPECT_TRUE(pixelIs(32, 32, 0x00FF00FF, 12));
}

TEST_F(PURenderFrameTest, ATexturedRenderBuildsOnlyTheTexturedProgram) {
    std::vector<unsigned char> px(4 * 4 * 4, 0xFF);
    phone::Image::fromRGBA(4, 4, px.data())->writeToFile(folder.file("white.png"));
    GLProgramCache* cache = GLProgramCache::getInstance();
    const size_t built = cache->size();
    auto* render = PUParticle3DQuadRender::create(folder.file("white.png"));
    ASSERT_NE(render, nullptr);
    ASSERT_NE(render->getProgramState(), nullptr);
    EXPECT_EQ(cache->size(), built + 1);  // the plain-colour one is not built beside it
    EXPECT_EQ(render->getProgramState()->getGLProgram(), cache->getGLProgram(GLProgram::SHADER_3D_PARTICLE_TEXTURE));

    auto* plain = PUParticle3DQuadRender::create();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getProgramState()->getGLProgram(), cache->getGLProgram(GLProgram::SHADER_3D_PARTICLE_COLOR));
}

TEST_F(PURenderFrameTest, BoxesAndSpheresHaveTheirShapes) {
    // a box fills its square to the corners; a sphere of the same width leaves them dark
    oneParticle(PUParticle3DBoxRender::create(), Vec3(-0.9f, 0, 0), Vec3(1.2f, 1.2f, 1.2f));
    PUParticleSystem3D* sphere = oneParticle(PUSphereRender::create(), Vec3(0.9f, 0, 0), Vec3(1.2f, 1.2f, 1.2f));
    static_cast<PUPointEmitter*>(sphere->getEmitters()[0])->setParticleColor(Vec4(0, 1, 0, 1));
    step();
    step();
    keepFrame("box-sphere");
    const int boxX = 32 - 16, sphereX = 32 + 16;
    EXPECT_TRUE(pixelIs(boxX, 32, kRed, 8));
    EXPECT_TRUE(pixelIs(sphereX, 32, 0x00FF00FF, 8));
    // the front face's corner region (about 11 pixels from the centre along both axes)
    EXPECT_TRUE(lit(boxX + 9, 32 + 9));
    EXPECT_FALSE(lit(sphereX + 9, 32 + 9));
    EXPECT_TRUE(lit(sphereX + 8, 32));
}

TEST_F(PURenderFrameTest, SpheresPastTheSixteenBitIndexRangeStayWhole) {
    // 41 slots of 289 vertices: the 41st sphere's indices must name its own vertices, not wrap
    // over the first one's
    auto* render = PUSphereRender::create();
    PUParticleSystem3D* system = oneParticle(render);
    system->setParticleQuota(300);  // before the first draw: the buffers follow it
    step();
    step();
    const std::vector<uint16_t>& indices = render->getIndices();
    const size_t perSphere = 16 * 17 * 6;
    ASSERT_GE(indices.size(), 41 * perSphere);
    EXPECT_EQ(indices[40 * perSphere + 1], 40 * 289);
    EXPECT_LE(*std::max_element(indices.begin(), indices.end()), 65535);
    EXPECT_EQ(indices.size(), (65536 / 289) * perSphere);  // the slots one mesh can hold
}

TEST_F(PURenderFrameTest, ModelsAreDrawnAtTheirParticles) {
    const std::string model = folder.write("cube.q3t", jsonBundle(cubeModel("cube.png")));
    writeImage("cube.png", 0xFFFFFFFF);
    auto* render = PUParticle3DModelRender::create(model, folder.file("cube.png"));
    oneParticle(render, Vec3(0.8f, 0, 0), Vec3(1, 1, 1));
    step();
    step();
    keepFrame("model");
    ASSERT_EQ(render->getSprites().size(), 1u);
    EXPECT_GT(render->getSpriteSize().x, 0);
    // the red-tinted cube sits right of the centre
    const uint32_t at = frame->pixel(32 + 14, 32);
    EXPECT_GT(channel(at, 24), 100) << std::hex << at;
    EXPECT_LT(channel(at, 16), 40) << std::hex << at;
    EXPECT_FALSE(lit(32 - 14, 32));

    // a model name too short for the model node fails like a missing file
    auto* none = PUParticle3DModelRender::create("a.c");
    const std::string out = capturedParticleLog([&] {
        oneParticle(none);
        step();
    });
    EXPECT_NE(out.find("failed to load file a.c"), std::string::npos);
    EXPECT_FALSE(none->isVisible());
}

TEST_F(PURenderFrameTest, ARibbonTrailsBehindAMovingParticle) {
    auto* render = PURibbonTrailRender::create();
    render->setRandomInitialColour(false);
    render->setInitialColour(Vec4(0, 1, 0, 1));
    render->setColourChange(Vec4(0, 0, 0, 0));
    render->setTrailLength(3);
    render->setTrailWidth(0.3f);
    // the particle starts left and moves right at one unit per second
    oneParticle(render, Vec3(-1.5f, 0, 0), Vec3(0.3f, 0.3f, 0.3f), Vec3(1, 0, 0), 1);
    for (int i = 0; i < 90; ++i) step();
    keepFrame("ribbon");
    // after 1.5 s the particle is near the centre; its ribbon runs back to the left, not right
    EXPECT_TRUE(lit(32 - 6, 32));
    EXPECT_TRUE(lit(32 - 16, 32));
    EXPECT_FALSE(lit(32 + 14, 32));
    EXPECT_FALSE(lit(32 - 16, 32 + 10));
    ASSERT_NE(render->getTrail(), nullptr);
    EXPECT_EQ(render->getTrail()->getNodes().size(), 1u);
}

TEST_F(PURenderFrameTest, ARibbonFadesInTheFrameOfTheTimeUpdateThatFadesIt) {
    auto* render = PURibbonTrailRender::create();
    render->setRandomInitialColour(false);
    render->setInitialColour(Vec4(0, 1, 0, 1));
    render->setColourChange(Vec4(0.5f, 0.5f, 0.5f, 0.5f));
    // two still particles, both emitted in the first frame
    PUParticleSystem3D* system = PUParticleSystem3D::create();
    system->setParticleQuota(2);
    auto* e = PUPointEmitter::create();
    system->addEmitter(e);
    e->setDynEmissionRate(fixedValue(2));
    e->setForceEmission(true);
    e->setDynTotalTimeToLive(fixedValue(100));
    e->setDynVelocity(fixedValue(0));
    system->setRender(render);
    show(system);
    system->startParticleSystem();
    // The element behind each trail's head, after the frame.
    auto behindHeads = [&] {
        std::vector<Vec4> colours;
        PURibbonTrail* trail = render->getTrail();
        for (Node* node : trail->getNodes())
            colours.push_back(trail->getChainElement(trail->getChainIndexForNode(node), 1).colour);
        return colours;
    };

    // The shared timer passes 0.5 in the second particle's time update: that fade is the
    // frame's, before the render starts the two trails, so their elements keep their colour.
    // (Only time updates move the timer: it is set again until the frame that builds the trail.)
    for (int i = 0; i < 4 && !render->getTrail(); ++i) {
        PURibbonTrail::sharedChangeTimer() = 0.5f;
        step();
    }
    ASSERT_NE(render->getTrail(), nullptr);
    ASSERT_EQ(render->getTrail()->getNodes().size(), 2u);
    for (const Vec4& c : behindHeads()) EXPECT_EQ(c, Vec4(0, 1, 0, 1));

    // Once the trails exist, the second update's fade (the frame's time, 1/60 s, at 0.5 a
    // second) is on them in the frame drawn.
    PURibbonTrail::sharedChangeTimer() = 0.5f;
    step();
    for (const Vec4& c : behindHeads()) {
        EXPECT_NEAR(c.y, 1 - 0.5f / 60, 1e-5f);
        EXPECT_NEAR(c.w, 1 - 0.5f / 60, 1e-5f);
        EXPECT_EQ(c.x, 0);
    }
}

TEST_F(PURenderFrameTest, EveryTimeUpdateOfAFrameFollowsTheRibbonsNodes) {
    // Two still particles, each moved once; elements 10 apart. The frame's first time update
    // lays a moved node's elements down; the second finds a node exactly one element length
    // from the element behind its head and lays down one more; later ones find nothing to do.
    struct Case {
        float moveA, moveB;
        size_t elementsA, elementsB;
    };
    const Case cases[] = {{20, 15, 4, 3}, {30, 10, 5, 3}};
    for (const Case& c : cases) {
        auto* render = PURibbonTrailRender::create();
        render->setRandomInitialColour(false);
        render->setColourChange(Vec4(0, 0, 0, 0));
        render->setMaxChainElements(8);
        render->setTrailLength(80);
        PUParticleSystem3D* system = PUParticleSystem3D::create();
        system->setParticleQuota(2);
        auto* e = PUPointEmitter::create();
        system->addEmitter(e);
        e->setDynEmissionRate(fixedValue(2));
        e->setForceEmission(true);
        e->setDynTotalTimeToLive(fixedValue(100));
        e->setDynVelocity(fixedValue(0));
        system->setRender(render);
        show(system);
        system->startParticleSystem();
        for (int i = 0; i < 4 && !(render->getTrail() && render->getTrail()->getNodes().size() == 2); ++i) step();
        PURibbonTrail* trail = render->getTrail();
        ASSERT_NE(trail, nullptr);
        ASSERT_EQ(trail->getNodes().size(), 2u);
        std::vector<PUParticle3D*> particles;
        for (Particle3D* p : system->getParticlePool().getActiveDataList()) particles.push_back(static_cast<PUParticle3D*>(p));
        ASSERT_EQ(particles.size(), 2u);
        particles[0]->position = Vec3(c.moveA, 0, 0);
        particles[1]->position = Vec3(0, c.moveB, 0);
        step();  // the nodes move to the particles after the frame's time updates
        step();  // these follow them, once for each particle
        auto elements = [&](PUParticle3D* p) {
            Node* node = static_cast<PURibbonTrailVisualData*>(p->visualData)->node;
            return trail->getNumChainElements(trail->getChainIndexForNode(node));
        };
        EXPECT_EQ(elements(particles[0]), c.elementsA) << c.moveA;
        EXPECT_EQ(elements(particles[1]), c.elementsB) << c.moveB;
        // the extra element lies on the head: the trail still ends at its particle
        const size_t chain = trail->getChainIndexForNode(static_cast<PURibbonTrailVisualData*>(particles[0]->visualData)->node);
        EXPECT_EQ(trail->getChainElement(chain, 0).position, Vec3(c.moveA, 0, 0));
        EXPECT_EQ(trail->getChainElement(chain, c.elementsA - 1).position, Vec3(0, 0, 0));
        step();  // nodes that stay where they are lay down nothing more
        EXPECT_EQ(elements(particles[0]), c.elementsA) << c.moveA;
        EXPECT_EQ(elements(particles[1]), c.elementsB) << c.moveB;
        system->removeFromParent();
        step();
    }
}

TEST_F(PURenderFrameTest, AnEffectWithARibbonTechniqueGoesAwayWhole) {
    // the ribbon keeps its nodes under the effect node: un-preparing the technique takes them
    // out of the effect's children while the effect walks them
    PUParticleSystem3D* effect = PUParticleSystem3D::create();
    PUParticleSystem3D* ribbon = PUParticleSystem3D::create();
    ribbon->setParticleQuota(3);
    auto* e = PUPointEmitter::create();
    ribbon->addEmitter(e);
    ribbon->setRender(PURibbonTrailRender::create());
    effect->addChild(ribbon);
    show(effect);
    effect->startParticleSystem();
    step();
    step();
    EXPECT_EQ(effect->getChildren().size(), 2u);  // the technique and the ribbon's node
    effect->startParticleSystem();                 // a restart takes the node down and back
    step();
    EXPECT_EQ(effect->getChildren().size(), 2u);
    effect->removeFromParent();
    step();
    SUCCEED();
}

TEST_F(PURenderFrameTest, ABeamRunsFromTheOriginToItsParticle) {
    auto* render = PUBeamRender::create();
    render->setUseVertexColours(true);
    render->setDeviation(0.05f);
    render->setNumberOfSegments(1000);  // the beam holds 100 points at most
    EXPECT_EQ(render->getNumberOfSegments(), 100u);
    render->setNumberOfSegments(2);
    oneParticle(render, Vec3(1.5f, 0, 0), Vec3(0.2f, 0.2f, 0.2f));
    for (int i = 0; i < 10; ++i) step();
    keepFrame("beam");
    EXPECT_TRUE(lit(32 + 4, 32));
    EXPECT_TRUE(lit(32 + 16, 32));  // the last element sits at nine tenths of the curve
    EXPECT_FALSE(lit(32 - 8, 32));
    EXPECT_FALSE(lit(32 + 12, 32 + 12));
}

// A full pool of billboards emitted from a box, pushed by a force, coloured along their life and
// grown, on a fixed seed: the quads (every vertex's position, colour and texture coordinates, to
// the bit) of the 150th frame are the ones this system has always written.
TEST_F(PURenderFrameTest, AFullPoolOfMovingBillboardsWritesTheSameQuads) {
    PUParticleSystem3D* system = PUParticleSystem3D::create();
    system->setParticleQuota(400);
    system->setDefaultWidth(0.1f);
    system->setDefaultHeight(0.1f);
    QLPUBoxEmitter* box = QLPUBoxEmitter::create();
    system->addEmitter(box);
    box->setBoxWidth(1);
    box->setBoxHeight(1);
    box->setBoxDepth(1);
    box->setDynEmissionRate(fixedValue(200));
    box->setDynTotalTimeToLive(fixedValue(2));
    box->setDynVelocity(fixedValue(0.5f));
    PULinearForceAffector* force = PULinearForceAffector::create();
    force->setForceVector(Vec3(0, -0.8f, 0.1f));
    system->addAffector(force);
    PUColorAffector* colour = PUColorAffector::create();
    colour->addColor(0, Vec4(1, 0.8f, 0.2f, 1));
    colour->addColor(1, Vec4(0.4f, 0.1f, 0.05f, 0));
    system->addAffector(colour);
    PUScaleAffector* scale = PUScaleAffector::create();
    scale->setDynScaleXYZ(fixedValue(0.05f));
    system->addAffector(scale);
    auto* render = PUParticle3DQuadRender::create();
    system->setRender(render);
    show(system);
    system->startParticleSystem();
    for (int i = 0; i < 150; ++i) step();
    const auto& vertices = render->getVertices();
    // the pool is full but for the few that expire before the next are emitted
    ASSERT_EQ(vertices.size(), 4u * 396u);
    // FNV-1a over the vertices' bytes
    uint64_t hash = 14695981039346656037ull;
    for (const auto& v : vertices) {
        const float fields[9] = {v.position.x, v.position.y, v.position.z, v.uv.x, v.uv.y,
                                 v.color.x,    v.color.y,    v.color.z,    v.color.w};
        unsigned char bytes[sizeof fields];
        std::memcpy(bytes, fields, sizeof fields);
        for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
    }
    EXPECT_EQ(hash, 14883492951372142601ull) << hash;
    EXPECT_GT(litPixels(), 0);
}

}  // namespace
