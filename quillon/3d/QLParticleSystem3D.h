#pragma once
// quillon::ParticleSystem3D: the node every 3D particle system derives from. It owns an emitter,
// affectors and one renderer, walks its particles each frame while running, and draws through
// its renderer. The base itself has no live particles and so draws nothing.
#include <vector>

#include "quillon/2d/QLNode.h"
#include "quillon/2d/QLProtocols.h"
#include "quillon/3d/QLParticle3D.h"

NS_QL_BEGIN

class Particle3DAffector;
class Particle3DEmitter;
class Particle3DRender;

class ParticleSystem3D : public Node, public BlendProtocol {
public:
    enum class State { Stopped = 0, Running = 1, Paused = 2 };

    ParticleSystem3D();
    ~ParticleSystem3D() override;

    void update(float delta) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { _blend = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blend; }

    virtual void startParticleSystem();
    virtual void stopParticleSystem();
    virtual void pauseParticleSystem();
    virtual void resumeParticleSystem();
    virtual int getAliveParticleCount() const { return 0; }

    // Retains the renderer and becomes its owner; null only lets the old one go.
    void setRender(Particle3DRender* render);
    Particle3DRender* getRender() const { return _render; }
    void setEmitter(Particle3DEmitter* emitter);
    Particle3DEmitter* getEmitter() const { return _emitter; }
    void addAffector(Particle3DAffector* affector);
    void removeAllAffectors();
    const std::vector<Particle3DAffector*>& getAffectors() const { return _affectors; }

    void setParticleQuota(unsigned int quota) { _particleQuota = quota; }
    unsigned int getParticleQuota() const { return _particleQuota; }
    void setKeepLocal(bool keepLocal) { _keepLocal = keepLocal; }
    bool isKeepLocal() const { return _keepLocal; }
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }
    State getState() const { return _state; }
    Particle3DPool& getParticlePool() { return _particlePool; }

protected:
    State _state = State::Stopped;
    Particle3DEmitter* _emitter = nullptr;  // retained
    std::vector<Particle3DAffector*> _affectors;  // each retained
    Particle3DRender* _render = nullptr;  // retained
    Particle3DPool _particlePool;
    unsigned int _particleQuota = 0;
    BlendFunc _blend;
    bool _keepLocal = false;
    bool _isEnabled = true;
};

NS_QL_END
