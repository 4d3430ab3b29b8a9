#pragma once
// quillon::PUCircleEmitter: places particles on a circle in the emitter's plane y = 0, turned onto its normal; at random or stepping round.
#include "quillon/extensions/Particle3D/PU/QLPUEmitter.h"

NS_QL_BEGIN

class PUCircleEmitter : public PUEmitter {
public:
    // Its kind name "Circle" is set, so a copied system can make it again.
    static PUCircleEmitter* create();
    PUCircleEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;

    void notifyStart() override;
    void initParticlePosition(PUParticle3D* particle) override;
    void initParticleDirection(PUParticle3D* particle) override;
    void setRadius(float radius) { _radius = radius; }
    float getRadius() const { return _radius; }
    void setCircleAngle(float angle);
    float getCircleAngle() const { return _circleAngle; }
    void setStep(float step) { _step = step; }
    float getStep() const { return _step; }
    void setRandom(bool random) { _random = random; }
    bool isRandom() const { return _random; }
    void setNormal(const Vec3& normal);
    const Vec3& getNormal() const { return _normal; }
    const Quaternion& getOrientation() const { return _orientation; }
protected:
    PUCircleEmitter() = default;
    float _radius = 100;
    float _circleAngle = 0;
    float _originalCircleAngle = 0;
    float _step = 0.1f;
    float _x = 0;
    float _z = 0;
    bool _random = true;
    Quaternion _orientation;
    Vec3 _normal;
    friend struct CreateAccess;
};

NS_QL_END
