#pragma once
// Shared set-up of the affector, observer and handler tests: repeatable draws, a particle made
// to measure, and a technique to own components.
#include <gtest/gtest.h>

#include <cstdlib>

#include "quillon/base/QLRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "tests/quillon/2d/SceneFixture.h"

namespace quillon::testing {

inline void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

class ComponentTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        std::srand(11);
        RandomHelper::getEngine().seed(11);
    }
    static PUParticle3D particleAt(const Vec3& position, const Vec3& direction = Vec3::ZERO) {
        PUParticle3D p;
        p.position = position;
        p.direction = direction;
        return p;
    }
    // A technique that lives as long as the test's autorelease pool.
    static PUParticleSystem3D* technique() { return PUParticleSystem3D::create(); }
};

}  // namespace quillon::testing
