/*
 * Takes a particle through emission, per-frame processing and expiration, handing each step on to
 * its behaviours. copyBehaviours fills that list with retained clones of the templates, and the
 * destructor releases them.
 */
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

#include "quillon/extensions/Particle3D/PU/QLPUBehaviour.h"

NS_QL_BEGIN

PUParticle3D::~PUParticle3D() {
    for (PUBehaviour* behaviour : behaviours) behaviour->release();
    behaviours.clear();
}

void PUParticle3D::initForEmission() {
    // Flags from an earlier life are wiped before the emitted bit is added, and the behaviours
    // come last so that they see the reset particle.
    eventFlags = 0;
    timeFraction = 0;
    addEventFlags(PEF_EMITTED);
    frozen = false;
    for (PUBehaviour* behaviour : behaviours) behaviour->initParticleForEmission(this);
}

void PUParticle3D::initForExpiration(float timeElapsed) {
    for (PUBehaviour* behaviour : behaviours) behaviour->initParticleForExpiration(this, timeElapsed);
}

void PUParticle3D::process(float timeElapsed) {
    // A zero total life would give NaN; such a particle is at the end of its life.
    timeFraction = totalTimeToLive != 0 ? (totalTimeToLive - timeToLive) / totalTimeToLive : 1.0f;
    // Runs after timeFraction is set, so behaviours can read this frame's value, such as 0.6 with
    // 4 of 10 left.
    for (PUBehaviour* behaviour : behaviours) behaviour->updateBehaviour(this, timeElapsed);
}

float PUParticle3D::calculateVelocity() const {
    // Scales the emission velocity by the current direction length relative to the stored one:
    // velocity 10 with length 3 over 2 gives 15. A stored length of zero cannot divide, so the
    // plain length is used.
    if (emissionScaledDirectionLength != 0) return emissionVelocity * (direction.length() / emissionScaledDirectionLength);
    return emissionVelocity * direction.length();
}

void PUParticle3D::copyBehaviours(const std::vector<PUBehaviour*>& templates) {
    for (PUBehaviour* behaviour : templates) {
        PUBehaviour* copy = behaviour->clone();
        // Takes the reference that the destructor later gives back.
        copy->retain();
        behaviours.push_back(copy);
    }
}

NS_QL_END
