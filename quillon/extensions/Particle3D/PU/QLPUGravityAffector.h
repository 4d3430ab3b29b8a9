/*
 * Adds only a strength factor to the base class, which supplies the position and mass used in the
 * pull.
 */
#pragma once
// quillon::PUGravityAffector: pulls particles towards its derived position, weakening with the
// distance.
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"

NS_QL_BEGIN

class PUGravityAffector : public PUAffector {
public:
    static const float DEFAULT_GRAVITY;

    static PUGravityAffector* create();

    void preUpdateAffector(float deltaTime) override;
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    float getGravity() const { return _gravity; }
    void setGravity(float gravity) { _gravity = gravity; }

    PUGravityAffector() = default;

protected:
    // Multiplies the pull: 0 switches it off and, with positive masses, a negative value pushes
    // particles away.
    float _gravity = 1.0f;
};

NS_QL_END
