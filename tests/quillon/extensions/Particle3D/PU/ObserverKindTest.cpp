// The observer kinds: flag tests, counting, thresholds with their comparisons, position, time,
// random, quota and clear.
#include <gtest/gtest.h>

#include <vector>

#include "quillon/extensions/Particle3D/PU/QLPUEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnClearObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnCollisionObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnCountObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnEmissionObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnEventFlagObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnExpireObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnPositionObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnQuotaObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnRandomObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnTimeObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnVelocityObserver.h"
#include "tests/quillon/extensions/Particle3D/PU/AffectorTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// Checks what makes each kind of observer fire, mostly by calling observe directly with particles
// prepared on the stack. Kinds that judge a frame or a whole system are driven through their pre-
// and post-update calls instead, with this recording handler attached. A null entry in its list
// means that the handlers ran without a particle. Observers that need a system's clock or quotas
// are first added to one.
class RecordingKindHandler : public PUEventHandler {
public:
    void handle(PUParticleSystem3D*, PUParticle3D* particle, float) override { seen.push_back(particle); }
    std::vector<PUParticle3D*> seen;
};

PUParticle3D flagged(uint32_t flags) {
    PUParticle3D p;
    p.eventFlags = flags;
    return p;
}

}  // namespace

using PUObserverKinds = ComponentTest;

TEST_F(PUObserverKinds, FlagObserversTestTheirBitsAndRefuseNoParticle) {
    // The third particle carries two flags, so a kind that compared the whole flag word instead of
    // testing its own bit would miss it.
    PUParticle3D emitted = flagged(PUParticle3D::PEF_EMITTED), expired = flagged(PUParticle3D::PEF_EXPIRED),
                 collided = flagged(PUParticle3D::PEF_COLLIDED | PUParticle3D::PEF_EXPIRED);
    PUObserver* onEmission = PUOnEmissionObserver::create();
    PUObserver* onExpire = PUOnExpireObserver::create();
    PUObserver* onCollision = PUOnCollisionObserver::create();
    PUOnEventFlagObserver* onFlag = PUOnEventFlagObserver::create();
    // Null must give false without being read. The last row pair uses the event-flag kind with its
    // default flag, which matches neither bit of the collided particle.
    struct Case { PUObserver* observer; PUParticle3D* particle; bool fires; } cases[] = {
        {onEmission, &emitted, true}, {onEmission, &expired, false}, {onEmission, nullptr, false},
        {onExpire, &expired, true},   {onExpire, &collided, true},   {onExpire, &emitted, false},
        {onExpire, nullptr, false},   {onCollision, &collided, true}, {onCollision, &emitted, false},
        {onFlag, &collided, false},   {onFlag, nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.observer->observe(c.particle, 0.1f), c.fires) << c.observer->getObserverType();
    // The collided particle shares at least the collided bit with this mask, and the emitted one
    // shares none.
    onFlag->setEventFlag(8 | PUParticle3D::PEF_COLLIDED);
    EXPECT_TRUE(onFlag->observe(&collided, 0.1f));
    EXPECT_FALSE(onFlag->observe(&emitted, 0.1f));
}

// The counter goes up before the comparison, so five emissions are compared as 1 to 5 against 3:
// less-than fires for 1 and 2, equals for 3, greater-than for 4 and 5.
TEST_F(PUObserverKinds, CountFiresBelowAtAndAboveItsThresholdOnEmittedParticles) {
    struct Case { PUComparisonOperator op; std::vector<bool> fires; } cases[] = {
        {LESS_THAN, {true, true, false, false, false}},
        {EQUALS, {false, false, true, false, false}},
        {GREATER_THAN, {false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        PUOnCountObserver* count = PUOnCountObserver::create();
        count->setThreshold(3);
        count->setCompare(c.op);
        PUParticle3D plain;
        // If this particle were counted, the sequences below would shift by one and equals would
        // fire on the second emission.
        EXPECT_FALSE(count->observe(&plain, 0.1f));  // not emitted: not counted
        std::vector<bool> got;
        for (int i = 0; i < 5; ++i) {
            PUParticle3D p = flagged(PUParticle3D::PEF_EMITTED);
            got.push_back(count->observe(&p, 0.1f));
        }
        EXPECT_EQ(got, c.fires) << c.op;
        // The start sets the count back to 0, so the next emission is number 1 again and must
        // repeat the first result.
        count->notifyStart();
        PUParticle3D again = flagged(PUParticle3D::PEF_EMITTED);
        EXPECT_EQ(count->observe(&again, 0.1f), c.fires[0]) << "reset by the start";
    }
    // The threshold keeps its default, which must be below 1 for the first counted emission to
    // exceed it.
    PUOnCountObserver* zero = PUOnCountObserver::create();
    zero->setCompare(GREATER_THAN);
    PUParticle3D p = flagged(PUParticle3D::PEF_EMITTED);
    EXPECT_TRUE(zero->observe(&p, 0.1f));
}

// The equality margin is relative to the threshold: at 10 it is 0.1, so 10.05 counts as equal,
// while at 0 it vanishes and even 0.001 differs.
TEST_F(PUObserverKinds, VelocityAndTimeCompareWithAOnePercentEquality) {
    PUOnVelocityObserver* velocity = PUOnVelocityObserver::create();
    PUParticle3D still;
    velocity->setCompare(EQUALS);
    EXPECT_TRUE(velocity->observe(&still, 0.1f));  // 0 equals only 0
    PUParticle3D moving = particleAt(Vec3::ZERO, Vec3(0.001f, 0, 0));
    moving.emissionVelocity = 1;  // unscaled emission: the speed is the direction's length
    EXPECT_FALSE(velocity->observe(&moving, 0.1f));
    velocity->setThreshold(10);
    PUParticle3D fast = particleAt(Vec3::ZERO, Vec3(10.05f, 0, 0));
    fast.emissionVelocity = 1;
    EXPECT_TRUE(velocity->observe(&fast, 0.1f));
    // Greater-than has no margin: 10.05 passes here although it also passed as equal to 10.
    velocity->setCompare(GREATER_THAN);
    EXPECT_TRUE(velocity->observe(&fast, 0.1f));
    EXPECT_FALSE(velocity->observe(nullptr, 0.1f));

    PUOnTimeObserver* age = PUOnTimeObserver::create();
    // No comparison is set, so the check at 2.5 s relies on greater-than being the default; 2.5 is
    // too far from 2 to count as equal.
    age->setThreshold(2);
    PUParticle3D older;
    older.timeToLive = 7.5f;  // 2.5 s old
    EXPECT_TRUE(age->observe(&older, 0.1f));
    EXPECT_FALSE(age->observe(nullptr, 0.1f));
    age->setCompare(LESS_THAN);
    EXPECT_FALSE(age->observe(&older, 0.1f));
}

TEST_F(PUObserverKinds, PositionTestsOnlySetAxesScaledByTheObserver) {
    PUOnPositionObserver* position = PUOnPositionObserver::create();
    PUParticle3D p = particleAt(Vec3(25, 0, 0));
    EXPECT_FALSE(position->observe(&p, 0.1f));  // no axis set
    position->setPositionXThreshold(10);
    position->setComparePositionX(GREATER_THAN);
    // The scale doubles the threshold from 10 to 20, even though it arrives after the threshold
    // was set. So x = 25 fires, while 15 does not, though it is above the unscaled 10.
    position->notifyRescaled(Vec3(2, 2, 2));
    EXPECT_TRUE(position->observe(&p, 0.1f));
    PUParticle3D q = particleAt(Vec3(15, 0, 0));
    EXPECT_FALSE(position->observe(&q, 0.1f));
    // A value that stands for no known comparison makes the test fail, even for the particle that
    // fired before.
    position->setComparePositionX(static_cast<PUComparisonOperator>(7));
    EXPECT_FALSE(position->observe(&p, 0.1f));
}

TEST_F(PUObserverKinds, RandomTestsOncePerFrameWithoutAParticle) {
    PUOnRandomObserver* random = PUOnRandomObserver::create();
    auto* handler = new RecordingKindHandler();
    random->addEventHandler(handler);
    handler->release();
    // The observer fires when its draw is above the threshold, so -0.1 lets every draw through and
    // the outcome does not depend on chance.
    random->setThreshold(-0.1f);
    PUParticle3D p;
    // The per-particle call must not draw, or the handler would run once for each particle instead
    // of once per frame.
    random->updateObserver(&p, 0.1f, true);
    EXPECT_TRUE(handler->seen.empty());
    random->preUpdateObserver(0.1f);
    random->preUpdateObserver(0.1f);
    EXPECT_EQ(handler->seen, (std::vector<PUParticle3D*>{nullptr, nullptr}));
    // No draw exceeds 1, so the count stays at 2; fifty frames make an occasional wrong hit likely
    // to show.
    random->setThreshold(1);
    for (int i = 0; i < 50; ++i) random->preUpdateObserver(0.1f);
    EXPECT_EQ(handler->seen.size(), 2u);
}

TEST_F(PUObserverKinds, TimeSinceStartFiresWithoutParticlesOnceTheSystemHasRun) {
    PUParticleSystem3D* system = technique();
    PUOnTimeObserver* time = PUOnTimeObserver::create();
    auto* handler = new RecordingKindHandler();
    time->addEventHandler(handler);
    handler->release();
    // The observer reads the time from the system it belongs to, so it has to be added before the
    // since-start mode is tested.
    system->addObserver(time);
    time->setSinceStartSystem(true);
    // With time 0, a threshold of -1 is needed for the default greater-than to fire.
    time->setThreshold(-1);  // a system that has not run has time 0
    time->preUpdateObserver(0.1f);
    EXPECT_EQ(handler->seen, (std::vector<PUParticle3D*>{nullptr}));
    time->setSinceStartSystem(false);
    time->preUpdateObserver(0.1f);  // the age of no particle: false
    EXPECT_EQ(handler->seen.size(), 1u);
    system->removeAllObservers();
}

// Both kinds ignore single particles in their verdict: quota compares live counts with limits, and
// clear fires when the system becomes empty after having had particles.
TEST_F(PUObserverKinds, QuotaAndClearLookAtTheWholeSystem) {
    PUParticleSystem3D* system = technique();
    system->setParticleQuota(5);
    PUOnQuotaObserver* quota = PUOnQuotaObserver::create();
    PUOnClearObserver* clear = PUOnClearObserver::create();
    auto* handler = new RecordingKindHandler();
    clear->addEventHandler(handler);
    handler->release();
    system->addObserver(quota);
    system->addObserver(clear);

    quota->postUpdateObserver(0.1f);
    EXPECT_FALSE(quota->observe(nullptr, 0.1f));  // 0 live of 5
    // Emitters have a quota of their own, so the observed type chooses which limit applies; the 5
    // set above no longer matters.
    system->setEmittedEmitterQuota(0);
    quota->setParticleTypeToObserve(PUParticle3D::EMITTER_PARTICLE);  // 0 live of 0: full
    quota->postUpdateObserver(0.1f);
    EXPECT_TRUE(quota->observe(nullptr, 0.1f));

    clear->postUpdateObserver(0.1f);  // no particle has existed yet
    EXPECT_TRUE(handler->seen.empty());
    PUParticle3D p;
    // Only tells the observer that a particle existed. It is never added to the system, which
    // therefore stays empty, so the next post-update sees the change to empty.
    clear->updateObserver(&p, 0.1f, true);
    clear->postUpdateObserver(0.1f);
    // The change to empty is reported once; a further empty frame adds no second entry.
    clear->postUpdateObserver(0.1f);
    EXPECT_EQ(handler->seen, (std::vector<PUParticle3D*>{nullptr}));
    clear->setObserveUntilEvent(true);
    // A new particle arms the observer again. Its handler has already run, so an until-event check
    // would block this second report if it applied here.
    clear->updateObserver(&p, 0.1f, true);
    clear->postUpdateObserver(0.1f);
    EXPECT_EQ(handler->seen.size(), 2u);  // until-event does not hold it back
    system->removeAllObservers();
}
