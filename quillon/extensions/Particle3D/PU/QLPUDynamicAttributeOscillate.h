/*
 * Holds the settings from which getValue computes a wave around a base value. With the defaults it
 * is a plain sine between -1 and 1 that repeats each time x grows by 1.
 */
#pragma once
// quillon::PUDynamicAttributeOscillate: base + amplitude x a wave of x (sine or "square").
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttribute.h"

NS_QL_BEGIN

class PUDynamicAttributeOscillate : public PUDynamicAttribute {
public:
    enum OscillationType { OSCT_SINE = 0, OSCT_SQUARE = 1 };

    PUDynamicAttributeOscillate() : PUDynamicAttribute(DAT_OSCILLATE) {}

    float getValue(float x = 0) override;
    void copyAttributesTo(PUDynamicAttribute* dynamicAttribute) override;
    PUDynamicAttributeOscillate* clone() override;

    // Any number outside OscillationType makes getValue return 0, without the base.
    void setOscillationType(int oscillationType) { _oscillationType = oscillationType; }
    // Cycles per unit of x: frequency 2 at x 0.25 is half a cycle, an angle of pi.
    void setFrequency(float frequency) { _frequency = frequency; }
    // In radians, added to the angle after the frequency is applied.
    void setPhase(float phase) { _phase = phase; }
    void setBase(float base) { _base = base; }
    void setAmplitude(float amplitude) { _amplitude = amplitude; }
    int getOscillationType() const { return _oscillationType; }
    float getFrequency() const { return _frequency; }
    float getPhase() const { return _phase; }
    float getBase() const { return _base; }
    float getAmplitude() const { return _amplitude; }

protected:
    int _oscillationType = OSCT_SINE;
    float _frequency = 1;
    float _phase = 0;
    float _base = 0;
    float _amplitude = 1;
};

NS_QL_END
