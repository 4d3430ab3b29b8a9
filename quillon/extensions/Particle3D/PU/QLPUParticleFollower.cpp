/*
 * Pulls a particle towards the one handled just before it in the same pass, when their distance
 * lies strictly between a scaled minimum and maximum. firstParticleUpdate has to run before the
 * pass's first particle is updated, so that this one records its position and is not pulled
 * towards the previous pass's last particle.
 */
#include "quillon/extensions/Particle3D/PU/QLPUParticleFollower.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

const float PUParticleFollower::DEFAULT_MAX_DISTANCE = 3.40282e38f;
const float PUParticleFollower::DEFAULT_MIN_DISTANCE = 10.0f;

PUParticleFollower* PUParticleFollower::create() {
    auto* affector = createAutoreleased<PUParticleFollower>([](PUParticleFollower*) { return true; });
    if (affector) affector->setAffectorType("ParticleFollower");
    return affector;
}

void PUParticleFollower::firstParticleUpdate(PUParticle3D* /*particle*/, float /*deltaTime*/) { _first = true; }

void PUParticleFollower::updatePUAffector(PUParticle3D* particle, float /*deltaTime*/) {
    if (!_first) {
        const float distance = particle->position.distance(_positionPreviousParticle);
        const float avgScale = 0.3333f * (_affectorScale.x + _affectorScale.y + _affectorScale.z);
        const float scaledMinDistance = avgScale * _minDistance;
        // With scale (1, 1, 1), minimum 10 and distance 20, the factor is 9.999 / 20, which puts
        // the particle 9.999 away.
        if (distance > scaledMinDistance && distance < avgScale * _maxDistance) {
            particle->position = _positionPreviousParticle +
                                 (scaledMinDistance / distance) * (particle->position - _positionPreviousParticle);
        }
    }
    // Stored after the move, so the next particle follows the corrected position.
    _positionPreviousParticle = particle->position;
    _first = false;
}

void PUParticleFollower::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* follower = static_cast<PUParticleFollower*>(affector);
    follower->_maxDistance = _maxDistance;
    follower->_minDistance = _minDistance;
}

NS_QL_END
