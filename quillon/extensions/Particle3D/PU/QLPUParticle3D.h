#pragma once
// quillon::PUParticle3D: the record every part of the script-driven particle runtime reads and
// writes. It can stand for a drawn particle, a whole emitter or a whole technique system
// (`carriedObject`). Plain data owned by its pool; not reference counted.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "quillon/3d/QLParticle3D.h"
#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class PUBehaviour;
class PUEmitter;

// Cache-line aligned: the quads' walk reads the first two lines of each particle, the update's
// the first three, whatever the particle's place in its pool's block.
struct alignas(64) PUParticle3D : public Particle3D {
    static constexpr float defaultTimeToLive = 10.0f;
    static constexpr float defaultMass = 1.0f;

    enum ParticleType {
        VISUAL_PARTICLE = 0,
        TECHNIQUE_PARTICLE = 1,
        EMITTER_PARTICLE = 2,
        AFFECTOR_PARTICLE = 3,
        SYSTEM_PARTICLE = 4,
    };
    enum ReservedParticleEventFlags : uint32_t {
        PEF_EXPIRED = 1 << 0,
        PEF_EMITTED = 1 << 1,
        PEF_COLLIDED = 1 << 2,
    };

    PUParticle3D() = default;
    // Releases the behaviours; the carried object is the system's to release.
    ~PUParticle3D() override;

    void initForEmission();
    void initForExpiration(float timeElapsed);
    void process(float timeElapsed);
    float calculateVelocity() const;
    // Called for every particle by the scale affectors each frame: kept inline.
    void setOwnDimensions(float newWidth, float newHeight, float newDepth) {
        ownDimensions = true;
        if (newWidth != 0) width = newWidth;
        if (newHeight != 0) height = newHeight;
        if (newDepth != 0) depth = newDepth;
        calculateBoundingSphereRadius();
    }
    void calculateBoundingSphereRadius() { radius = 0.5f * std::max(depth, std::max(width, height)); }
    void copyBehaviours(const std::vector<PUBehaviour*>& templates);

    void addEventFlags(uint32_t flags) { eventFlags |= flags; }
    void setEventFlags(uint32_t flags) { eventFlags = flags; }
    bool hasEventFlags(uint32_t flags) const { return (eventFlags & flags) != 0; }
    bool isFrozen() const { return frozen; }
    void setFrozen(bool f) { frozen = f; }

    // What a frame reads and writes for every particle comes first, next to the base's fields, so
    // that a walk over thousands of particles loads three cache lines of each, not five; what the
    // quads read (the base's fields, the z rotation) is in the first two.
    PUEmitter* parentEmitter = nullptr;
    ParticleType particleType = VISUAL_PARTICLE;
    uint32_t eventFlags = 0;
    Vec3 direction;
    Vec3 latestPosition;
    float timeToLive = defaultTimeToLive;
    float zRotation = 0;
    float totalTimeToLive = defaultTimeToLive;
    float timeFraction = 0;
    float radius = 0.87f;
    bool ownDimensions = false;
    bool frozen = false;
    uint16_t textureCoordsCurrent = 0;
    std::vector<PUBehaviour*> behaviours;  // each retained
    Ref* carriedObject = nullptr;  // one reference, taken when the pools are built
    Ref* visualData = nullptr;  // the render's, valid while that render stays prepared
    Vec3 emissionPosition;
    Vec3 emissionDirection;
    float emissionDirectionLength = 0;
    float emissionVelocity = 0;
    float emissionScaledDirectionLength = 0;
    Vec3 rotationAxis = Vec3(0, 0, 1);
    Vec4 emissionColor = Vec4(1, 1, 1, 1);
    float zRotationSpeed = 0;
    Quaternion emissionOrientation;
    float rotationSpeed = 0;
    float mass = defaultMass;
    float textureAnimationTimeStep = 0.1f;
    float textureAnimationTimeStepCount = 0;
    bool textureAnimationDirectionUp = true;
};

NS_QL_END
