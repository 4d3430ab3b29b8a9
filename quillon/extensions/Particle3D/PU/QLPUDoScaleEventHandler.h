/*
 * Holds a scale type and a fraction, which handle() applies to the particle it is given.
 */
#pragma once
// quillon::PUDoScaleEventHandler: shrinks or stretches the observed particle's time to live or
// its velocity by a fraction per second.
#include "quillon/extensions/Particle3D/PU/QLPUEventHandler.h"

NS_QL_BEGIN

class PUDoScaleEventHandler : public PUEventHandler {
public:
    enum ScaleType { ST_TIME_TO_LIVE = 0, ST_VELOCITY = 1 };

    static const ScaleType DEFAULT_SCALE_TYPE;
    static const float DEFAULT_SCALE_FRACTION;

    static PUDoScaleEventHandler* create();

    void handle(PUParticleSystem3D* particleSystem, PUParticle3D* particle, float timeElapsed) override;
    // The target must itself be a PUDoScaleEventHandler, as it is cast without a check.
    void copyAttributesTo(PUEventHandler* eventHandler) override;

    const ScaleType& getScaleType() const { return _scaleType; }
    void setScaleType(const ScaleType& scaleType) { _scaleType = scaleType; }
    float getScaleFraction() const { return _scaleFraction; }
    // A positive fraction shortens the time to live but raises the velocity; a negative one
    // reverses both.
    void setScaleFraction(float scaleFraction) { _scaleFraction = scaleFraction; }

    PUDoScaleEventHandler() = default;

protected:
    // Written as a literal, apart from DEFAULT_SCALE_FRACTION, so a new default has to be set in
    // both places.
    float _scaleFraction = 0.2f;
    ScaleType _scaleType = ST_TIME_TO_LIVE;
};

NS_QL_END
