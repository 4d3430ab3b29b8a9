/*
 * Runs a particle system through its three states and hands the work to an emitter, affectors and
 * a renderer. Each update walks the pool and lets the emitter, then the affectors in the order
 * they were added, change one particle before the next is taken. Drawing goes to the renderer, and
 * only while the virtual getAliveParticleCount is not 0. The system holds a reference to each
 * helper it is given and drops them all in its destructor.
 */
#include "quillon/3d/QLParticleSystem3D.h"

#include <algorithm>

#include "quillon/3d/QLParticle3DAffector.h"
#include "quillon/3d/QLParticle3DEmitter.h"
#include "quillon/3d/QLParticle3DRender.h"

NS_QL_BEGIN

ParticleSystem3D::ParticleSystem3D() : _blend(BlendFunc::ALPHA_NON_PREMULTIPLIED) {}

ParticleSystem3D::~ParticleSystem3D() {
    removeAllAffectors();
    QL_SAFE_RELEASE(_emitter);
    QL_SAFE_RELEASE(_render);
}

void ParticleSystem3D::startParticleSystem() {
    if (_state == State::Running) return;
    if (_render) _render->notifyStart();
    scheduleUpdate();
    _state = State::Running;
}

void ParticleSystem3D::stopParticleSystem() {
    if (_state == State::Stopped) return;
    if (_render) _render->notifyStop();
    unscheduleUpdate();
    _state = State::Stopped;
}

void ParticleSystem3D::pauseParticleSystem() {
    // The update stays scheduled and the renderer is not told: update() returns early, so the
    // particles freeze but can still be drawn.
    if (_state == State::Running) _state = State::Paused;
}

void ParticleSystem3D::resumeParticleSystem() {
    if (_state == State::Paused) _state = State::Running;
}

void ParticleSystem3D::update(float delta) {
    if (_state != State::Running) return;
    for (Particle3D* particle = _particlePool.getFirst(); particle; particle = _particlePool.getNext()) {
        if (_emitter) _emitter->updateEmitter(particle, delta);
        for (Particle3DAffector* affector : _affectors) affector->updateAffector(particle, delta);
    }
}

void ParticleSystem3D::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (getAliveParticleCount() != 0 && _render) _render->render(renderer, transform, this);
}

void ParticleSystem3D::setRender(Particle3DRender* render) {
    if (_render == render) return;
    // A renderer that another system has since taken over points there, and must not be made to
    // forget it. The call comes before the release, which may destroy the renderer.
    if (_render && _render->_particleSystem == this) _render->leaveParticleSystem();
    QL_SAFE_RELEASE(_render);
    _render = render;
    if (_render) {
        _render->_particleSystem = this;
        _render->retain();
    }
}

void ParticleSystem3D::setEmitter(Particle3DEmitter* emitter) {
    if (_emitter == emitter) return;
    QL_SAFE_RELEASE(_emitter);
    _emitter = emitter;
    if (_emitter) {
        _emitter->_particleSystem = this;
        _emitter->retain();
    }
}

void ParticleSystem3D::addAffector(Particle3DAffector* affector) {
    if (!affector || std::find(_affectors.begin(), _affectors.end(), affector) != _affectors.end()) return;
    affector->_particleSystem = this;
    affector->retain();
    _affectors.push_back(affector);
}

void ParticleSystem3D::removeAllAffectors() {
    for (Particle3DAffector* affector : _affectors) affector->release();
    _affectors.clear();
}

NS_QL_END
