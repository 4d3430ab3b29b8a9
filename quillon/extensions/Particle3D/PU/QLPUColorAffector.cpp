/*
 * Gives a particle the colour that belongs to its age, blended between the two nearest entries of
 * a time-to-colour map. Edits go to _colorMap, and flatten then rebuilds _times and _colors, the
 * only copies the per-particle update reads. Code that changes the map must therefore call flatten
 * before the next update.
 */
#include "quillon/extensions/Particle3D/PU/QLPUColorAffector.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

const PUColorAffector::ColorOperation PUColorAffector::DEFAULT_COLOR_OPERATION = PUColorAffector::CAO_SET;

PUColorAffector* PUColorAffector::create() {
    auto* affector = createAutoreleased<PUColorAffector>([](PUColorAffector*) { return true; });
    if (affector) affector->setAffectorType("Colour");
    return affector;
}

void PUColorAffector::addColor(float timeFraction, const Vec4& color) {
    _colorMap[timeFraction] = color;
    flatten();
}

void PUColorAffector::clearColorMap() {
    _colorMap.clear();
    flatten();
}

// The map iterates in ascending time, and the lookup depends on that order. Both arrays are filled
// together, so one index serves a time and its colour.
void PUColorAffector::flatten() {
    _times.clear();
    _colors.clear();
    for (const auto& entry : _colorMap) {
        _times.push_back(entry.first);
        _colors.push_back(entry.second);
    }
}

void PUColorAffector::updatePUAffector(PUParticle3D* particle, float /*deltaTime*/) {
    if (_times.empty()) return;
    // A particle given no life sits at its end.
    const float timeFraction = particle->totalTimeToLive > 0.0f
                                   ? (particle->totalTimeToLive - particle->timeToLive) / particle->totalTimeToLive
                                   : 1.0f;
    // the entry at or before the fraction (the first when it is before them all) and the next
    const size_t count = _times.size();
    // the first time after the fraction (a colour map holds a handful of entries: walked, not halved)
    size_t upper = 0;
    while (upper < count && !(timeFraction < _times[upper])) ++upper;
    const size_t lower = upper == count ? count - 1 : (upper == 0 ? 0 : upper - 1);
    const size_t next = lower + 1;
    Vec4 color;
    // At or after the last entry there is nothing to blend towards, so its colour holds. A map
    // with one entry always ends here.
    if (next == count) {
        color = _colors[lower];
    } else {
        // With entries at 0.2 and 0.6, a fraction of 0.3 gives the weight 0.1 / 0.4 = 0.25, a
        // quarter of the way to the later colour. Map keys are distinct, so the divisor is not
        // zero.
        color = _colors[lower] +
                (_colors[next] - _colors[lower]) * ((timeFraction - _times[lower]) / (_times[next] - _times[lower]));
    }
    if (_colorOperation == CAO_SET) {
        particle->color = color;
    } else {
        // Multiplies the emission colour and not the current one, so the result does not compound
        // from update to update.
        particle->color = Vec4(color.x * particle->emissionColor.x, color.y * particle->emissionColor.y,
                               color.z * particle->emissionColor.z, color.w * particle->emissionColor.w);
    }
}

void PUColorAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* colour = static_cast<PUColorAffector*>(affector);
    colour->_colorMap = _colorMap;
    colour->flatten();
    colour->_colorOperation = _colorOperation;
}

NS_QL_END
