#pragma once
// quillon::PUParticle3DBoxRender: draws every visual particle as an axis-aligned box of its
// width, height and depth. The index list is built once for all its slots.
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DEntityRender.h"

NS_QL_BEGIN

class PUParticle3DBoxRender : public PUParticle3DEntityRender {
public:
    static PUParticle3DBoxRender* create(const std::string& texFile = "");

    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) override;
    PUParticle3DBoxRender* clone() override;

protected:
    PUParticle3DBoxRender();
    size_t verticesPerParticle() const override { return 8; }
    size_t indicesPerParticle() const override { return 36; }
    void buildIndices(size_t count);

    friend struct CreateAccess;
};

NS_QL_END
