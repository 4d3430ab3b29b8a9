/*
 * Points each particle's orientation at the particle handled just before it and, with resizing on,
 * sets its height to the gap between the two. firstParticleUpdate seeds the previous particle and
 * each updatePUAffector call moves it on, so the result depends on the order in which particles
 * are visited.
 */
#include "quillon/extensions/Particle3D/PU/QLPUAlignAffector.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

const bool PUAlignAffector::DEFAULT_RESIZE = false;

PUAlignAffector* PUAlignAffector::create() {
    auto* affector = createAutoreleased<PUAlignAffector>([](PUAlignAffector*) { return true; });
    if (affector) affector->setAffectorType("Align");
    return affector;
}

void PUAlignAffector::firstParticleUpdate(PUParticle3D* particle, float /*deltaTime*/) { _previousParticle = particle; }

void PUAlignAffector::updatePUAffector(PUParticle3D* particle, float /*deltaTime*/) {
    // An affector handler can run this before any frame has set the previous particle.
    const PUParticle3D* previous = _previousParticle ? _previousParticle : particle;
    Vec3 diff = previous->position - particle->position;
    // The length is read before normalize changes it: a particle at (0, 0, 0) after one at (0, 3,
    // 4) gets height 5.
    if (_resize) particle->setOwnDimensions(particle->width, diff.length(), particle->depth);
    diff.normalize();
    particle->orientation.x = diff.x;
    particle->orientation.y = diff.y;
    particle->orientation.z = diff.z;
    _previousParticle = particle;
}

void PUAlignAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    static_cast<PUAlignAffector*>(affector)->_resize = _resize;
}

NS_QL_END
