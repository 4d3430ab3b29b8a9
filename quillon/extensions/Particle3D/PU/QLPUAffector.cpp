/*
 * Runs the per-particle gate of an affector and offers helpers for subclasses. The system calls
 * process(), which fires the first-particle hook, drops particles whose emitter is excluded by
 * name and passes the rest to the virtual updatePUAffector(). The position helper reads the owning
 * system's transform, while the factor helper depends only on the particle and the chosen
 * specialisation.
 */
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"

#include <algorithm>

#include "quillon/extensions/Particle3D/PU/QLPUEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/math/QLMat4.h"

NS_QL_BEGIN

PUParticleSystem3D* PUAffector::getOwnerSystem() const { return static_cast<PUParticleSystem3D*>(_particleSystem); }

void PUAffector::process(PUParticle3D* particle, float delta, bool firstParticle) {
    // The first-particle hook runs even when that particle is then skipped.
    if (firstParticle) firstParticleUpdate(particle, delta);
    // A particle without a parent emitter cannot match a name, so it is still affected.
    if (!_excludedEmitters.empty() && particle->parentEmitter) {
        const std::string& emitterName = particle->parentEmitter->getName();
        if (std::find(_excludedEmitters.begin(), _excludedEmitters.end(), emitterName) != _excludedEmitters.end()) {
            return;
        }
    }
    updatePUAffector(particle, delta);
}

// The result refers to a member that the next call overwrites, so a caller needing the older value
// must copy it.
const Vec3& PUAffector::getDerivedPosition() {
    PUParticleSystem3D* system = getOwnerSystem();
    if (system) {
        Mat4 rotation;
        Mat4::createRotation(system->getDerivedOrientation(), &rotation);
        // Scaling comes before the turn and so acts along local axes: position (1, 2, 3) with
        // scale (2, 1, 1) becomes (2, 2, 3) before rotation.
        const Vec3 scaled(_position.x * _affectorScale.x, _position.y * _affectorScale.y,
                          _position.z * _affectorScale.z);
        Vec3 turned;
        rotation.transformVector(scaled, &turned);
        _derivedPosition = system->getDerivedPosition() + turned;
    } else {
        _derivedPosition = _position;
    }
    return _derivedPosition;
}

float PUAffector::calculateAffectSpecialisationFactor(const PUParticle3D* particle) {
    if (!particle) return 1.0f;
    switch (_affectSpecialisation) {
    case SPECIAL_TTL_INCREASE:
        // A time fraction of 0.25 gives 0.25 here and 0.75 in the decreasing case.
        return particle->timeFraction;
    case SPECIAL_TTL_DECREASE:
        return 1.0f - particle->timeFraction;
    default:
        return 1.0f;
    }
}

// Keeps names unique, which lets removeEmitterToExclude() stop at the first match.
void PUAffector::addEmitterToExclude(const std::string& emitterName) {
    if (std::find(_excludedEmitters.begin(), _excludedEmitters.end(), emitterName) == _excludedEmitters.end()) {
        _excludedEmitters.push_back(emitterName);
    }
}

void PUAffector::removeEmitterToExclude(const std::string& emitterName) {
    auto it = std::find(_excludedEmitters.begin(), _excludedEmitters.end(), emitterName);
    if (it != _excludedEmitters.end()) _excludedEmitters.erase(it);
}

void PUAffector::copyAttributesTo(PUAffector* affector) {
    affector->setName(_name);
    affector->setAffectorType(_affectorType);
    affector->_position = _position;
    affector->_isEnabled = _isEnabled;
    affector->_particleSystem = _particleSystem;
    affector->_affectorScale = _affectorScale;
    affector->_affectSpecialisation = _affectSpecialisation;
    // Kept as the format defines it: the mass is not part of the copy, so a cloned system's
    // affectors have mass 1 until it is set again.
    if (affector != this) affector->_excludedEmitters = _excludedEmitters;
}

NS_QL_END
