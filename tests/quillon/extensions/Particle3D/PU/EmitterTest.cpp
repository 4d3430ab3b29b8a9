// The emitter base and its shape kinds: counts per frame with the carried remainder, bursts,
// phases, what each particle is given at emission, and where each shape puts its particles.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "quillon/extensions/Particle3D/PU/QLPUBoxEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUCircleEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUEmitterManager.h"
#include "quillon/extensions/Particle3D/PU/QLPULineEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUMeshSurfaceEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUPositionEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUSphereSurfaceEmitter.h"
#include "tests/quillon/extensions/Particle3D/PU/PUTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

class PUEmitterTest : public PUTest {
protected:
    // An emitter of the kind inside a fresh technique, the technique not moved.
    template <typename E>
    E* inSystem(E* e) {
        system = PUParticleSystem3D::create();
        system->addEmitter(e);
        return e;
    }
    PUParticle3D emitOne(PUEmitter* e) {
        PUParticle3D p;
        p.initForEmission();
        e->initParticleForEmission(&p);
        return p;
    }
    PUParticleSystem3D* system = nullptr;
};

TEST_F(PUEmitterTest, CountsCarryTheRemainderAndBurstOnce) {
    PUPointEmitter* e = inSystem(PUPointEmitter::create());
    // the default rate of 10 over 60 frames of 1/60 s gives 10 in all, a few frames at a time
    int total = 0, zeroFrames = 0;
    for (int i = 0; i < 60; ++i) {
        const unsigned short n = e->calculateRequestedParticles(1 / 60.0f);
        total += n;
        zeroFrames += n == 0;
    }
    EXPECT_GE(total, 9);
    EXPECT_LE(total, 10);
    EXPECT_GT(zeroFrames, 40);

    e->setDynEmissionRate(fixedValue(2.5f));
    e->notifyStart();
    EXPECT_EQ(e->calculateRequestedParticles(1), 2);
    EXPECT_EQ(e->calculateRequestedParticles(1), 3);

    e->setDynEmissionRate(fixedValue(50));
    e->setForceEmission(true);
    EXPECT_EQ(e->calculateRequestedParticles(0.016f), 50);
    EXPECT_EQ(e->calculateRequestedParticles(0.016f), 0);
    e->unPrepare();  // the burst is owed again
    EXPECT_EQ(e->calculateRequestedParticles(0.016f), 50);
}

TEST_F(PUEmitterTest, CountsAreSixteenBitsAndNeverWrapFromBelowZero) {
    PUPointEmitter* e = inSystem(PUPointEmitter::create());
    struct Case {
        float rate;
        unsigned short expected;
    };
    // 65,536 + 5 keeps its low 16 bits; 2^31 and more saturate; a negative rate (an oscillating
    // or random attribute below zero) emits nothing instead of a burst of 65,535
    for (const Case& c : {Case{65541, 5}, Case{3e9f, 65535}, Case{-1.5f, 0}, Case{-70000, 0}}) {
        e->setDynEmissionRate(fixedValue(c.rate));
        e->notifyStart();
        EXPECT_EQ(e->calculateRequestedParticles(1), c.expected) << c.rate;
    }
    // after a negative frame the remainder recovers as soon as the rate does
    e->setDynEmissionRate(fixedValue(-3));
    e->notifyStart();
    EXPECT_EQ(e->calculateRequestedParticles(1), 0);
    e->setDynEmissionRate(fixedValue(5));
    EXPECT_EQ(e->calculateRequestedParticles(1), 2);
}

TEST_F(PUEmitterTest, DurationAndRepeatDelayAlternate) {
    PUPointEmitter* e = inSystem(PUPointEmitter::create());
    e->setDynEmissionRate(fixedValue(10));
    e->setDynDuration(fixedValue(2));
    e->setDynRepeatDelay(fixedValue(1));
    e->notifyStart();
    std::vector<int> perSecond;
    for (int second = 0; second < 5; ++second) {
        int n = 0;
        for (int i = 0; i < 10; ++i) n += e->calculateRequestedParticles(0.1f);
        perSecond.push_back(n);
    }
    // emits for two seconds, pauses about one (0.9 s: the frame that ends the duration counts
    // the pause's first 0.1 s), emits again
    EXPECT_GE(perSecond[0], 9);
    EXPECT_GE(perSecond[1], 9);
    EXPECT_LE(perSecond[2], 1);
    EXPECT_GE(perSecond[3], 8);

    // The frame that ends an emitting phase already counts down the pause: with a duration and
    // a delay of two frames each, every third frame is the pause's only one (it returns 0 and
    // re-enables the emitter).
    PUPointEmitter* phases = inSystem(PUPointEmitter::create());
    phases->setDynEmissionRate(fixedValue(100));
    phases->setDynDuration(fixedValue(0.5f));
    phases->setDynRepeatDelay(fixedValue(0.5f));
    phases->notifyStart();
    std::vector<int> counts;
    for (int i = 0; i < 7; ++i) counts.push_back(phases->calculateRequestedParticles(0.25f));
    EXPECT_EQ(counts, (std::vector<int>{25, 25, 0, 25, 25, 0, 25}));

    // without a repeat delay it stays off and is finished until the next start
    PUPointEmitter* once = inSystem(PUPointEmitter::create());
    once->setDynDuration(fixedValue(0.5f));
    once->notifyStart();
    for (int i = 0; i < 10; ++i) once->calculateRequestedParticles(0.1f);
    EXPECT_TRUE(once->isFinished());
    once->notifyStart();
    EXPECT_TRUE(once->isEnabled());
}

TEST_F(PUEmitterTest, ParticleInitialisationFromTheSettings) {
    PUPointEmitter* e = inSystem(PUPointEmitter::create());
    system->setDefaultWidth(3);
    e->setPosition(Vec3(1, 2, 3));
    e->setParticleDirection(Vec3(0, 0, 4));
    e->setDynAngle(fixedValue(0));
    e->setDynVelocity(fixedValue(5));
    e->setDynTotalTimeToLive(fixedValue(2));
    e->setParticleColorRangeStart(Vec4(1, 0, 0, 1));
    e->setParticleColorRangeEnd(Vec4(0, 0, 1, 1));
    e->setParticleTextureCoordsRangeStart(2);
    e->setParticleTextureCoordsRangeEnd(4);
    std::set<unsigned short> cells;
    for (int i = 0; i < 200; ++i) {
        const PUParticle3D p = emitOne(e);
        EXPECT_EQ(p.position, Vec3(1, 2, 3));
        EXPECT_EQ(p.direction, Vec3(0, 0, 5));
        EXPECT_FLOAT_EQ(p.emissionScaledDirectionLength, 5);
        EXPECT_EQ(p.timeToLive, 2);
        EXPECT_EQ(p.parentEmitter, e);
        EXPECT_EQ(p.color.y, 0);
        EXPECT_EQ(p.color.w, 1);
        EXPECT_GE(p.color.x, 0);
        EXPECT_LE(p.color.z, 1);
        EXPECT_EQ(p.width, 3);  // the system's default size
        cells.insert(p.textureCoordsCurrent);
    }
    EXPECT_EQ(cells, std::set<unsigned short>({2, 3, 4}));

    // only a width set: scaled, and the other sides kept
    e->setDynParticleWidth(fixedValue(5));
    e->notifyRescaled(Vec3(2, 2, 2));
    PUParticle3D p;
    p.height = 7;
    e->initParticleDimensions(&p);
    EXPECT_EQ(p.width, 10);
    EXPECT_EQ(p.height, 7);
    EXPECT_TRUE(p.ownDimensions);
}

TEST_F(PUEmitterTest, AFixedAngleIsAMaximumAndARandomOneIsExact) {
    PUPointEmitter* e = inSystem(PUPointEmitter::create());
    e->setDynVelocity(fixedValue(1));
    float largest = 0;
    for (int i = 0; i < 300; ++i) {
        const PUParticle3D p = emitOne(e);
        const float angle = std::acos(std::min(1.0f, p.direction.getNormalized().dot(Vec3(0, 1, 0)))) * 57.29578f;
        EXPECT_LE(angle, 20.01f);
        largest = std::max(largest, angle);
    }
    EXPECT_GT(largest, 15);
    auto* exact = new PUDynamicAttributeRandom();
    exact->setMin(30);
    exact->setMax(30);
    e->setDynAngle(exact);
    for (int i = 0; i < 20; ++i) {
        const PUParticle3D p = emitOne(e);
        EXPECT_NEAR(std::acos(p.direction.getNormalized().dot(Vec3(0, 1, 0))) * 57.29578f, 30, 0.05f);
    }
}

TEST_F(PUEmitterTest, ShapesPlaceTheirParticles) {
    QLPUBoxEmitter* box = inSystem(QLPUBoxEmitter::create());
    box->setBoxWidth(4);
    box->setBoxHeight(2);
    box->setBoxDepth(0);
    PUSphereSurfaceEmitter* sphere = PUSphereSurfaceEmitter::create();
    system->addEmitter(sphere);
    sphere->setRadius(10);
    sphere->notifyRescaled(Vec3(1, 2, 1));
    for (int i = 0; i < 100; ++i) {
        const PUParticle3D b = emitOne(box);
        EXPECT_LE(std::fabs(b.position.x), 2);
        EXPECT_LE(std::fabs(b.position.y), 1);
        EXPECT_EQ(b.position.z, 0);
        const Vec3 s = emitOne(sphere).position;
        // on the ellipsoid with half-axes 10, 20, 10
        EXPECT_NEAR(s.x * s.x / 100 + s.y * s.y / 400 + s.z * s.z / 100, 1, 1e-3f);
    }
}

TEST_F(PUEmitterTest, CircleStepsRoundAndWrapsPastAFullTurn) {
    PUCircleEmitter* circle = inSystem(PUCircleEmitter::create());
    circle->setRandom(false);
    circle->setStep(0.1f);
    circle->setRadius(1);
    circle->notifyStart();
    PUParticle3D p = emitOne(circle);
    EXPECT_NEAR(p.position.x, std::cos(0.1f), 1e-5f);
    EXPECT_NEAR(p.position.z, std::sin(0.1f), 1e-5f);
    for (int i = 2; i < 63; ++i) emitOne(circle);
    EXPECT_NEAR(circle->getCircleAngle(), 6.2f, 1e-3f);
    emitOne(circle);  // the 63rd: 6.3 - 2 pi
    EXPECT_NEAR(circle->getCircleAngle(), 6.3f - 6.2831853f, 1e-3f);

    circle->setNormal(Vec3(0, 0, 1));  // the circle now lies in the x-y plane
    p = emitOne(circle);
    EXPECT_NEAR(p.position.z, 0, 1e-5f);
    EXPECT_NEAR(std::hypot(p.position.x, p.position.y), 1, 1e-5f);
    circle->setNormal(Vec3(0, -1, 0));  // a half turn about x
    EXPECT_NEAR(std::fabs(circle->getOrientation().x), 1, 1e-5f);
}

TEST_F(PUEmitterTest, CircleStartResetsOnlyItsAngle) {
    // Kept: a circle that switched itself off stays off at the next start (a point one does not).
    PUCircleEmitter* circle = inSystem(PUCircleEmitter::create());
    circle->setDynDuration(fixedValue(0.1f));
    for (int i = 0; i < 3; ++i) circle->calculateRequestedParticles(0.1f);
    circle->notifyStart();
    EXPECT_FALSE(circle->isEnabled());
}

TEST_F(PUEmitterTest, LineWalksInStepsUntilItsEndAndANullLineStaysFinite) {
    PULineEmitter* line = inSystem(PULineEmitter::create());
    line->setEnd(Vec3(10, 0, 0));
    line->setMinIncrement(1);
    line->setMaxIncrement(3);
    line->setDynEmissionRate(fixedValue(1000));
    line->notifyRescaled(Vec3(1, 1, 1));
    line->notifyStart();
    float last = emitOne(line).position.x;
    EXPECT_EQ(last, 0);  // the first one sits at the start
    int steps = 0;
    while (line->calculateRequestedParticles(0.01f) > 0 && steps < 20) {
        const float x = emitOne(line).position.x;
        EXPECT_GE(x - last, 1.732f - 1e-3f);
        EXPECT_LE(x - last, 5.197f);
        last = x;
        ++steps;
    }
    EXPECT_GE(last, 10);
    EXPECT_LT(steps, 10);
    EXPECT_EQ(line->calculateRequestedParticles(0.1f), 0);

    // step mode on a line of no length: positions stay finite, at the start
    PULineEmitter* empty = inSystem(PULineEmitter::create());
    empty->setMaxIncrement(2);
    empty->notifyRescaled(Vec3(1, 1, 1));
    empty->notifyStart();
    emitOne(empty);
    const Vec3 second = emitOne(empty).position;
    EXPECT_FALSE(std::isnan(second.x));
    EXPECT_EQ(second, Vec3(0, 0, 0));
}

TEST_F(PUEmitterTest, PositionsInOrderRunOutAndRandomOnesStayInTheList) {
    PUPositionEmitter* positions = inSystem(PUPositionEmitter::create());
    positions->setRandomized(false);
    positions->setDynEmissionRate(fixedValue(100));
    for (float x : {1.0f, 2.0f, 3.0f}) positions->addPosition(Vec3(x, 0, 0));
    positions->notifyStart();
    EXPECT_EQ(positions->calculateRequestedParticles(1), 3);
    EXPECT_EQ(emitOne(positions).position.x, 1);
    EXPECT_EQ(emitOne(positions).position.x, 2);
    EXPECT_EQ(emitOne(positions).position.x, 3);
    EXPECT_EQ(positions->calculateRequestedParticles(1), 0);

    PUPositionEmitter* one = inSystem(PUPositionEmitter::create());
    one->addPosition(Vec3(0, 5, 0));
    EXPECT_EQ(emitOne(one).position, Vec3(0, 5, 0));
    PUPositionEmitter* none = inSystem(PUPositionEmitter::create());
    EXPECT_EQ(none->calculateRequestedParticles(1), 0);
}

TEST_F(PUEmitterTest, MeshSurfaceWithoutTrianglesKeepsPositionsAndSamplesFoldIntoTheTriangle) {
    PUMeshSurfaceEmitter* mesh = inSystem(PUMeshSurfaceEmitter::create());
    EXPECT_EQ(mesh->calculateRequestedParticles(1), 0);  // no mesh name yet
    mesh->setMeshName("rock.mesh");
    mesh->setDynEmissionRate(fixedValue(4));
    EXPECT_EQ(mesh->calculateRequestedParticles(1), 4);
    PUParticle3D p;
    p.position = Vec3(7, 7, 7);
    p.initForEmission();
    mesh->initParticleForEmission(&p);
    EXPECT_EQ(p.position, Vec3(7, 7, 7));

    PUMeshSurfaceInfo info("", PUMeshSurfaceInfo::MSD_HOMOGENEOUS, Quaternion(), Vec3(1, 1, 1));
    PUMeshSurfaceTriangle t;
    t.v1 = Vec3(0, 0, 0);
    t.v2 = Vec3(1, 0, 0);
    t.v3 = Vec3(0, 1, 0);
    t.surfaceNormal = Vec3(0, 0, 1);
    info.triangles().push_back(t);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(info.getRandomTriangleIndex(), 0u);
        const PUMeshSurfaceInfo::Sample s = info.getTriangleSampleData(0);
        EXPECT_GE(s.position.x, -1e-6f);
        EXPECT_GE(s.position.y, -1e-6f);
        EXPECT_LE(s.position.x + s.position.y, 1 + 1e-6f);
        EXPECT_EQ(s.normal, Vec3(0, 0, 1));
    }
}

TEST_F(PUEmitterTest, TheManagerMakesEveryKindByNameAndCopiesKeepTheSettings) {
    for (const char* type : {"Box", "Circle", "Line", "MeshSurface", "Point", "Position", "Slave", "SphereSurface"}) {
        PUEmitter* e = PUEmitterManager::getInstance()->createEmitter(type);
        ASSERT_NE(e, nullptr) << type;
        EXPECT_EQ(e->getEmitterType(), type);
    }
    EXPECT_EQ(PUEmitterManager::getInstance()->createEmitter("Sphere"), nullptr);

    QLPUBoxEmitter* box = inSystem(QLPUBoxEmitter::create());
    box->setName("sparks");
    box->setBoxWidth(8);
    box->setDynEmissionRate(fixedValue(33));
    box->setDynDuration(fixedValue(4));
    auto* copy = box->clone();
    EXPECT_EQ(copy->getName(), "sparks");
    EXPECT_EQ(copy->getBoxWidth(), 8);
    EXPECT_NE(copy->getDynEmissionRate(), box->getDynEmissionRate());
    EXPECT_EQ(copy->getDynEmissionRate()->getValue(0), 33);
    ASSERT_NE(copy->getDynDuration(), nullptr);
    EXPECT_EQ(copy->getDynDuration()->getValue(0), 4);
}

}  // namespace
