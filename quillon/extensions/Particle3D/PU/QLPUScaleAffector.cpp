/*
 * Grows or shrinks a particle's own dimensions on every update, treating each dynamic attribute as
 * a rate of size change per second. The setters hand over an attribute and raise its flag, and the
 * flags, not the pointers, decide what an update applies. Once the combined rate is flagged it
 * drives width, height and depth together and the per-axis rates are ignored. Copying clones the
 * attributes, so two affectors never share one.
 */
#include "quillon/extensions/Particle3D/PU/QLPUScaleAffector.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"

NS_QL_BEGIN

const float PUScaleAffector::DEFAULT_X_SCALE = 1.0f;
const float PUScaleAffector::DEFAULT_Y_SCALE = 1.0f;
const float PUScaleAffector::DEFAULT_Z_SCALE = 1.0f;
const float PUScaleAffector::DEFAULT_XYZ_SCALE = 1.0f;

namespace {
PUDynamicAttribute* scaleAffectorFixed(float value) {
    auto* fixed = new PUDynamicAttributeFixed();
    fixed->setValue(value);
    return fixed;
}
// Takes over the caller's reference without retaining it, and drops the one held before. Passing
// the attribute already held must change nothing: releasing it first could destroy the object
// about to be kept.
void scaleAffectorReplace(PUDynamicAttribute*& held, PUDynamicAttribute* next) {
    if (held == next) return;
    if (held) held->release();
    held = next;
}
}  // namespace

PUScaleAffector* PUScaleAffector::create() {
    auto* affector = createAutoreleased<PUScaleAffector>([](PUScaleAffector*) { return true; });
    if (affector) affector->setAffectorType("Scale");
    return affector;
}

PUScaleAffector::PUScaleAffector()
    : _dynScaleX(scaleAffectorFixed(DEFAULT_X_SCALE)),
      _dynScaleY(scaleAffectorFixed(DEFAULT_Y_SCALE)),
      _dynScaleZ(scaleAffectorFixed(DEFAULT_Z_SCALE)),
      _dynScaleXYZ(scaleAffectorFixed(DEFAULT_XYZ_SCALE)) {}

PUScaleAffector::~PUScaleAffector() {
    for (PUDynamicAttribute* attribute : {_dynScaleX, _dynScaleY, _dynScaleZ, _dynScaleXYZ}) {
        if (attribute) attribute->release();
    }
}

void PUScaleAffector::setDynScaleX(PUDynamicAttribute* dynScaleX) {
    scaleAffectorReplace(_dynScaleX, dynScaleX);
    _dynScaleXSet = true;
}

void PUScaleAffector::setDynScaleY(PUDynamicAttribute* dynScaleY) {
    scaleAffectorReplace(_dynScaleY, dynScaleY);
    _dynScaleYSet = true;
}

void PUScaleAffector::setDynScaleZ(PUDynamicAttribute* dynScaleZ) {
    scaleAffectorReplace(_dynScaleZ, dynScaleZ);
    _dynScaleZSet = true;
}

void PUScaleAffector::setDynScaleXYZ(PUDynamicAttribute* dynScaleXYZ) {
    scaleAffectorReplace(_dynScaleXYZ, dynScaleXYZ);
    _dynScaleXYZSet = true;
}

// The attribute is evaluated at the particle's time fraction, or at 0 without a particle. With
// _sinceStartSystem the owner system's elapsed time replaces that, provided there is an owner.
float PUScaleAffector::calculateScale(PUDynamicAttribute* dynScale, PUParticle3D* particle) {
    float x = particle ? particle->timeFraction : 0.0f;
    if (_sinceStartSystem) {
        if (PUParticleSystem3D* system = getOwnerSystem()) x = system->getTimeElapsedSinceStart();
    }
    return _dynamicAttributeHelper.calculate(dynScale, x, 0.0f);
}

void PUScaleAffector::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    if (_dynScaleXYZSet) {
        const float ds = calculateScale(_dynScaleXYZ, particle) * deltaTime * calculateAffectSpecialisationFactor(particle);
        float width = particle->width + ds * _affectorScale.x;
        float height = particle->height + ds * _affectorScale.y;
        float depth = particle->depth + ds * _affectorScale.z;
        // Written as a negated test so that NaN also becomes 0. With a factor and affector scale
        // of 1, width 10 at rate -50 over 0.25 s gives 10 - 12.5 = -2.5, stored as 0.
        if (!(width > 0)) width = 0;
        if (!(height > 0)) height = 0;
        if (!(depth > 0)) depth = 0;
        particle->setOwnDimensions(width, height, depth);
        return;
    }
    float width = 0, height = 0, depth = 0;
    if (_dynScaleXSet) {
        width = particle->width + calculateScale(_dynScaleX, particle) * deltaTime * _affectorScale.x;
        if (!(width > 0)) width = 0;
    }
    if (_dynScaleYSet) {
        height = particle->height + calculateScale(_dynScaleY, particle) * deltaTime * _affectorScale.y;
        if (!(height > 0)) height = 0;
    }
    if (_dynScaleZSet) {
        depth = particle->depth + calculateScale(_dynScaleZ, particle) * deltaTime * _affectorScale.z;
        if (!(depth > 0)) depth = 0;
    }
    particle->setOwnDimensions(width, height, depth);
}

void PUScaleAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    // Unchecked cast: the caller must pass a PUScaleAffector.
    auto* scale = static_cast<PUScaleAffector*>(affector);
    // Each setter releases the attribute the target held, such as its constructor default, and
    // takes over the clone.
    scale->setDynScaleX(_dynScaleX ? _dynScaleX->clone() : nullptr);
    scale->setDynScaleY(_dynScaleY ? _dynScaleY->clone() : nullptr);
    scale->setDynScaleZ(_dynScaleZ ? _dynScaleZ->clone() : nullptr);
    scale->setDynScaleXYZ(_dynScaleXYZ ? _dynScaleXYZ->clone() : nullptr);
    // The flags must be copied after the setters, which have just raised all four. Otherwise a
    // copy of an affector with only X set would take the combined branch in updatePUAffector.
    scale->_dynScaleXSet = _dynScaleXSet;
    scale->_dynScaleYSet = _dynScaleYSet;
    scale->_dynScaleZSet = _dynScaleZSet;
    scale->_dynScaleXYZSet = _dynScaleXYZSet;
    scale->_sinceStartSystem = _sinceStartSystem;
}

NS_QL_END
