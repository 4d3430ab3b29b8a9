#pragma once
// quillon::Particle3DEmitter: the base of every 3D particle emitter; the system drives it.
#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class ParticleSystem3D;
struct Particle3D;

class Particle3DEmitter : public Ref {
    friend class ParticleSystem3D;

public:
    ~Particle3DEmitter() override { _particleSystem = nullptr; }
    virtual void updateEmitter(Particle3D* /*particle*/, float /*deltaTime*/) {}
    virtual void emit(int /*count*/) {}
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }
    ParticleSystem3D* getParticleSystem() const { return _particleSystem; }

protected:
    ParticleSystem3D* _particleSystem = nullptr;  // not retained: the system owns the emitter
    bool _isEnabled = true;
};

NS_QL_END
