#pragma once
// quillon::PUBeamRender: draws every visual particle as a beam from the system's origin to the
// particle, a smooth curve through intermediate points thrown sideways at random and re-drawn
// at an interval.
#include <algorithm>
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

    // `segments` intermediate points (at most kMaxSegments), each at (0, 0, 0): as many as the
    // render draws, not the most it could, so that a slot costs what the script asks.
    PUParticle3DBeamVisualData(size_t index, PUBillboardChain* bbChain, size_t segments = kMaxSegments)
        : chainIndex(index),
          segmentPoints(std::min(segments, kMaxSegments)),
          segmentTargets(std::min(segments, kMaxSegments)),
          billboardChain(bbChain) {}
    // Hides the beam by giving every element width 0, or shows it at `width`.
    void setVisible(bool visible, float width);

    size_t chainIndex;
    std::vector<Vec3> segmentPoints;
    std::vector<Vec3> segmentTargets;
    float timeToUpdate = 0;
    PUBillboardChain* billboardChain;  // not owned
};

class PUBeamRender : public PURender, public PUListener {
public:
    static PUBeamRender* create(const std::string& texFile = "");
    ~PUBeamRender() override;

    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) override;
    // One chain and one visual data a slot, made for the slots the system gave (getRenderSlots);
    // none at all for none.
    void prepare() override;
    size_t slotBytes() const override;
    void unPrepare() override;
    void updateRender(PUParticle3D* particle, float deltaTime, bool firstParticle) override;
    PUBeamRender* clone() override;
    void copyAttributesTo(PUBeamRender* render);
    void particleEmitted(PUParticleSystem3D* particleSystem, PUParticle3D* particle) override;
    void particleExpired(PUParticleSystem3D* particleSystem, PUParticle3D* particle) override;

    void setUseVertexColours(bool useVertexColours);
    bool isUseVertexColours() const { return _useVertexColours; }
    // Elements a chain as asked; prepare gives each chain fewer when the quota times this is
    // past PUBillboardChain::kMaxElementsInAll (elementsPerChain: what it gives).
    void setMaxChainElements(size_t maxChainElements) { _maxChainElements = maxChainElements; }
    size_t getMaxChainElements() const { return _maxChainElements; }
    size_t elementsPerChain() const;
    void setUpdateInterval(float updateInterval) { _updateInterval = updateInterval; }
    float getUpdateInterval() const { return _updateInterval; }
    void setDeviation(float deviation) { _deviation = deviation; }
    float getDeviation() const { return _deviation; }
    // The beam holds at most 100 intermediate points: larger counts are clamped to it. A render
    // already prepared draws at most the points its beams were made with.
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
    size_t _quota = 0;  // the chains made: the system's render slots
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
