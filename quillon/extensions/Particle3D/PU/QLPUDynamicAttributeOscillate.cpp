#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeOscillate.h"

#include <cmath>
#include <new>

NS_QL_BEGIN

float PUDynamicAttributeOscillate::getValue(float x) {
    const double angle = _phase + static_cast<double>(_frequency * x) * 3.141592653589793 * 2;
    switch (_oscillationType) {
    case OSCT_SINE:
        return static_cast<float>(_base + _amplitude * std::sin(angle));
    case OSCT_SQUARE: {
        // Kept as the format defines it: the sine itself, except within 1e-5 of a zero crossing,
        // where it jumps to +-1. It is not a two-level wave.
        float s = static_cast<float>(std::sin(angle));
        if (std::fabs(s) < 0.00001f) s = s > 0 ? 1.0f : -1.0f;
        return _base + _amplitude * s;
    }
    default:
        return 0;
    }
}

void PUDynamicAttributeOscillate::copyAttributesTo(PUDynamicAttribute* dynamicAttribute) {
    if (!dynamicAttribute || dynamicAttribute->getType() != DAT_OSCILLATE) return;
    auto* target = static_cast<PUDynamicAttributeOscillate*>(dynamicAttribute);
    target->_oscillationType = _oscillationType;
    target->_frequency = _frequency;
    target->_phase = _phase;
    target->_base = _base;
    target->_amplitude = _amplitude;
}

PUDynamicAttributeOscillate* PUDynamicAttributeOscillate::clone() {
    auto* copy = new (std::nothrow) PUDynamicAttributeOscillate();
    if (copy) copyAttributesTo(copy);
    return copy;
}

NS_QL_END
