#pragma once
// quillon::Particle3DRender: the base of every 3D particle renderer, with the GL state it draws
// the particles with (blending on, depth test and writes off, no culling).
#include "quillon/base/QLRef.h"
#include "quillon/math/QLMat4.h"
#include "quillon/math/QLTypes.h"
#include "quillon/math/QLVec3.h"
#include "quillon/renderer/QLRenderState.h"

NS_QL_BEGIN

class ParticleSystem3D;
class Renderer;

class Particle3DRender : public Ref {
    friend class ParticleSystem3D;

public:
    ~Particle3DRender() override;

    virtual void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) = 0;
    virtual void notifyStart() { setVisible(true); }
    virtual void notifyStop() { setVisible(false); }
    virtual void setRenderScale(const Vec3& scale) { _rendererScale = scale; }
    // Concrete renderers drop and rebuild what they loaded.
    virtual void reset() {}
    // The system is letting this renderer go while the renderer may live on (a pool holds it):
    // undo what it registered with the system and forget it, so nothing points at the system later.
    virtual void leaveParticleSystem() { _particleSystem = nullptr; }

    void setVisible(bool visible) { _isVisible = visible; }
    bool isVisible() const { return _isVisible; }
    void setDepthTest(bool isDepthTest);
    void setDepthWrite(bool isDepthWrite);
    void setBlendFunc(const BlendFunc& blendFunc);
    // The target shares this renderer's state block and takes its flags.
    void copyAttributesTo(Particle3DRender* render);

    ParticleSystem3D* getParticleSystem() const { return _particleSystem; }
    RenderState::StateBlock* getStateBlock() const { return _baseStateBlock; }
    const Vec3& getRenderScale() const { return _rendererScale; }
    bool isDepthTest() const { return _depthTest; }
    bool isDepthWrite() const { return _depthWrite; }

protected:
    Particle3DRender();

    ParticleSystem3D* _particleSystem = nullptr;  // not retained
    RenderState::StateBlock* _baseStateBlock = nullptr;  // retained
    bool _isVisible = true;
    Vec3 _rendererScale = Vec3(1, 1, 1);
    bool _depthTest = true;
    bool _depthWrite = false;
};

NS_QL_END
