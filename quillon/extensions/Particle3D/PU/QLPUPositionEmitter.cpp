/*
 * Places new particles at listed offsets from the emitter. In list order,
 * calculateRequestedParticles caps the request at the entries left and initParticlePosition uses
 * up one entry per particle through _index, so the two must agree on that index; notifyStart
 * rewinds it. In random mode the index is not used and the list never runs out.
 */
#include "quillon/extensions/Particle3D/PU/QLPUPositionEmitter.h"

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLRandom.h"

NS_QL_BEGIN

PUPositionEmitter* PUPositionEmitter::create() {
    return createAutoreleased<PUPositionEmitter>([](PUPositionEmitter* e) {
        e->setEmitterType("Position");
        return true;
    });
}

PUPositionEmitter* PUPositionEmitter::clone() {
    PUPositionEmitter* copy = create();
    copyAttributesTo(copy);
    return copy;
}

void PUPositionEmitter::copyAttributesTo(PUEmitter* emitter) {
    PUEmitter::copyAttributesTo(emitter);
    auto* positions = static_cast<PUPositionEmitter*>(emitter);
    // _index is not copied, so a fresh clone begins at the first position.
    positions->_randomized = _randomized;
    if (positions != this) positions->_positionList = _positionList;
}

void PUPositionEmitter::notifyStart() {
    PUEmitter::notifyStart();
    _index = 0;
}

unsigned short PUPositionEmitter::calculateRequestedParticles(float timeElapsed) {
    if (_positionList.empty()) return 0;
    if (_randomized) return PUEmitter::calculateRequestedParticles(timeElapsed);
    if (_index >= _positionList.size()) return 0;
    const unsigned short requested = PUEmitter::calculateRequestedParticles(timeElapsed);
    const auto left = static_cast<unsigned short>(_positionList.size() - _index);
    // With five positions and _index at 3, a request for four particles is cut to two.
    return requested > left ? left : requested;
}

void PUPositionEmitter::initParticlePosition(PUParticle3D* particle) {
    if (_positionList.empty()) return;
    const Vec3 derived = getDerivedPosition();
    auto place = [&](const Vec3& p) {
        particle->position = derived + Vec3(p.x * _emitterScale.x, p.y * _emitterScale.y, p.z * _emitterScale.z);
    };
    if (_randomized) {
        // The early return on an empty list matters here, since size() - 1 would wrap around for a
        // size of zero.
        const auto i = static_cast<size_t>(randomUnitFloat() * static_cast<float>(_positionList.size() - 1));
        place(_positionList[i]);
    } else if (_index < _positionList.size()) {
        place(_positionList[_index]);
        ++_index;
    }
    particle->emissionPosition = particle->position;
}

NS_QL_END
