#pragma once
// quillon::Particle3DAffector: the base of every 3D particle affector; the system drives it.
#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class ParticleSystem3D;
struct Particle3D;

class Particle3DAffector : public Ref {
    friend class ParticleSystem3D;

public:
    ~Particle3DAffector() override { _particleSystem = nullptr; }
    virtual void updateAffector(Particle3D* /*particle*/, float /*deltaTime*/) {}
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }
    ParticleSystem3D* getParticleSystem() const { return _particleSystem; }

protected:
    ParticleSystem3D* _particleSystem = nullptr;  // not retained: the system owns the affector
    bool _isEnabled = true;
};

NS_QL_END
