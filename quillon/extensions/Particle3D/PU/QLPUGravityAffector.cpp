/*
 * Adds to each particle's direction a pull towards the affector that grows with both masses and
 * weakens with distance.
 */
#include "quillon/extensions/Particle3D/PU/QLPUGravityAffector.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"

NS_QL_BEGIN

const float PUGravityAffector::DEFAULT_GRAVITY = 1.0f;

PUGravityAffector* PUGravityAffector::create() {
    auto* affector = createAutoreleased<PUGravityAffector>([](PUGravityAffector*) { return true; });
    if (affector) affector->setAffectorType("Gravity");
    return affector;
}

// Called to refresh _derivedPosition, which updatePUAffector() reads directly; the return value is
// not needed.
void PUGravityAffector::preUpdateAffector(float /*deltaTime*/) { getDerivedPosition(); }

void PUGravityAffector::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    const Vec3 distance = _derivedPosition - particle->position;
    // Holds the squared distance. The vector multiplied in below is not normalised, so the pull
    // falls with the plain distance: with all factors 1, distance 2 gives 2/4 = 0.5 and distance 4
    // gives 4/16 = 0.25.
    const float length = distance.lengthSquared();
    if (length <= 0) return;  // a particle at the centre: no pull, no division
    PUParticleSystem3D* system = getOwnerSystem();
    const float scaleVelocity = system ? system->getParticleSystemScaleVelocity() : 1.0f;
    const float force = (scaleVelocity * _gravity * particle->mass * _mass) / length;
    particle->direction += force * deltaTime * calculateAffectSpecialisationFactor(particle) * distance;
}

void PUGravityAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    static_cast<PUGravityAffector*>(affector)->_gravity = _gravity;
}

NS_QL_END
