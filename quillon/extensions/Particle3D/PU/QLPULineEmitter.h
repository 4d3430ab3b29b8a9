#pragma once
// quillon::PULineEmitter: places particles along the segment from the emitter to its end, at random or walking in random steps, thrown sideways up to a deviation.
#include "quillon/extensions/Particle3D/PU/QLPUEmitter.h"

NS_QL_BEGIN

class PULineEmitter : public PUEmitter {
public:
    // Its kind name "Line" is set, so a copied system can make it again.
    static PULineEmitter* create();
    PULineEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;

    void notifyStart() override;
    void notifyRescaled(const Vec3& scale) override;
    unsigned short calculateRequestedParticles(float timeElapsed) override;
    void initParticlePosition(PUParticle3D* particle) override;
    void initParticleDirection(PUParticle3D* particle) override;
    void setEnd(const Vec3& end);
    const Vec3& getEnd() const { return _end; }
    void setMinIncrement(float minIncrement);
    float getMinIncrement() const { return _minIncrement; }
    void setMaxIncrement(float maxIncrement);
    float getMaxIncrement() const { return _maxIncrement; }
    void setMaxDeviation(float maxDeviation);
    float getMaxDeviation() const { return _maxDeviation; }
protected:
    PULineEmitter() = default;
    Vec3 _end;
    Vec3 _perpendicular;
    float _maxDeviation = 0;
    float _minIncrement = 0;
    float _maxIncrement = 0;
    float _incrementTotal = 0;
    float _length = 0;
    bool _incrementsLeft = true;
    bool _first = true;
    Vec3 _scaledEnd;
    float _scaledMaxDeviation = 0;
    float _scaledMinIncrement = 0;
    float _scaledStepRange = 0;
    float _scaledLength = 0;
    friend struct CreateAccess;
};

NS_QL_END
