/*
 * Gives particle behaviours a base whose update, emission and expiration hooks do nothing, so a
 * subclass overrides just those it needs. clone makes a new object through create and fills it
 * with copyAttributesTo.
 */
#include "quillon/extensions/Particle3D/PU/QLPUBehaviour.h"

#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

PUBehaviour* PUBehaviour::create() {
    return createAutoreleased<PUBehaviour>([](PUBehaviour*) { return true; });
}

void PUBehaviour::updateBehaviour(PUParticle3D* /*particle*/, float /*deltaTime*/) {}

void PUBehaviour::initParticleForEmission(PUParticle3D* /*particle*/) {}

void PUBehaviour::initParticleForExpiration(PUParticle3D* /*particle*/, float /*timeElapsed*/) {}

PUBehaviour* PUBehaviour::clone() {
    PUBehaviour* copy = create();
    if (copy) copyAttributesTo(copy);
    return copy;
}

void PUBehaviour::copyAttributesTo(PUBehaviour* behaviour) {
    // The pointer itself is copied, so the copy refers to the same particle system.
    behaviour->_particleSystem = _particleSystem;
    behaviour->_behaviourType = _behaviourType;
    behaviour->_behaviourScale = _behaviourScale;
}

NS_QL_END
