/*
 * Advances the particles' texture cells either on one timer shared by all of them or on a timer
 * held in each particle. Calling setAnimationTimeStep selects the shared timer; otherwise
 * initParticleForEmission derives a step from the particle's life. In shared mode
 * preUpdateAffector decides once per frame whether to step and updatePUAffector applies that to a
 * particle, so the first must run before the second. Both modes end in determineNextTextureCoords,
 * which moves the cell by the animation type.
 */
#include "quillon/extensions/Particle3D/PU/QLPUTextureAnimator.h"

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

const float PUTextureAnimator::DEFAULT_TIME_STEP = 0.0f;
const unsigned short PUTextureAnimator::DEFAULT_TEXCOORDS_START = 0;
const unsigned short PUTextureAnimator::DEFAULT_TEXCOORDS_END = 0;
const PUTextureAnimator::TextureAnimationType PUTextureAnimator::DEFAULT_ANIMATION_TYPE = PUTextureAnimator::TAT_LOOP;
const bool PUTextureAnimator::DEFAULT_START_RANDOM = true;

PUTextureAnimator* PUTextureAnimator::create() {
    auto* affector = createAutoreleased<PUTextureAnimator>([](PUTextureAnimator*) { return true; });
    if (affector) affector->setAffectorType("TextureAnimator");
    return affector;
}

void PUTextureAnimator::setAnimationTimeStep(float animationTimeStep) {
    _animationTimeStep = animationTimeStep;
    // Any call switches to the shared timer, even one that passes 0, and no setter switches back.
    _animationTimeStepSet = true;
}

unsigned short PUTextureAnimator::randomIndex() const {
    // The cast cuts off the fraction, so adding 0.999 gives the end cell its share: for 0 to 3 the
    // draw runs up to 3.999 and yields 0, 1, 2 or 3.
    return static_cast<unsigned short>(random(static_cast<float>(_textureCoordsStart), _textureCoordsEnd + 0.999f));
}

void PUTextureAnimator::initParticleForEmission(PUParticle3D* particle) {
    particle->textureCoordsCurrent = _startRandom ? randomIndex() : _textureCoordsStart;
    if (_animationTimeStepSet) return;
    const int start = _textureCoordsStart;
    const int end = _textureCoordsEnd;
    switch (_textureAnimationType) {
    case TAT_LOOP:
        // Spreads one pass over the life: 4 seconds and cells 0 to 3 give 1 second each.
        particle->textureAnimationTimeStep = particle->timeToLive / (end - start + 1);
        break;
    case TAT_UP_DOWN:
        // One way up and back: cells 0 to 3 make 0, 1, 2, 3, 2, 1, 0, so a life of 7 seconds gives
        // steps of 1 second.
        particle->textureAnimationTimeStep = particle->timeToLive / (2 * (end - start) + 1);
        break;
    case TAT_RANDOM:
        // The step is the whole life, so the cell chosen at emission stays.
        particle->textureAnimationTimeStep = particle->timeToLive;
        break;
    }
}

void PUTextureAnimator::preUpdateAffector(float deltaTime) {
    if (!_animationTimeStepSet) return;
    _nextIndex = false;
    _animationTimeStepCount += deltaTime;
    if (_animationTimeStepCount > _animationTimeStep) {
        // The rest is kept and at most one step is made per call: with a step of 0.1 and a frame
        // of 0.25, 0.15 remains for the next frame.
        _animationTimeStepCount -= _animationTimeStep;
        _nextIndex = true;
    }
}

void PUTextureAnimator::updatePUAffector(PUParticle3D* particle, float deltaTime) {
    if (_animationTimeStepSet) {
        if (_nextIndex) determineNextTextureCoords(particle);
        return;
    }
    particle->textureAnimationTimeStepCount += deltaTime;
    if (particle->textureAnimationTimeStepCount > particle->textureAnimationTimeStep) {
        particle->textureAnimationTimeStepCount -= particle->textureAnimationTimeStep;
        determineNextTextureCoords(particle);
    }
}

void PUTextureAnimator::determineNextTextureCoords(PUParticle3D* particle) {
    unsigned short& current = particle->textureCoordsCurrent;
    switch (_textureAnimationType) {
    case TAT_LOOP:
        current = current < _textureCoordsEnd ? static_cast<unsigned short>(current + 1) : _textureCoordsStart;
        break;
    case TAT_UP_DOWN:
        // Kept as the format defines it: with start >= end the index steps below the start and
        // wraps round as an unsigned 16-bit number.
        if (particle->textureAnimationDirectionUp) {
            if (current < _textureCoordsEnd) {
                ++current;
            } else {
                --current;
                particle->textureAnimationDirectionUp = false;
            }
        } else {
            if (current > _textureCoordsStart) {
                --current;
            } else {
                ++current;
                particle->textureAnimationDirectionUp = true;
            }
        }
        break;
    case TAT_RANDOM:
        current = randomIndex();
        break;
    }
}

void PUTextureAnimator::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* animator = static_cast<PUTextureAnimator*>(affector);
    animator->_animationTimeStep = _animationTimeStep;
    // The flag goes with the step, or the copy would not use the shared timer. The running count
    // is not copied.
    animator->_animationTimeStepSet = _animationTimeStepSet;
    animator->_textureAnimationType = _textureAnimationType;
    animator->_textureCoordsStart = _textureCoordsStart;
    animator->_textureCoordsEnd = _textureCoordsEnd;
    animator->_startRandom = _startRandom;
}

NS_QL_END
