/*
 * Emits extra particles from a named emitter when an event fires and lets them take over chosen
 * properties of the particle that caused it. handle finds the emitter, registers this object as a
 * listener on its system and forces the emission. particleEmitted then does the copying for each
 * new particle, reading the source from _baseParticle, which is set only while the forced emission
 * runs. The found system and emitter are remembered until that system is destroyed.
 */
#include "quillon/extensions/Particle3D/PU/QLPUDoPlacementParticleEventHandler.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUComponentLookup.h"
#include "quillon/extensions/Particle3D/PU/QLPUEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

const unsigned int PUDoPlacementParticleEventHandler::DEFAULT_NUMBER_OF_PARTICLES = 1;

PUDoPlacementParticleEventHandler* PUDoPlacementParticleEventHandler::create() {
    auto* handler =
        createAutoreleased<PUDoPlacementParticleEventHandler>([](PUDoPlacementParticleEventHandler*) { return true; });
    if (handler) handler->setEventHandlerType("DoPlacementParticle");
    return handler;
}

PUDoPlacementParticleEventHandler::~PUDoPlacementParticleEventHandler() {
    // The system holds a raw pointer to this listener, so it has to be withdrawn before the
    // handler goes away.
    if (_system) _system->removeListener(this);
}

void PUDoPlacementParticleEventHandler::listenedSystemDestroyed(PUParticleSystem3D* particleSystem) {
    // Only the remembered system matters. Forgetting it stops the destructor from touching a dead
    // object and makes the next event search again.
    if (particleSystem != _system) return;
    _system = nullptr;
    _emitter = nullptr;
    _found = false;
}

void PUDoPlacementParticleEventHandler::handle(PUParticleSystem3D* particleSystem, PUParticle3D* particle,
                                               float /*timeElapsed*/) {
    if (!particle) return;
    // A successful search is done once. A failed one leaves _found false, so the next event tries
    // again, which lets an emitter added later be found.
    if (!_found) {
        PUParticleSystem3D* system = particleSystem;
        PUEmitter* emitter = system ? system->getEmitter(_forceEmitterName) : nullptr;
        if (!emitter && system && system->getParentParticleSystem()) {
            for (Node* child : system->getParentParticleSystem()->getChildren()) {
                auto* technique = dynamic_cast<PUParticleSystem3D*>(child);
                if (!technique) continue;
                if ((emitter = technique->getEmitter(_forceEmitterName))) {
                    // The emission has to be forced on the technique that owns the emitter, so the
                    // system changes along with it.
                    system = technique;
                    break;
                }
            }
        }
        if (!emitter) return;
        _system = system;
        _emitter = emitter;
        // Registered once for each successful search; doing it on every event would add the same
        // listener repeatedly.
        _system->addListener(this);
        _found = true;
    }
    // Opens the window in which particleEmitted copies. Clearing the pointer afterwards keeps
    // ordinary emissions from inheriting anything and leaves no pointer to a particle that may
    // since have expired.
    _baseParticle = particle;
    _system->forceEmission(_emitter, _numberOfParticles);
    _baseParticle = nullptr;
}

void PUDoPlacementParticleEventHandler::particleEmitted(PUParticleSystem3D* /*particleSystem*/, PUParticle3D* particle) {
    // The listener hears of the system's other emitters too, so particles that did not come from
    // the chosen one are left alone.
    if (!_baseParticle || !particle || particle->parentEmitter != _emitter) return;
    // Orientation, texture, colour and size are taken over only between two visual particles;
    // position, direction, lifetime and mass pass between any kinds.
    const bool bothVisual = particle->particleType == PUParticle3D::VISUAL_PARTICLE &&
                            _baseParticle->particleType == PUParticle3D::VISUAL_PARTICLE;
    if (_inheritPosition) {
        particle->position = _baseParticle->position;
        // The emission position becomes the source's current position and not the place where the
        // source itself was emitted.
        particle->emissionPosition = _baseParticle->position;
    }
    if (_inheritDirection) {
        // The current direction also becomes the emission direction, while the lengths and
        // velocity recorded at emission are carried over unchanged.
        particle->direction = _baseParticle->direction;
        particle->emissionDirection = _baseParticle->direction;
        particle->emissionDirectionLength = _baseParticle->emissionDirectionLength;
        particle->emissionVelocity = _baseParticle->emissionVelocity;
        particle->emissionScaledDirectionLength = _baseParticle->emissionScaledDirectionLength;
    }
    if (_inheritOrientation && bothVisual) {
        particle->orientation = _baseParticle->orientation;
        particle->emissionOrientation = _baseParticle->emissionOrientation;
    }
    if (_inheritTimeToLive) {
        // The new particle gets the time the source has left, not a fresh life: a source with 2 of
        // its 5 seconds remaining yields a particle that also has 2 of 5 left.
        particle->timeToLive = _baseParticle->timeToLive;
        particle->totalTimeToLive = _baseParticle->totalTimeToLive;
        particle->timeFraction = _baseParticle->timeFraction;
    }
    if (_inheritMass) particle->mass = _baseParticle->mass;
    if (_inheritTextureCoordinate && bothVisual) {
        particle->textureAnimationTimeStep = _baseParticle->textureAnimationTimeStep;
        particle->textureAnimationTimeStepCount = _baseParticle->textureAnimationTimeStepCount;
        particle->textureCoordsCurrent = _baseParticle->textureCoordsCurrent;
        particle->textureAnimationDirectionUp = _baseParticle->textureAnimationDirectionUp;
    }
    if (_inheritColour && bothVisual) {
        particle->color = _baseParticle->color;
        particle->emissionColor = _baseParticle->emissionColor;
    }
    if (_inheritParticleWidth && bothVisual) {
        // Each size setting replaces one dimension and passes the particle's present values for
        // the other two, so they combine: a 10 by 10 by 10 particle that inherits width and height
        // from a 4 by 6 by 8 source becomes 4 by 6 by 10.
        particle->setOwnDimensions(_baseParticle->width, particle->height, particle->depth);
    }
    if (_inheritParticleHeight && bothVisual) {
        particle->setOwnDimensions(particle->width, _baseParticle->height, particle->depth);
    }
    if (_inheritParticleDepth && bothVisual) {
        particle->setOwnDimensions(particle->width, particle->height, _baseParticle->depth);
    }
}

void PUDoPlacementParticleEventHandler::copyAttributesTo(PUEventHandler* eventHandler) {
    PUEventHandler::copyAttributesTo(eventHandler);
    // The target must be of this same class, as the cast is not checked. The remembered system,
    // emitter and _found flag are not copied, so the copy searches for itself and registers its
    // own listener.
    auto* handler = static_cast<PUDoPlacementParticleEventHandler*>(eventHandler);
    handler->_forceEmitterName = _forceEmitterName;
    handler->_numberOfParticles = _numberOfParticles;
    handler->_inheritPosition = _inheritPosition;
    handler->_inheritDirection = _inheritDirection;
    handler->_inheritOrientation = _inheritOrientation;
    handler->_inheritTimeToLive = _inheritTimeToLive;
    handler->_inheritMass = _inheritMass;
    handler->_inheritTextureCoordinate = _inheritTextureCoordinate;
    handler->_inheritColour = _inheritColour;
    handler->_inheritParticleWidth = _inheritParticleWidth;
    handler->_inheritParticleHeight = _inheritParticleHeight;
    handler->_inheritParticleDepth = _inheritParticleDepth;
}

NS_QL_END
