// Behaviours: the base clone, and the slave behaviour that follows a master particle.
#include <gtest/gtest.h>

#include "quillon/extensions/Particle3D/PU/QLPUSlaveBehaviour.h"
#include "tests/quillon/extensions/Particle3D/PU/AffectorTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

using PUBehaviours = ComponentTest;

// The slave takes over position and direction from its master at each update, as long as there is
// a master and it is not expired. The master is a plain pointer set from outside, here to a
// particle on the stack. Cloning carries the type and scale but not that pointer.
TEST_F(PUBehaviours, SlaveFollowsALiveMasterAndStopsWhenItExpires) {
    PUSlaveBehaviour* slave = PUSlaveBehaviour::create();
    EXPECT_EQ(slave->getBehaviourType(), "Slave");
    PUParticle3D self = particleAt(Vec3(0, 0, 0), Vec3(0, 0, 1));
    slave->updateBehaviour(&self, 0.1f);  // no master: nothing moves
    EXPECT_EQ(self.position, Vec3(0, 0, 0));

    PUParticle3D master = particleAt(Vec3(5, 5, 5), Vec3(1, 0, 0));
    slave->masterParticle = &master;
    slave->updateBehaviour(&self, 0.1f);
    EXPECT_EQ(self.position, Vec3(5, 5, 5));
    EXPECT_EQ(self.direction, Vec3(1, 0, 0));  // copied, not added to the position

    master.addEventFlags(PUParticle3D::PEF_EXPIRED);
    // The expired master is moved as well, so a slave still copying from it would be caught.
    master.position = Vec3(9, 9, 9);
    master.direction = Vec3(0, 9, 0);
    slave->updateBehaviour(&self, 0.1f);
    EXPECT_EQ(self.position, Vec3(5, 5, 5));
    EXPECT_EQ(self.direction, Vec3(1, 0, 0));

    // This clears the expired flag but keeps the position, which is why the slave arrives at (9,
    // 9, 9).
    master.initForEmission();  // the record is used again: the slave follows the new particle
    slave->updateBehaviour(&self, 0.1f);
    EXPECT_EQ(self.position, Vec3(9, 9, 9));
}

TEST_F(PUBehaviours, ClonesKeepTypeAndScaleButNotTheMaster) {
    PUSlaveBehaviour* slave = PUSlaveBehaviour::create();
    PUParticle3D master;
    slave->masterParticle = &master;
    slave->notifyRescaled(Vec3(2, 3, 4));
    PUBehaviour* copy = slave->clone();
    // clone returns the base type; the cast shows that the copy is a slave and not a bare base
    // object.
    auto* slaveCopy = dynamic_cast<PUSlaveBehaviour*>(copy);
    ASSERT_NE(slaveCopy, nullptr);
    EXPECT_EQ(slaveCopy->masterParticle, nullptr);
    EXPECT_EQ(slaveCopy->getBehaviourType(), "Slave");
    EXPECT_EQ(slaveCopy->getBehaviourScale(), Vec3(2, 3, 4));

    PUBehaviour* base = PUBehaviour::create();
    base->setBehaviourType("Custom");
    PUBehaviour* baseCopy = base->clone();
    EXPECT_EQ(baseCopy->getBehaviourType(), "Custom");
    EXPECT_EQ(baseCopy->getBehaviourScale(), Vec3(1, 1, 1));
}
