// The particle record and the pool: defaults, emission and expiry resets, the time fraction, the
// speed report, and the pool's walk with removal.
#include <gtest/gtest.h>

#include "quillon/extensions/Particle3D/PU/QLPUBehaviour.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticlePool.h"
#include "tests/quillon/extensions/Particle3D/PU/PUTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

class PUParticleRecordTest : public PUTest {};

TEST_F(PUParticleRecordTest, NewParticleDefaultsAndOwnDimensions) {
    PUParticle3D p;
    EXPECT_EQ(p.timeToLive, 10);
    EXPECT_EQ(p.totalTimeToLive, 10);
    EXPECT_EQ(p.mass, 1);
    EXPECT_FLOAT_EQ(p.radius, 0.87f);
    EXPECT_FLOAT_EQ(p.textureAnimationTimeStep, 0.1f);
    EXPECT_TRUE(p.textureAnimationDirectionUp);
    EXPECT_EQ(p.rotationAxis, Vec3(0, 0, 1));
    EXPECT_EQ(p.emissionColor, Vec4(1, 1, 1, 1));
    EXPECT_EQ(p.eventFlags, 0u);

    p.width = 2;
    p.height = 1;
    p.depth = 3;
    // A zero argument means "leave this one alone", so just the height changes here. The radius is
    // then half the largest resulting side: the sides are 2, 5 and 3, which gives 2.5.
    p.setOwnDimensions(0, 5, 0);  // a 0 keeps the old value
    EXPECT_EQ(p.width, 2);
    EXPECT_EQ(p.height, 5);
    EXPECT_EQ(p.depth, 3);
    EXPECT_FLOAT_EQ(p.radius, 2.5f);
    EXPECT_TRUE(p.ownDimensions);
}

TEST_F(PUParticleRecordTest, EmissionResetsFlagsAndFrozenAndProcessComputesTheFraction) {
    PUParticle3D p;
    p.setEventFlags(PUParticle3D::PEF_EXPIRED | PUParticle3D::PEF_COLLIDED);
    p.setFrozen(true);
    EXPECT_TRUE(p.hasEventFlags(3));  // any bit
    p.initForEmission();
    // The whole flag word must come out as exactly 2. Pool particles are reused, so a leftover
    // expiry or collision bit would be read as an event of the new life.
    EXPECT_EQ(p.eventFlags, 2u);
    EXPECT_FALSE(p.isFrozen());

    p.totalTimeToLive = 4;
    p.timeToLive = 1;
    // The fraction is the share of life already used, (4 - 1) / 4 = 0.75. The step passed in does
    // not enter it: taking 0.1 off the remaining life first would give 0.775.
    p.process(0.1f);
    EXPECT_FLOAT_EQ(p.timeFraction, 0.75f);
    // a particle given no life at all is at its end, not NaN
    p.totalTimeToLive = 0;
    p.timeToLive = 0;
    p.process(0.1f);
    EXPECT_EQ(p.timeFraction, 1.0f);
}

TEST_F(PUParticleRecordTest, VelocityFollowsTheDirectionsChangeSinceEmission) {
    struct Case {
        float velocity, scaledLength;
        Vec3 direction;
        float expected;
    };
    // The emission speed is scaled by the direction's length now over its length at emission: 5 *
    // 20 / 10 = 10 and 3 * 4 / 4 = 3. In the second case the stored length is 0, so the plain
    // length is the factor, 5 * 2 = 10, and nothing is divided by zero.
    for (const Case& c : {Case{5, 10, Vec3(20, 0, 0), 10}, Case{5, 0, Vec3(0, 2, 0), 10}, Case{3, 4, Vec3(0, 0, 4), 3}}) {
        PUParticle3D p;
        p.emissionVelocity = c.velocity;
        p.emissionScaledDirectionLength = c.scaledLength;
        p.direction = c.direction;
        EXPECT_FLOAT_EQ(p.calculateVelocity(), c.expected);
    }
}

TEST_F(PUParticleRecordTest, CopyBehavioursClonesEachTemplateInOrder) {
    PUParticle3D p;
    p.copyBehaviours({});
    EXPECT_TRUE(p.behaviours.empty());
    PUBehaviour* first = PUBehaviour::create();
    first->setBehaviourType("A");
    PUBehaviour* second = PUBehaviour::create();
    second->setBehaviourType("B");
    p.copyBehaviours({first, second});
    ASSERT_EQ(p.behaviours.size(), 2u);
    EXPECT_NE(p.behaviours[0], first);
    EXPECT_EQ(p.behaviours[0]->getBehaviourType(), "A");
    EXPECT_EQ(p.behaviours[1]->getBehaviourType(), "B");
    drain();  // the clones live on through the particle's references
    // A count of 1 after the drain shows that the particle holds the last reference. Had it kept
    // bare pointers, the autoreleased clones would be gone by now.
    EXPECT_EQ(p.behaviours[1]->getReferenceCount(), 1u);
}

class ParticlePoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (Particle3D*& p : items) {
            // These are made with new because the pool takes over their deletion: the fixture
            // itself deletes nothing and leaves that to deleteAll().
            p = new Particle3D();
            pool.addFreeData(p);
        }
    }
    // One test already calls deleteAll() in its body, so a second call on an emptied pool has to
    // be harmless.
    void TearDown() override { pool.deleteAll(); }
    std::vector<Particle3D*> list(const ParticlePool::PoolList& l) { return {l.begin(), l.end()}; }

    Particle3D* items[3] = {};
    ParticlePool pool;
};

TEST_F(ParticlePoolTest, AcquireTakesTheOldestFreeParticle) {
    // The free list is a queue: particles are taken from the front and come back at the end, so
    // one just released is the last to be used again.
    EXPECT_EQ(pool.acquire(), items[0]);
    EXPECT_EQ(list(pool.getActiveDataList()), std::vector<Particle3D*>({items[0]}));
    EXPECT_EQ(pool.getActiveCount(), 1u);
}

TEST_F(ParticlePoolTest, WalkWithRemovalVisitsEveryParticleOnce) {
    for (int i = 0; i < 3; ++i) pool.acquire();
    // remove the first and the last while walking
    EXPECT_EQ(pool.first(), items[0]);
    // Releasing the current particle must leave the cursor so that next() gives its follower. A
    // loop that releases as it goes would otherwise skip a particle or step from an entry that has
    // left the list.
    pool.releaseCurrent();
    EXPECT_EQ(pool.next(), items[1]);
    EXPECT_EQ(pool.next(), items[2]);
    pool.releaseCurrent();
    EXPECT_EQ(pool.next(), nullptr);
    EXPECT_EQ(pool.next(), nullptr);  // stays at the end
    EXPECT_EQ(list(pool.getFreeDataList()), std::vector<Particle3D*>({items[0], items[2]}));
    EXPECT_EQ(list(pool.getActiveDataList()), std::vector<Particle3D*>({items[1]}));

    // removing from the middle hands on the follower
    pool.acquire();
    pool.acquire();  // active b, a, c
    EXPECT_EQ(pool.first(), items[1]);
    EXPECT_EQ(pool.next(), items[0]);
    // With b, a, c active and a released, next() has to give c, neither repeating b nor ending
    // early.
    pool.releaseCurrent();
    EXPECT_EQ(pool.next(), items[2]);
}

TEST_F(ParticlePoolTest, ReleaseAllQueuesTheActiveBehindTheFree) {
    pool.acquire();
    pool.acquire();  // active a, b; free c
    pool.releaseAll();
    EXPECT_TRUE(pool.empty());
    EXPECT_EQ(list(pool.getFreeDataList()), std::vector<Particle3D*>({items[2], items[0], items[1]}));
    EXPECT_EQ(pool.acquire(), items[2]);
    pool.deleteAll();
    EXPECT_TRUE(pool.getFreeDataList().empty());
    EXPECT_TRUE(pool.getActiveDataList().empty());
}

TEST_F(ParticlePoolTest, ABlockQueuesBehindTheFreeInItsOrderAndAllReleasedKeepTheirOrder) {
    // The block is one run of particles and the result points at its first. The step to block + 1
    // is taken on the PUParticle3D pointer, before the conversion to Particle3D*, so it advances
    // by the full size of the derived type.
    PUParticle3D* block = pool.addFreeParticles(2);
    ASSERT_NE(block, nullptr);
    const std::vector<Particle3D*> all = {items[0], items[1], items[2], block, block + 1};
    for (Particle3D* expected : all) EXPECT_EQ(pool.acquire(), expected);
    // An exhausted pool answers null and does not grow, so whoever acquires must be ready for
    // null.
    EXPECT_EQ(pool.acquire(), nullptr);
    pool.releaseAll();  // nothing was free: the active list becomes the free one
    EXPECT_EQ(list(pool.getFreeDataList()), all);
    EXPECT_EQ(pool.getFreeDataList().size(), 5u);
    EXPECT_EQ(pool.first(), nullptr);
}

}  // namespace
