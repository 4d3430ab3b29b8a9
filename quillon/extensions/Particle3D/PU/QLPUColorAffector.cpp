#include "quillon/extensions/Particle3D/PU/QLPUColorAffector.h"

#include <iterator>

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

const PUColorAffector::ColorOperation PUColorAffector::DEFAULT_COLOR_OPERATION = PUColorAffector::CAO_SET;

PUColorAffector* PUColorAffector::create() {
    auto* affector = createAutoreleased<PUColorAffector>([](PUColorAffector*) { return true; });
    if (affector) affector->setAffectorType("Colour");
    return affector;
}

void PUColorAffector::addColor(float timeFraction, const Vec4& color) { _colorMap[timeFraction] = color; }

void PUColorAffector::updatePUAffector(PUParticle3D* particle, float /*deltaTime*/) {
    if (_colorMap.empty()) return;
    // A particle given no life sits at its end.
    const float timeFraction = particle->totalTimeToLive > 0.0f
                                   ? (particle->totalTimeToLive - particle->timeToLive) / particle->totalTimeToLive
                                   : 1.0f;
    auto upper = _colorMap.upper_bound(timeFraction);
    auto lower = upper;
    if (upper == _colorMap.end()) {
        lower = std::prev(_colorMap.end());
    } else if (upper != _colorMap.begin()) {
        lower = std::prev(upper);
    }
    auto next = std::next(lower);
    Vec4 color;
    if (next == _colorMap.end()) {
        color = lower->second;
    } else {
        color = lower->second + (next->second - lower->second) * ((timeFraction - lower->first) / (next->first - lower->first));
    }
    if (_colorOperation == CAO_SET) {
        particle->color = color;
    } else {
        particle->color = Vec4(color.x * particle->emissionColor.x, color.y * particle->emissionColor.y,
                               color.z * particle->emissionColor.z, color.w * particle->emissionColor.w);
    }
}

void PUColorAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* colour = static_cast<PUColorAffector*>(affector);
    colour->_colorMap = _colorMap;
    colour->_colorOperation = _colorOperation;
}

NS_QL_END
