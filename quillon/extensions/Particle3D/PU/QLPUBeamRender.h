#pragma once
// quillon::PUBeamRender: draws every visual particle as a beam from the system's origin to the
// particle, a smooth curve through intermediate points thrown sideways at random and re-drawn
// at an interval.
#include <string>
#include <vector>

#include "quillon/extensions/Particle3D/PU/QLPUBillboardChain.h"
#include "quillon/extensions/Particle3D/PU/QLPUListener.h"
#include "quillon/extensions/Particle3D/PU/QLPURender.h"

NS_QL_BEGIN

// One beam: its chain and its intermediate points.
class PUParticle3DBeamVisualData : public Ref {
public:
    static constexpr size_t kMaxSegments = 100;

    PUParticle3DBeamVisualData(size_t index, PUBillboardChain* bbChain) : chainIndex(index), billboardChain(bbChain) {}
    // Hides the beam by giving every element width 0, or shows it at `width`.
    void setVisible(bool visible, float width);

    size_t chainIndex;
    Vec3 segmentPoints[kMaxSegments];
    Vec3 segmentTargets[kMaxSegments];
    float timeToUpdate = 0;
    PUBillboardChain* billboardChain;  // not owned
};

class PUBeamRender : public PURender, public PUListener {
public:
    static PUBeamRender* create(const std::string& texFile = "");
    ~PUBeamRender() override;

    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) override;
    void prepare() override;
    void unPrepare() override;
    void updateRender(PUParticle3D* particle, float deltaTime, bool firstParticle) override;
    PUBeamRender* clone() override;
    void copyAttributesTo(PUBeamRender* render);
    void particleEmitted(PUParticleSystem3D* particleSystem, PUParticle3D* particle) override;
    void particleExpired(PUParticleSystem3D* particleSystem, PUParticle3D* particle) override;

    void setUseVertexColours(bool useVertexColours);
    bool isUseVertexColours() const { return _useVertexColours; }
    // Elements a chain as asked; prepare gives each chain fewer when the quota times this is
    // past PUBillboardChain::kMaxElementsInAll.
    void setMaxChainElements(size_t maxChainElements) { _maxChainElements = maxChainElements; }
    size_t getMaxChainElements() const { return _maxChainElements; }
    void setUpdateInterval(float updateInterval) { _updateInterval = updateInterval; }
    float getUpdateInterval() const { return _updateInterval; }
    void setDeviation(float deviation) { _deviation = deviation; }
    float getDeviation() const { return _deviation; }
    // The beam holds at most 100 intermediate points: larger counts are clamped to it.
    void setNumberOfSegments(size_t numberOfSegments);
    size_t getNumberOfSegments() const { return _numberOfSegments; }
    void setJump(bool jump) { _jump = jump; }
    bool isJump() const { return _jump; }
    void setTexCoordDirection(PUBillboardChain::TexCoordDirection direction) { _texCoordDirection = direction; }
    PUBillboardChain::TexCoordDirection getTexCoordDirection() const { return _texCoordDirection; }

    PUBillboardChain* getChain() const { return _billboardChain; }

protected:
    PUBeamRender();
    void tearDown();

    std::string _texFile;
    PUBillboardChain* _billboardChain = nullptr;  // owned
    std::vector<PUParticle3DBeamVisualData*> _allVisualData;  // owned
    std::vector<PUParticle3DBeamVisualData*> _freeVisualData;
    size_t _quota = 0;
    bool _useVertexColours = false;
    size_t _maxChainElements = 10;
    float _updateInterval = 0.1f;
    float _deviation = 300;
    size_t _numberOfSegments = 2;
    bool _jump = false;
    PUBillboardChain::TexCoordDirection _texCoordDirection = PUBillboardChain::DIRECTION_V;

    friend struct CreateAccess;
};

NS_QL_END
