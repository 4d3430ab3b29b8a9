#pragma once
// quillon::PUSphereRender: draws every visual particle as a sphere of diameter `width`, turned
// by the particle's orientation. The unit sphere and the index list are built once.
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DEntityRender.h"

NS_QL_BEGIN

class PUSphereRender : public PUParticle3DEntityRender {
public:
    static PUSphereRender* create(const std::string& texFile = "");

    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) override;
    PUSphereRender* clone() override;
    void copyAttributesTo(PUSphereRender* render);

protected:
    PUSphereRender();
    size_t verticesPerParticle() const override {
        return static_cast<size_t>(_numberOfRings + 1) * (_numberOfSegments + 1);
    }
    size_t indicesPerParticle() const override {
        return static_cast<size_t>(_numberOfRings) * (_numberOfSegments + 1) * 6;
    }
    size_t vertexCopies() const override { return 3; }
    void buildSphereTemplate(size_t count);

    unsigned short _numberOfRings = 16;
    unsigned short _numberOfSegments = 16;
    std::vector<Vertex> _vertexTemplate;

    friend struct CreateAccess;
};

NS_QL_END
