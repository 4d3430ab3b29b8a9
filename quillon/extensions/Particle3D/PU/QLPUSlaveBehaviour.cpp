/*
 * Overwrites a particle's position and direction with those of its master on each update, for as
 * long as a master is bound and not expired.
 */
#include "quillon/extensions/Particle3D/PU/QLPUSlaveBehaviour.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

PUSlaveBehaviour* PUSlaveBehaviour::create() {
    PUSlaveBehaviour* behaviour = createAutoreleased<PUSlaveBehaviour>([](PUSlaveBehaviour*) { return true; });
    if (behaviour) behaviour->setBehaviourType("Slave");
    return behaviour;
}

void PUSlaveBehaviour::updateBehaviour(PUParticle3D* particle, float /*deltaTime*/) {
    // Once the master has expired, the slave keeps the position and direction it last had, and
    // this behaviour no longer steers it.
    if (!masterParticle || masterParticle->hasEventFlags(PUParticle3D::PEF_EXPIRED)) return;
    particle->position = masterParticle->position;
    // The direction is copied, not added: the system's motion step moves the slave along it.
    particle->direction = masterParticle->direction;
}

PUSlaveBehaviour* PUSlaveBehaviour::clone() {
    PUSlaveBehaviour* copy = create();
    if (copy) copyAttributesTo(copy);
    return copy;
}

NS_QL_END
