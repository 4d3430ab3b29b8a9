// Appearance affectors: colour map, scale, scale velocity, geometry and texture rotators and
// the texture animator.
#include <gtest/gtest.h>

#include <vector>

#include "quillon/extensions/Particle3D/PU/QLPUColorAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"
#include "quillon/extensions/Particle3D/PU/QLPUGeometryRotator.h"
#include "quillon/extensions/Particle3D/PU/QLPUScaleAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUScaleVelocityAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUTextureAnimator.h"
#include "quillon/extensions/Particle3D/PU/QLPUTextureRotator.h"
#include "tests/quillon/extensions/Particle3D/PU/AffectorTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

namespace {
// Hands particles built by hand straight to the appearance affectors and reads the changed fields
// back, with no system in between. The fixed attribute gives the same value at each reading, so
// results can be worked out on paper, and agedParticle fills in the life fields that the
// time-based effects go by. Effects with a starting state are run through initParticleForEmission
// before their first update.
PUDynamicAttributeFixed* appearanceFixed(float value) {
    auto* fixed = new PUDynamicAttributeFixed();
    fixed->setValue(value);
    return fixed;
}
// timeFraction is the share of life already spent: agedParticle(4, 1) gives 0.75. The total must
// not be 0, as the division would give NaN for 0 left.
PUParticle3D agedParticle(float total, float left) {
    PUParticle3D p;
    p.totalTimeToLive = total;
    p.timeToLive = left;
    p.timeFraction = (total - left) / total;
    return p;
}
void expectColour(const Vec4& c, const Vec4& expected) {
    EXPECT_NEAR(c.x, expected.x, 1e-5);
    EXPECT_NEAR(c.y, expected.y, 1e-5);
    EXPECT_NEAR(c.z, expected.z, 1e-5);
    EXPECT_NEAR(c.w, expected.w, 1e-5);
}
}  // namespace

using PUAppearance = ComponentTest;

TEST_F(PUAppearance, ColourMapInterpolatesExtrapolatesBackAndHoldsTheLastColour) {
    PUColorAffector* colour = PUColorAffector::create();
    PUParticle3D untouched = agedParticle(4, 2);
    // With no colours in the map the particle keeps its white.
    colour->updatePUAffector(&untouched, 0.1f);
    expectColour(untouched.color, Vec4(1, 1, 1, 1));

    colour->addColor(0, Vec4(1, 0, 0, 1));
    colour->addColor(1, Vec4(0, 0, 1, 1));
    PUParticle3D half = agedParticle(4, 2), end = agedParticle(4, 0);
    colour->updatePUAffector(&half, 0.1f);
    colour->updatePUAffector(&end, 0.1f);
    expectColour(half.color, Vec4(0.5f, 0, 0.5f, 1));
    expectColour(end.color, Vec4(0, 0, 1, 1));

    PUColorAffector* pair = PUColorAffector::create();
    const Vec4 a(0.2f, 0.4f, 0.6f, 1), b(0.6f, 0.4f, 0.2f, 0.5f);
    pair->addColor(0.2f, a);
    pair->addColor(0.6f, b);
    // With ten seconds of life these stand at 0 and 0.8, before the first and after the last
    // colour of the map.
    PUParticle3D young = agedParticle(10, 10), old = agedParticle(10, 2);
    pair->updatePUAffector(&young, 0.1f);
    pair->updatePUAffector(&old, 0.1f);
    // Before the first entry the line through both is carried backwards: (0 - 0.2) / (0.6 - 0.2) =
    // -0.5. Nothing is clamped, so alpha becomes 1 + 0.25 = 1.25.
    expectColour(young.color, a - (b - a) * 0.5f);
    expectColour(old.color, b);

    PUColorAffector* multiply = PUColorAffector::create();
    multiply->addColor(0.5f, Vec4(0.5f, 0.5f, 0.5f, 0.5f));
    multiply->setColorOperation(PUColorAffector::CAO_MULTIPLY);
    PUParticle3D red = agedParticle(1, 1);
    red.emissionColor = Vec4(1, 0, 0, 1);
    multiply->updatePUAffector(&red, 0.1f);
    // The map colour multiplies the emission colour, not the current white: red times 0.5 gives
    // (0.5, 0, 0, 0.5). A single entry at 0.5 also holds for a particle at 0.
    expectColour(red.color, Vec4(0.5f, 0, 0, 0.5f));

    PUParticle3D noLife = agedParticle(1, 1);
    // Set to 0 after the particle is built, since agedParticle would divide by it. The stored
    // fraction is still 0, so the last colour below shows that the affector does not go by that
    // field here.
    noLife.totalTimeToLive = 0;
    colour->updatePUAffector(&noLife, 0.1f);
    expectColour(noLife.color, Vec4(0, 0, 1, 1));  // taken as the end of its life, not NaN
}

TEST_F(PUAppearance, ScaleNeverShrinksADimensionToZeroAndOnlyTheXyzPathIsSpecialised) {
    PUScaleAffector* scale = PUScaleAffector::create();
    PUParticle3D unset;
    unset.width = 2;
    // Without any scale set, the update still marks the particle as having dimensions of its own
    // but leaves the width as it was.
    scale->updatePUAffector(&unset, 1);
    EXPECT_TRUE(unset.ownDimensions);
    EXPECT_EQ(unset.width, 2.0f);

    scale->setDynScaleXYZ(appearanceFixed(-10));
    PUParticle3D p;
    for (float dt : {0.05f, 0.05f, 0.05f}) scale->updatePUAffector(&p, dt);
    EXPECT_FLOAT_EQ(p.width, 0.5f);  // 1 - 0.5, then the steps to 0 and below leave it there
    EXPECT_FLOAT_EQ(p.height, 0.5f);

    PUScaleAffector* grow = PUScaleAffector::create();
    grow->setAffectSpecialisation(SPECIAL_TTL_DECREASE);
    grow->setDynScaleXYZ(appearanceFixed(1));
    PUParticle3D old = agedParticle(4, 1);  // factor 0.25
    grow->updatePUAffector(&old, 1);
    // The time fraction is 0.75, so the decreasing factor is 0.25 and one second at rate 1 adds
    // 0.25.
    EXPECT_FLOAT_EQ(old.width, 1.25f);
    PUScaleAffector* perAxis = PUScaleAffector::create();
    perAxis->setAffectSpecialisation(SPECIAL_TTL_DECREASE);
    perAxis->setDynScaleY(appearanceFixed(1));
    PUParticle3D oldToo = agedParticle(4, 1);
    perAxis->updatePUAffector(&oldToo, 1);
    // The per-axis path leaves the factor out: the same particle grows by the full 1, from 1 to 2.
    EXPECT_FLOAT_EQ(oldToo.height, 2.0f);
    EXPECT_FLOAT_EQ(oldToo.width, 1.0f);

    PUScaleAffector* copy = PUScaleAffector::create();
    perAxis->copyAttributesTo(copy);
    PUParticle3D viaCopy = agedParticle(4, 1);
    copy->updatePUAffector(&viaCopy, 1);
    EXPECT_FLOAT_EQ(viaCopy.height, 2.0f);
    EXPECT_FLOAT_EQ(viaCopy.width, 1.0f);  // the x flag stays as the source had it
}

TEST_F(PUAppearance, ScaleVelocityChangesSpeedStopsAtFlipAndLeavesRestingParticles) {
    PUScaleVelocityAffector* velocity = PUScaleVelocityAffector::create();
    velocity->setDynScaleVelocity(appearanceFixed(-2));
    PUParticle3D p = particleAt(Vec3::ZERO, Vec3(1, 0, 0));
    velocity->updatePUAffector(&p, 1);
    // Without the stop the change of -2 takes the speed from 1 through 0 to -1, which turns the
    // heading round.
    expectNear(p.direction, Vec3(-1, 0, 0));
    velocity->setStopAtFlip(true);
    PUParticle3D q = particleAt(Vec3::ZERO, Vec3(1, 0, 0));
    velocity->updatePUAffector(&q, 1);
    // A step that would reverse the heading is dropped whole; the speed stays at 1 and is not cut
    // to 0.
    expectNear(q.direction, Vec3(1, 0, 0));
    PUParticle3D rest = particleAt(Vec3::ZERO, Vec3::ZERO);
    velocity->updatePUAffector(&rest, 1);
    EXPECT_EQ(rest.direction, Vec3::ZERO);  // no heading: no NaN
}

TEST_F(PUAppearance, GeometryRotatorGivesRandomUnitOrientationsOnlyWithoutAnAxis) {
    PUGeometryRotator* rotator = PUGeometryRotator::create();
    // The orientations are drawn at random, so the unit length is checked over several draws and
    // not for one lucky one.
    for (int i = 0; i < 20; ++i) {
        PUParticle3D p;
        rotator->initParticleForEmission(&p);
        const Quaternion& q = p.orientation;
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5);
        EXPECT_NEAR(p.rotationAxis.length(), 1.0f, 1e-5);
        EXPECT_GE(p.rotationAxis.x, 0.0f);
        EXPECT_GE(p.rotationAxis.y, 0.0f);
        EXPECT_GE(p.rotationAxis.z, 0.0f);
    }
    rotator->setRotationAxis(Vec3(0, 0, 1));
    rotator->setRotationSpeed(appearanceFixed(static_cast<float>(M_PI)));
    PUParticle3D kept;
    rotator->initParticleForEmission(&kept);
    // Once an axis is set, emission leaves the orientation at identity.
    EXPECT_EQ(kept.orientation.w, 1.0f);
    rotator->updatePUAffector(&kept, 0.5f);  // a quarter turn about z
    // Pi per second for half a second is a turn of pi / 2, and a quaternion holds the sine and
    // cosine of half the angle, pi / 4.
    EXPECT_NEAR(kept.orientation.z, std::sin(M_PI / 4), 1e-6);
    EXPECT_NEAR(kept.orientation.w, std::cos(M_PI / 4), 1e-6);
}

TEST_F(PUAppearance, TextureAnimatorStepsPerParticleLoopsAndBouncesAndHoldsForRandom) {
    PUTextureAnimator* loop = PUTextureAnimator::create();
    loop->setStartRandom(false);
    loop->setTextureCoordsStart(2);
    loop->setTextureCoordsEnd(4);
    PUParticle3D p = agedParticle(3, 3);
    loop->initParticleForEmission(&p);
    // Cells 2 to 4 are three, so a life of 3 seconds gives each cell one second.
    EXPECT_FLOAT_EQ(p.textureAnimationTimeStep, 1.0f);
    std::vector<int> cells{p.textureCoordsCurrent};
    for (int i = 0; i < 8; ++i) {
        loop->updatePUAffector(&p, 0.55f);
        // Just the changes are noted, as several updates fall within one cell. Eight updates of
        // 0.55 make 4.4 seconds, hence four changes, and after the last cell it goes back to the
        // start cell 2, not to 0.
        if (cells.back() != p.textureCoordsCurrent) cells.push_back(p.textureCoordsCurrent);
    }
    EXPECT_EQ(cells, (std::vector<int>{2, 3, 4, 2, 3}));

    PUTextureAnimator* upDown = PUTextureAnimator::create();
    upDown->setStartRandom(false);
    upDown->setTextureCoordsEnd(3);
    upDown->setTextureAnimationType(PUTextureAnimator::TAT_UP_DOWN);
    upDown->setAnimationTimeStep(0.1f);  // all particles together
    PUParticle3D u = agedParticle(7, 7);
    upDown->initParticleForEmission(&u);
    std::vector<int> sequence;
    for (int i = 0; i < 8; ++i) {
        // The affector's own update comes ahead of the particle's in each round. A round moves one
        // cell although 0.15 is one and a half time steps.
        upDown->preUpdateAffector(0.15f);
        upDown->updatePUAffector(&u, 0.15f);
        sequence.push_back(u.textureCoordsCurrent);
    }
    // The walk turns at 3 and at 0 without showing an end cell twice.
    EXPECT_EQ(sequence, (std::vector<int>{1, 2, 3, 2, 1, 0, 1, 2}));
    PUTextureAnimator* perParticleUpDown = PUTextureAnimator::create();
    perParticleUpDown->setTextureCoordsEnd(3);
    perParticleUpDown->setTextureAnimationType(PUTextureAnimator::TAT_UP_DOWN);
    PUParticle3D v = agedParticle(7, 7);
    perParticleUpDown->initParticleForEmission(&v);
    EXPECT_FLOAT_EQ(v.textureAnimationTimeStep, 1.0f);  // 7 / (2 x 3 + 1)

    PUTextureAnimator* randomCells = PUTextureAnimator::create();
    randomCells->setTextureCoordsEnd(9);
    randomCells->setTextureAnimationType(PUTextureAnimator::TAT_RANDOM);
    PUParticle3D r = agedParticle(5, 5);
    randomCells->initParticleForEmission(&r);
    // The random type makes the step as long as the whole life, so one drawn cell is held to the
    // end.
    EXPECT_FLOAT_EQ(r.textureAnimationTimeStep, 5.0f);
    EXPECT_LE(r.textureCoordsCurrent, 9);
}

TEST_F(PUAppearance, TextureRotatorWrapsOncePastTwoPiAndNotBelowZero) {
    PUTextureRotator* rotator = PUTextureRotator::create();
    rotator->setRotationSpeed(appearanceFixed(0.5f));
    PUParticle3D p;
    p.zRotation = 6.0f;
    rotator->updatePUAffector(&p, 1);
    // 6.0 + 0.5 = 6.5 is past 2 pi, and 6.5 - 6.2832 = 0.2168.
    EXPECT_NEAR(p.zRotation, 0.2168f, 1e-4);
    rotator->setRotationSpeed(appearanceFixed(-1));
    PUParticle3D q;
    q.zRotation = -1;
    rotator->updatePUAffector(&q, 1);
    // There is no wrap on the negative side: -1 - 1 stays at -2.
    EXPECT_FLOAT_EQ(q.zRotation, -2.0f);

    rotator->setRotation(appearanceFixed(1.5f));
    PUParticle3D e;
    rotator->initParticleForEmission(&e);
    EXPECT_FLOAT_EQ(e.zRotation, 1.5f);
    // Emission also copies the speed set earlier into the particle, next to the start angle.
    EXPECT_FLOAT_EQ(e.zRotationSpeed, -1.0f);
}
