#pragma once
// quillon::ParticleSystemQuad: the particle system the engine makes. One textured, coloured
// quad per particle slot, rewritten for the live particles after every update and drawn with
// one quad command. A system without a texture draws nothing. Engine thread only.
#include <string>

#include "quillon/2d/QLParticleSystem.h"
#include "quillon/renderer/QLQuadCommand.h"

NS_QL_BEGIN

class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);
    static ParticleSystemQuad* create(ValueMap& dictionary);

    bool initWithTotalParticles(int numberOfParticles) override;
    void setTexture(Texture2D* texture) override;
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    void updateParticleQuads() override;
    void postStep() override {}
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // Grows the storage when needed; when that fails the system keeps its old particles.
    void setTotalParticles(int tp) override;
    std::string getDescription() const override;

    const ColoredTexturedQuad* getQuads() const { return _quads; }

    ParticleSystemQuad() = default;
    ~ParticleSystemQuad() override;

protected:
    friend struct CreateAccess;
    void initTexCoordsWithRect(const Rect& rect);
    void updateTexCoords();
    bool allocMemory();
    void updatePosWithParticle(ColoredTexturedQuad* quad, const Vec2& newPosition, float size, float rotation);

    ColoredTexturedQuad* _quads = nullptr;
    QuadCommand _quadCommand;
};

NS_QL_END
