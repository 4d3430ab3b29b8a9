/*
 * Declares an affector that holds a cell range, an order of play and a choice between shared and
 * per-particle timing. The shared timer lives in this object, the per-particle one in the
 * particles themselves. A changed range or type is picked up at the next step, but a step length
 * already derived for a particle at emission keeps its old value.
 */
#pragma once
// quillon::PUTextureAnimator: steps the particles' texture cell through a range: looping, up and
// down, or at random; per particle or all together.
#include <cstdint>

#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"

NS_QL_BEGIN

class PUTextureAnimator : public PUAffector {
public:
    enum TextureAnimationType { TAT_LOOP = 0, TAT_UP_DOWN = 1, TAT_RANDOM = 2 };

    static const float DEFAULT_TIME_STEP;
    static const unsigned short DEFAULT_TEXCOORDS_START;
    static const unsigned short DEFAULT_TEXCOORDS_END;
    static const TextureAnimationType DEFAULT_ANIMATION_TYPE;
    static const bool DEFAULT_START_RANDOM;

    static PUTextureAnimator* create();

    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void initParticleForEmission(PUParticle3D* particle) override;
    void copyAttributesTo(PUAffector* affector) override;

    float getAnimationTimeStep() const { return _animationTimeStep; }
    // Also turns on the shared timer, which a plain assignment to the field would not do.
    void setAnimationTimeStep(float animationTimeStep);
    TextureAnimationType getTextureAnimationType() const { return _textureAnimationType; }
    void setTextureAnimationType(TextureAnimationType textureAnimationType) { _textureAnimationType = textureAnimationType; }
    unsigned short getTextureCoordsStart() const { return _textureCoordsStart; }
    void setTextureCoordsStart(unsigned short textureCoordsStart) { _textureCoordsStart = textureCoordsStart; }
    unsigned short getTextureCoordsEnd() const { return _textureCoordsEnd; }
    void setTextureCoordsEnd(unsigned short textureCoordsEnd) { _textureCoordsEnd = textureCoordsEnd; }
    bool isStartRandom() const { return _startRandom; }
    void setStartRandom(bool startRandom) { _startRandom = startRandom; }

    PUTextureAnimator() = default;

protected:
    void determineNextTextureCoords(PUParticle3D* particle);
    unsigned short randomIndex() const;

    float _animationTimeStep = 0.0f;
    // Time gathered by the shared timer; unused with per-particle timing.
    float _animationTimeStepCount = 0.0f;
    bool _startRandom = true;
    bool _animationTimeStepSet = false;
    // Set by preUpdateAffector and read by updatePUAffector for the particles of the same frame.
    bool _nextIndex = false;
    TextureAnimationType _textureAnimationType = TAT_LOOP;
    unsigned short _textureCoordsStart = 0;
    // Inclusive, so the default 0 to 0 is a range of one cell.
    unsigned short _textureCoordsEnd = 0;
};

NS_QL_END
