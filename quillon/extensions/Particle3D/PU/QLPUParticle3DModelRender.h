#pragma once
// quillon::PUParticle3DModelRender: draws every visual particle as a 3D model, one model node per
// render slot (made at the first draw), sized to the particle, turned by its orientation and the
// system's rotation, tinted with its colour.
#include <string>
#include <vector>

#include "quillon/extensions/Particle3D/PU/QLPURender.h"

NS_QL_BEGIN

class Sprite3D;

class PUParticle3DModelRender : public PURender {
public:
    static PUParticle3DModelRender* create(const std::string& modelFile, const std::string& texFile = "");
    ~PUParticle3DModelRender() override;

    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) override;
    void reset() override;
    // A slot is one model node with its mesh (the model's vertices are shared through its cache).
    size_t slotBytes() const override;
    PUParticle3DModelRender* clone() override;
    void copyAttributesTo(PUParticle3DModelRender* render);

    const std::vector<Sprite3D*>& getSprites() const { return _spriteList; }
    const Vec3& getSpriteSize() const { return _spriteSize; }
    const std::string& getModelFile() const { return _modelFile; }
    const std::string& getTextureFile() const { return _textureFile; }

protected:
    PUParticle3DModelRender();

    std::vector<Sprite3D*> _spriteList;  // each retained
    std::string _modelFile;
    std::string _textureFile;
    Vec3 _spriteSize;

    friend struct CreateAccess;
};

NS_QL_END
