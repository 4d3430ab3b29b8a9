#pragma once
// quillon::PUAlignAffector: turns each particle towards the particle processed before it in the
// frame (optionally stretching it to that distance).
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"

NS_QL_BEGIN

class PUAlignAffector : public PUAffector {
public:
    static const bool DEFAULT_RESIZE;

    static PUAlignAffector* create();

    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void firstParticleUpdate(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    bool isResize() const { return _resize; }
    void setResize(bool resize) { _resize = resize; }

    PUAlignAffector() = default;

protected:
    bool _resize = false;
    // Valid only within the frame that set it; null until then (the particle is then its own
    // previous one).
    PUParticle3D* _previousParticle = nullptr;
};

NS_QL_END
