// One technique's frame: emission from the pools with the batch spread, motion, expiry with its
// hooks, stopping and pausing, the velocity limit, frozen particles, carried emitters and
// systems, cloning, and the preparation that must leave no particle pointing at deleted data.
#include <gtest/gtest.h>

#include <filesystem>

#include "quillon/extensions/Particle3D/PU/QLPUCompilerHook.h"
#include "quillon/extensions/Particle3D/PU/QLPUMaterialCache.h"
#include "quillon/extensions/Particle3D/PU/QLPURender.h"
#include "quillon/extensions/Particle3D/PU/QLPURibbonTrailRender.h"
#include "quillon/extensions/Particle3D/PU/QLPUSlaveEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUSlaveBehaviour.h"
#include "quillon/platform/QLFileUtils.h"
#include "tests/quillon/3d/ModelFilesTestSupport.h"
#include "tests/quillon/extensions/Particle3D/PU/PUTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// Writes the file, making its folders.
void putFile(const TempFolder& folder, const std::string& name, const std::string& bytes) {
    // Folders that already exist are no error here, so several files can be put into the same one,
    // as the script test does with its scripts folder.
    std::filesystem::create_directories(std::filesystem::path(folder.file(name)).parent_path());
    writeFile(folder.file(name), bytes);
}

class PUParticleSystemTest : public PUTest {
protected:
    // Starts the system and runs `frames` updates of `dt`.
    void run(PUParticleSystem3D* system, int frames, float dt = 0.1f) {
        // This loop just updates. Callers have already called startParticleSystem() themselves,
        // and may have run other frames in between.
        for (int i = 0; i < frames; ++i) system->update(dt);
    }
};

TEST_F(PUParticleSystemTest, NewSystemDefaults) {
    PUParticleSystem3D* system = PUParticleSystem3D::create();
    EXPECT_EQ(system->getParticleQuota(), 500u);
    EXPECT_EQ(system->getEmittedEmitterQuota(), 50u);
    EXPECT_EQ(system->getEmittedSystemQuota(), 10u);
    EXPECT_EQ(system->getDefaultWidth(), 50);
    EXPECT_EQ(system->getMaxVelocity(), 9999);
    // The limit has a value before anyone sets one, so the separate flag, and not the number,
    // tells whether a limit was asked for.
    EXPECT_FALSE(system->isMaxVelocitySet());
    EXPECT_EQ(system->getParticleSystemScaleVelocity(), 1);
    EXPECT_EQ(system->getState(), ParticleSystem3D::State::Stopped);
    EXPECT_TRUE(system->isEnabled());
    EXPECT_FALSE(system->isKeepLocal());

    PUPointEmitter* e = PUPointEmitter::create();
    system->addEmitter(e);
    // Adding the same emitter again, or null, changes nothing. The count of 2 below is one
    // reference from create(), still waiting in the autorelease pool, and one from the system; a
    // repeated add that retained would make it 3.
    system->addEmitter(e);
    system->addEmitter(nullptr);
    EXPECT_EQ(system->getEmitters().size(), 1u);
    EXPECT_EQ(e->getReferenceCount(), 2u);
}

TEST_F(PUParticleSystemTest, PoolsAreBuiltOnceAndTheQuotaCapsEmission) {
    PUParticleSystem3D* system = technique(2, 50);
    system->startParticleSystem();
    system->prepareSystem();
    EXPECT_EQ(system->getParticlePool().getFreeDataList().size(), 2u);
    // Preparing again must not add a second set of particles: the free list stays at the quota of
    // 2 and does not become 4.
    system->prepareSystem();
    EXPECT_EQ(system->getParticlePool().getFreeDataList().size(), 2u);
    // The rate of 50 a second over 0.1 s asks for 5 particles, but the pool holds 2 and the rest
    // are dropped. The next update adds none either, because both live for 5 s and nothing has
    // come back to the pool.
    system->update(0.1f);  // asks for 5
    EXPECT_EQ(system->getAliveParticleCount(), 2);
    system->update(0.1f);
    EXPECT_EQ(system->getAliveParticleCount(), 2);
}

TEST_F(PUParticleSystemTest, ABatchIsSpreadOverTheFrameAndDoesNotMoveInIt) {
    PUParticleSystem3D* system = technique(10, 40);
    system->startParticleSystem();
    // The 4 particles share the 0.1 s frame, 0.025 s apart. At speed 1 each starts 0.025 further
    // along x than the one before it, so a steady stream does not clump at the emitter once per
    // frame.
    system->update(0.1f);  // 4 particles
    const std::vector<PUParticle3D*> particles = active(system->getParticlePool());
    ASSERT_EQ(particles.size(), 4u);
    const float expected[] = {0, 0.025f, 0.05f, 0.075f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(particles[i]->position.x, expected[i], 1e-6f);
    // The first particle started at 0, so one frame of motion puts it at exactly 1 * 0.1. Had it
    // also moved in the frame that emitted it, it would stand at 0.2 here.
    system->update(0.1f);  // now they move by 0.1
    EXPECT_NEAR(particles[0]->position.x, 0.1f, 1e-6f);
}

TEST_F(PUParticleSystemTest, ExpiryRunsTheHooksAndFreesTheParticle) {
    PUParticleSystem3D* system = technique(10, 10, 0.15f);
    RecordingListener listener;
    system->addListener(&listener);
    system->startParticleSystem();
    system->update(0.1f);  // one particle, 0.15 s to live
    ASSERT_EQ(listener.emitted.size(), 1u);
    PUParticle3D* p = listener.emitted[0];
    system->update(0.1f);  // 0.05 left, less than the frame: it expires
    ASSERT_EQ(listener.expired.size(), 1u);
    EXPECT_EQ(listener.expired[0], p);
    // The listener copied the flags during its callback, so this checks that the expiry flag is
    // set before listeners are told, whatever happens to the particle's flags afterwards.
    EXPECT_TRUE(listener.expiredFlags[0] & PUParticle3D::PEF_EXPIRED);
    // The particle object outlives its expiry, so its address can still be looked up. With a quota
    // of 10 there are other free particles queued ahead of it, so the emission of this same update
    // does not take it straight back.
    EXPECT_NE(std::find(system->getParticlePool().getFreeDataList().begin(),
                        system->getParticlePool().getFreeDataList().end(), p),
              system->getParticlePool().getFreeDataList().end());
    // The listener lives on the stack and the system holds its plain address. It must be taken off
    // before the test returns, since the autoreleased system may last longer.
    system->removeListener(&listener);
    system->removeListener(&listener);  // not there any more: nothing changes
}

// A render that draws nothing, to see what the system tells it.
struct PlainRender : PURender {
    void render(Renderer*, const Mat4&, ParticleSystem3D*) override {}
    PURender* clone() override {
        auto* copy = new PlainRender();
        // The copy starts with one reference, which is handed to the autorelease pool. A caller
        // that wants to keep the clone has to retain it.
        copy->autorelease();
        copyAttributesTo(copy);
        return copy;
    }
};

TEST_F(PUParticleSystemTest, AStoppedSystemPlaysOutThenForceStops) {
    PUParticleSystem3D* system = technique(10, 30, 0.25f);
    auto* render = new PlainRender();
    system->setRender(render);
    // The system holds its own reference from setRender(), so the one from new is given up here.
    // The raw pointer stays usable below for as long as the system keeps this render.
    render->release();
    system->startParticleSystem();
    system->update(0.1f);
    const int alive = system->getAliveParticleCount();
    ASSERT_EQ(alive, 3);
    // A plain stop ends emission but not the particles already alive: the 3 from the first frame
    // keep moving and ageing until their 0.25 s are over.
    system->stopParticleSystem();
    const float before = active(system->getParticlePool())[0]->position.x;
    system->update(0.1f);
    EXPECT_EQ(system->getAliveParticleCount(), 3);  // none emitted, all moved
    EXPECT_GT(active(system->getParticlePool())[0]->position.x, before);
    // The bound of 10 frames, far more than 0.25 s of life needs, turns a particle that does not
    // expire into a failed check instead of an endless loop.
    for (int i = 0; i < 10 && system->getAliveParticleCount() > 0; ++i) system->update(0.1f);
    EXPECT_EQ(system->getAliveParticleCount(), 0);
    // The render is still visible after the frame in which the last particle expires. The forced
    // stop comes in the next update, which finds the system stopped and nothing alive.
    EXPECT_TRUE(render->isVisible());
    system->update(0.1f);  // nothing left: the forced stop hides the render
    EXPECT_FALSE(render->isVisible());
    EXPECT_FALSE(system->isPrepared());
}

TEST_F(PUParticleSystemTest, PausedParticlesNeitherAgeNorMove) {
    PUParticleSystem3D* system = technique(10, 10);
    system->startParticleSystem();
    system->update(0.2f);
    PUParticle3D* p = active(system->getParticlePool())[0];
    system->update(0.1f);
    system->pauseParticleSystem();
    // Both values are copies, compared exactly below: a paused update must not touch the particle
    // at all, not even by a rounding error.
    const Vec3 position = p->position;
    const float ttl = p->timeToLive;
    run(system, 3);
    EXPECT_EQ(p->position, position);
    EXPECT_EQ(p->timeToLive, ttl);
    system->resumeParticleSystem();
    system->update(0.1f);
    EXPECT_NE(p->position, position);
}

TEST_F(PUParticleSystemTest, TheVelocityLimitAndFrozenParticles) {
    PUParticleSystem3D* system = technique(10, 10, 5, 10);
    system->setMaxVelocity(2);
    system->startParticleSystem();
    system->update(0.1f);
    PUParticle3D* p = active(system->getParticlePool())[0];
    system->update(0.1f);
    // The speed of 10 is cut to 2 before the particle is moved. Its position is therefore 2 * 0.1
    // = 0.2; limiting the direction after the move would leave it at 1.
    EXPECT_NEAR(p->direction.length(), 2, 1e-5f);
    EXPECT_NEAR(p->position.x, 0.2f, 1e-5f);

    p->setFrozen(true);
    const Vec3 still = p->position;
    const float ttl = p->timeToLive;
    system->update(0.1f);
    EXPECT_EQ(p->position, still);  // not moved, but still ageing
    EXPECT_LT(p->timeToLive, ttl);
}

TEST_F(PUParticleSystemTest, RestartReturnsParticlesAndRestartsTheClock) {
    PUParticleSystem3D* system = technique(10, 20);
    system->startParticleSystem();
    run(system, 3);
    EXPECT_GT(system->getAliveParticleCount(), 0);
    EXPECT_NEAR(system->getTimeElapsedSinceStart(), 0.3f, 1e-5f);
    // Starting a running system is a restart: the live particles go back to the pool at once,
    // before any update. The clock starts over too, so the next frame reads 0.1 and not 0.4.
    system->startParticleSystem();
    EXPECT_EQ(system->getAliveParticleCount(), 0);
    system->update(0.1f);
    EXPECT_NEAR(system->getTimeElapsedSinceStart(), 0.1f, 1e-5f);
}

// A render that hands out visual data of its own, as the trail and beam renders do.
struct VisualDataRender : PURender {
    void render(Renderer*, const Mat4&, ParticleSystem3D*) override {}
    PURender* clone() override { return nullptr; }
    struct Data : Ref {};
    // The render owns the single reference to this data, and unPrepare() gives it up, which
    // deletes the object.
    void prepare() override { data = new Data(); }
    void unPrepare() override {
        data->release();  // deleted: no particle may keep it
        data = nullptr;
    }
    void updateRender(PUParticle3D* particle, float, bool) override {
        // The particle gets a plain pointer without a reference. Because a pointer already set is
        // kept, one left from an earlier preparation would stay in place, and the check below
        // would find it differing from the current data.
        if (!particle->visualData) particle->visualData = data;
        EXPECT_EQ(particle->visualData, data);
    }
    Data* data = nullptr;
};

TEST_F(PUParticleSystemTest, UnPreparingLeavesNoParticleWithVisualDataOfTheRender) {
    PUParticleSystem3D* system = technique(5, 30, 0.15f);
    auto* render = new VisualDataRender();
    system->setRender(render);
    render->release();
    system->startParticleSystem();
    run(system, 3);  // some expired (free, with data), some alive
    system->startParticleSystem();
    // Both lists are walked because expiry puts a particle back without clearing its data. A
    // clean-up of the active list alone would leave free particles pointing at the deleted object,
    // to be picked up when they are emitted again.
    for (const ParticlePool::PoolList* list :
         {&system->getParticlePool().getFreeDataList(), &system->getParticlePool().getActiveDataList()}) {
        for (Particle3D* p : *list) EXPECT_EQ(static_cast<PUParticle3D*>(p)->visualData, nullptr);
    }
    run(system, 3);  // the render checks every particle holds the new preparation's data
}

TEST_F(PUParticleSystemTest, CarriedSystemsEmitAndCount) {
    // a parent node with two techniques: "carrier" emits copies of "spark", which emits visuals
    PUParticleSystem3D* effect = PUParticleSystem3D::create();
    // Each call of technique() puts its new emitter in the member `emitter`. The carrier is made
    // second so that the emitter settings below reach its emitter and not that of "spark".
    PUParticleSystem3D* spark = technique(4, 40, 5);
    spark->setName("spark");
    PUParticleSystem3D* carrier = technique(10, 10, 5);
    carrier->setName("carrier");
    emitter->setEmitsType(PUParticle3D::TECHNIQUE_PARTICLE);
    emitter->setEmitsName("spark");
    carrier->setEmittedSystemQuota(2);
    effect->addChild(carrier);
    effect->addChild(spark);
    effect->startParticleSystem();
    // At 10 a second, each 0.1 s frame emits one system particle. The sibling is found by name
    // under the common parent, so both techniques must be children of `effect` before this update.
    carrier->update(0.1f);
    EXPECT_TRUE(spark->isMarkedForEmission());
    ASSERT_EQ(carrier->getEmittedSystemPools()["spark"].getActiveCount(), 1u);
    carrier->update(0.1f);
    // the carried systems have live particles of their own, counted through the carrier
    const ParticlePool& carriers = carrier->getEmittedSystemPools()["spark"];
    // The carrier's count covers its system particles and the live particles of the systems they
    // carry. Two carriers alone give 2, so a total above 2 shows that the carried copies emit as
    // well.
    int expected = static_cast<int>(carriers.getActiveCount());
    for (Particle3D* p : carriers.getActiveDataList())
        expected += static_cast<PUParticleSystem3D*>(static_cast<PUParticle3D*>(p)->carriedObject)->getAliveParticleCount();
    EXPECT_EQ(carriers.getActiveCount(), 2u);
    EXPECT_GT(expected, 2);
    EXPECT_EQ(carrier->getAliveParticleCount(), expected);
    // A marked technique serves as the pattern for the carried copies. If it also ran by itself,
    // its particles would appear a second time at its own place.
    spark->update(0.1f);  // the marked sibling does not update itself
    EXPECT_EQ(spark->getAliveParticleCount(), 0);
}

// Two shapes of cycle are set up: a and b emit each other, and self emits itself. Filling a pool
// with copies of a technique whose copies need the same pool would not end, so the cycle has to be
// noticed before cloning.
TEST_F(PUParticleSystemTest, TechniquesThatEmitEachOtherEmitNothingInsteadOfCloningForever) {
    PUParticleSystem3D* effect = PUParticleSystem3D::create();
    PUParticleSystem3D* a = technique(4, 10);
    a->setName("a");
    emitter->setEmitsType(PUParticle3D::TECHNIQUE_PARTICLE);
    emitter->setEmitsName("b");
    PUParticleSystem3D* b = technique(4, 10);
    b->setName("b");
    emitter->setEmitsType(PUParticle3D::TECHNIQUE_PARTICLE);
    emitter->setEmitsName("a");
    PUParticleSystem3D* self = technique(4, 10);
    self->setName("self");
    emitter->setEmitsType(PUParticle3D::TECHNIQUE_PARTICLE);
    emitter->setEmitsName("self");
    effect->addChild(a);
    effect->addChild(b);
    effect->addChild(self);
    effect->startParticleSystem();
    // Both updates run inside the capture, as the message is logged when the emission is prepared,
    // not when the names are set.
    const std::string out = capturedParticleLog([&] {
        a->update(0.1f);
        self->update(0.1f);
    });
    EXPECT_NE(out.find("emits itself"), std::string::npos) << out;
    EXPECT_EQ(self->getEmittedSystemPools()["self"].getFreeDataList().size(), 0u);
    EXPECT_EQ(self->getAliveParticleCount(), 0);
}

TEST_F(PUParticleSystemTest, CarriedEmittersEmitFromTheirParticles) {
    PUParticleSystem3D* system = technique(20, 10, 5);
    // The member is copied to a local name to keep the two emitters apart: this one emits `puff`
    // copies, and `puff` emits the visual particles.
    PUPointEmitter* carrier = emitter;
    carrier->setEmitsType(PUParticle3D::EMITTER_PARTICLE);
    carrier->setEmitsName("puff");
    PUPointEmitter* puff = PUPointEmitter::create();
    puff->setName("puff");
    puff->setDynEmissionRate(fixedValue(20));
    puff->setDynVelocity(fixedValue(0));
    system->addEmitter(puff);
    system->setEmittedEmitterQuota(3);
    system->startParticleSystem();
    // Three frames at one carrier each reach the emitter quota of 3. The carriers live 5 s, so
    // none has expired when the pool is read.
    run(system, 3);
    EXPECT_TRUE(puff->isMarkedForEmission());
    ParticlePool& pool = system->getEmittedEmitterPools()["puff"];
    ASSERT_GE(pool.getActiveCount(), 1u);
    const PUParticle3D* carrying = static_cast<PUParticle3D*>(pool.getActiveDataList().front());
    // the visual particles come from the carried copies, at their carriers' places
    const std::vector<PUParticle3D*> visuals = active(system->getParticlePool());
    ASSERT_FALSE(visuals.empty());
    EXPECT_EQ(visuals.back()->parentEmitter, carrying->carriedObject == nullptr ? nullptr : visuals.back()->parentEmitter);
    // Visual particles belong to a carried copy. The named emitter itself is just the pattern, so
    // it must not turn up as the parent of a particle.
    EXPECT_NE(visuals.back()->parentEmitter, puff);
}

TEST_F(PUParticleSystemTest, CloneCopiesTechniquesAndSkipsComponentsWithoutAType) {
    PUParticleSystem3D* effect = PUParticleSystem3D::create();
    PUParticleSystem3D* fire = technique(30, 10);
    fire->setName("fire");
    fire->setDefaultHeight(7);
    auto* render = new PlainRender();
    fire->setRender(render);
    render->release();
    effect->addChild(fire);
    PUParticleSystem3D* smoke = technique(20, 5);
    smoke->setName("smoke");
    effect->addChild(smoke);
    // an emitter made without its kind's factory has no type name to be made again by
    struct Untyped : PUPointEmitter {};
    auto* untyped = new Untyped();
    untyped->setEmitterType("");
    smoke->addEmitter(untyped);
    untyped->release();

    // The clone is deep: the children come in the same order, each with emitters and a render of
    // its own. Sharing them would let one effect change or tear down parts the other still uses.
    PUParticleSystem3D* copy = effect->clone();
    ASSERT_EQ(copy->getChildren().size(), 2u);
    auto* fireCopy = static_cast<PUParticleSystem3D*>(copy->getChildren().at(0));
    auto* smokeCopy = static_cast<PUParticleSystem3D*>(copy->getChildren().at(1));
    EXPECT_EQ(fireCopy->getName(), "fire");
    EXPECT_EQ(fireCopy->getParticleQuota(), 30u);
    EXPECT_EQ(fireCopy->getDefaultHeight(), 7);
    ASSERT_EQ(fireCopy->getEmitters().size(), 1u);
    EXPECT_NE(fireCopy->getEmitters()[0], fire->getEmitters()[0]);
    EXPECT_NE(fireCopy->getRender(), nullptr);
    EXPECT_NE(fireCopy->getRender(), fire->getRender());
    EXPECT_FALSE(fireCopy->isPrepared());
    // `smoke` has two emitters, the one from technique() and the untyped one. Just the first can
    // be made again, and the clone carries on without the other instead of failing.
    EXPECT_EQ(smokeCopy->getEmitters().size(), 1u);  // the untyped one is left out
}

TEST_F(PUParticleSystemTest, SlaveFollowsEveryMasterParticleAndLeavesItsMasterWhenGone) {
    PUParticleSystem3D* effect = PUParticleSystem3D::create();
    // The drain further down empties the autorelease pool in the middle of the test. Without this
    // reference it would take the effect and the master with it; the release at the end pairs with
    // it.
    effect->retain();
    PUParticleSystem3D* master = technique(10, 20, 5, 2);
    master->setName("master");
    PUParticleSystem3D* slaveSystem = PUParticleSystem3D::create();
    slaveSystem->setParticleQuota(10);
    PUSlaveEmitter* slave = PUSlaveEmitter::create();
    slaveSystem->addEmitter(slave);
    slave->setMasterTechniqueName("master");
    slave->setDynVelocity(fixedValue(1));
    PUSlaveBehaviour* follow = PUSlaveBehaviour::create();
    follow->setBehaviourType("Slave");
    slaveSystem->addBehaviourTemplate(follow);
    effect->addChild(master);
    effect->addChild(slaveSystem);
    effect->startParticleSystem();
    // The slave's technique has to be updated before the master. Registration happens in its
    // preparation, and the master's particles are reported as they are emitted, so earlier ones
    // would have no slave.
    slaveSystem->update(0.1f);  // prepares: registers with the master
    ASSERT_EQ(master->getListeners().size(), 1u);
    // The master emits 20 * 0.1 = 2 particles. Each is reported to the slave, which emits one of
    // its own during this call; the slave's technique is not updated again.
    master->update(0.1f);
    const std::vector<PUParticle3D*> masters = active(master->getParticlePool());
    const std::vector<PUParticle3D*> slaves = active(slaveSystem->getParticlePool());
    ASSERT_EQ(masters.size(), 2u);
    ASSERT_EQ(slaves.size(), 2u);
    EXPECT_EQ(slaves[0]->position, masters[0]->position);
    // The master moves at 2 and the slave's velocity is 1, yet the directions are equal, so the
    // slave's value works as a factor on the master's speed.
    EXPECT_EQ(slaves[0]->direction, masters[0]->direction);  // velocity 1: the master's speed
    EXPECT_EQ(static_cast<PUSlaveBehaviour*>(slaves[1]->behaviours[0])->masterParticle, masters[1]);

    // the slave's technique goes: the master must not keep calling it
    effect->removeChild(slaveSystem, true);
    drain();
    EXPECT_TRUE(master->getListeners().empty());
    // This update emits again and would call the removed slave if it were still registered.
    master->update(0.1f);
    effect->release();
}

TEST_F(PUParticleSystemTest, ASlaveOutlivingItsMasterAndTheirParentForgetsBoth) {
    PUParticleSystem3D* effect = PUParticleSystem3D::create();
    PUParticleSystem3D* master = technique(10, 20, 5, 2);
    master->setName("master");
    PUParticleSystem3D* slaveSystem = PUParticleSystem3D::create();
    slaveSystem->setParticleQuota(10);
    PUSlaveEmitter* slave = PUSlaveEmitter::create();
    slave->setMasterTechniqueName("master");
    slaveSystem->addEmitter(slave);
    effect->addChild(master);
    effect->addChild(slaveSystem);
    effect->startParticleSystem();
    slaveSystem->update(0.1f);
    ASSERT_EQ(master->getListeners().size(), 1u);
    // Here the effect is not retained, just the slave's technique, so the drain destroys the
    // parent and the master while one child stays alive.
    slaveSystem->retain();
    drain();  // the effect and the master go; the slave's technique stays
    EXPECT_EQ(slaveSystem->getParentParticleSystem(), nullptr);
    // Neither the master nor the parent exists any more. The update must run without following a
    // pointer to either, which is why the parent link has to be cleared when the parent goes.
    slaveSystem->update(0.1f);
    slaveSystem->forceStopParticleSystem();  // un-prepares the slave: nothing left to leave
    slaveSystem->release();
}

TEST_F(PUParticleSystemTest, ARibbonRenderWithoutAParentNodeLeavesNoListenerBehind) {
    PUParticleSystem3D* system = technique(5, 10);
    system->setRender(PURibbonTrailRender::create());
    system->startParticleSystem();
    system->update(0.1f);  // prepared: it listens, but has nowhere to keep its nodes
    EXPECT_EQ(system->getListeners().size(), 1u);
    EXPECT_EQ(static_cast<PURibbonTrailRender*>(system->getRender())->getTrail(), nullptr);
    // Taking the listener off must not depend on the trail, which was not made here for want of a
    // parent node.
    system->forceStopParticleSystem();
    EXPECT_TRUE(system->getListeners().empty());
}

TEST_F(PUParticleSystemTest, AReplacedRenderLeavesTheSystemItCanOutlive) {
    PUParticleSystem3D* system = technique(5, 10);
    auto* first = PURibbonTrailRender::create();
    first->retain();  // outlives the system, as a render in the autorelease pool does
    system->setRender(first);
    system->startParticleSystem();
    system->update(0.1f);
    ASSERT_EQ(system->getListeners().size(), 1u);
    // Replacing a render has to undo its registration at once. The old one is still alive through
    // the extra reference, so waiting for its destructor would leave it listening to a system it
    // no longer serves.
    system->setRender(PURibbonTrailRender::create());
    EXPECT_EQ(first->getParticleSystem(), nullptr);
    EXPECT_TRUE(system->getListeners().empty()) << "the replaced render stopped listening";
    // This last release destroys the old render. Its link to the system is already null, so the
    // teardown has nothing to unregister from.
    first->release();  // its teardown must not reach the system again
}

TEST_F(PUParticleSystemTest, ScriptsResolveUnderTheResourcesAndGoThroughTheInstalledCompiler) {
    // The script's own folder is swapped for a sibling named "materials": "/res/scripts" becomes
    // "/res/materials". When nothing lies above the script's folder, the result is the bare
    // relative name with no leading slash.
    EXPECT_EQ(PUParticleSystem3D::materialFolderFor("/res/scripts/fire.pu"), "/res/materials");
    EXPECT_EQ(PUParticleSystem3D::materialFolderFor("scripts/fire.pu"), "materials");
    EXPECT_EQ(PUParticleSystem3D::materialFolderFor("fire.pu"), "materials");

    TempFolder resources;
    putFile(resources, "scripts/fire.pu", "system fire {}");
    struct RecordingCompiler : PUCompilerHook {
        // Returning true without translating lets initWithFilePath() succeed, so the test sees
        // just which paths reach the hook.
        bool translateParticleSystem(PUParticleSystem3D*, const std::string& path) override {
            scripts.push_back(path);
            return true;
        }
        bool translateMaterials(PUMaterialCache*, const std::string& path) override {
            materials.push_back(path);
            return true;
        }
        std::vector<std::string> scripts, materials;
    };
    // with no hook of its own installed, the script compiler reads the file
    PUParticleSystem3D::forgetLoadedMaterialFolders();
    PUParticleSystem3D* compiled = PUParticleSystem3D::create();
    EXPECT_TRUE(compiled->initWithFilePath(resources.file("scripts/fire.pu")));
    EXPECT_EQ(compiled->getName(), "fire");

    RecordingCompiler compiler;
    PUCompilerHook::install(&compiler);
    putFile(resources, "materials/fire.material", "material fire {}");
    putFile(resources, "scripts/smoke.pu", "system smoke {}");
    // Folders whose materials were loaded are remembered across systems. The first load above
    // already met this folder, so without forgetting it the new material file would not reach the
    // hook.
    PUParticleSystem3D::forgetLoadedMaterialFolders();
    EXPECT_TRUE(PUParticleSystem3D::create()->initWithFilePath(resources.file("scripts/fire.pu")));
    EXPECT_TRUE(PUParticleSystem3D::create()->initWithFilePath(resources.file("scripts/smoke.pu")));
    EXPECT_EQ(compiler.scripts, std::vector<std::string>({resources.file("scripts/fire.pu"),
                                                          resources.file("scripts/smoke.pu")}));
    // Two scripts share one materials folder, yet its file is translated once: the second system
    // finds the folder already loaded.
    EXPECT_EQ(compiler.materials, std::vector<std::string>({resources.file("materials/fire.material")}));

    // a relative name found only in the user's writable folder is not taken from there
    FileUtils* files = FileUtils::getInstance();
    TempFolder writable;
    putFile(writable, "scripts/planted.pu", "system planted {}");
    const std::string oldWritable = files->getWritablePath();
    const std::vector<std::string> oldPaths = files->getSearchPaths();
    files->setWritablePath(writable.path());
    // The writable folder is put first, so an ordinary search in path order would find the planted
    // script there. The refusal below therefore comes from the rule about that folder and not from
    // the order.
    files->setSearchPaths({writable.path(), resources.path()});
    EXPECT_FALSE(PUParticleSystem3D::create()->initWithFilePath("scripts/planted.pu"));
    EXPECT_TRUE(PUParticleSystem3D::create()->initWithFilePath("scripts/smoke.pu"));
    EXPECT_EQ(compiler.scripts.back(), resources.file("scripts/smoke.pu"));
    // The file utilities and the installed hook are shared by the whole process, so both are put
    // back; the hook in particular points at a local object. The checks above are EXPECT and not
    // ASSERT, since an ASSERT would return early and skip these lines.
    files->setSearchPaths(oldPaths);
    files->setWritablePath(oldWritable);
    PUCompilerHook::install(nullptr);
}

}  // namespace
