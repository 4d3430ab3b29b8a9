#pragma once
// quillon::PURibbonTrailRender: draws every particle as a ribbon trailing behind it: one plain
// node per render slot follows its particle, and one ribbon trail follows the nodes.
#include <string>
#include <vector>

#include "quillon/extensions/Particle3D/PU/QLPUListener.h"
#include "quillon/extensions/Particle3D/PU/QLPURender.h"
#include "quillon/math/QLVec4.h"

NS_QL_BEGIN

class Node;
class ParticlePool;
class PURibbonTrail;

// One slot's node, reached from the particle through its visual data.
class PURibbonTrailVisualData : public Ref {
public:
    PURibbonTrailVisualData(Node* sceneNode, PURibbonTrail* ribbonTrail) : node(sceneNode), trail(ribbonTrail) {}
    virtual void setVisible(bool visible);

    Node* node;  // not retained: the render's child node holds it
    bool addedToTrail = false;
    PURibbonTrail* trail;  // not owned
    size_t index = 0;
};

class PURibbonTrailRender : public PURender, public PUListener {
public:
    static PURibbonTrailRender* create(const std::string& texFile = "");
    ~PURibbonTrailRender() override;

    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) override;
    void setRenderScale(const Vec3& scale) override;
    // One node, visual data and chain a slot, made for the slots the system gave
    // (getRenderSlots); none at all for none.
    void prepare() override;
    size_t slotBytes() const override;
    void unPrepare() override;
    void updateRender(PUParticle3D* particle, float deltaTime, bool firstParticle) override;
    PURibbonTrailRender* clone() override;
    void copyAttributesTo(PURibbonTrailRender* render);
    void particleEmitted(PUParticleSystem3D* /*particleSystem*/, PUParticle3D* /*particle*/) override {}
    void particleExpired(PUParticleSystem3D* particleSystem, PUParticle3D* particle) override;

    void setUseVertexColours(bool useVertexColours) { _useVertexColours = useVertexColours; }
    bool isUseVertexColours() const { return _useVertexColours; }
    // Elements a chain as asked; prepare gives each chain fewer when the quota times this is
    // past PUBillboardChain::kMaxElementsInAll (elementsPerChain: what it gives).
    void setMaxChainElements(size_t maxChainElements) { _maxChainElements = maxChainElements; }
    size_t getMaxChainElements() const { return _maxChainElements; }
    size_t elementsPerChain() const;
    void setTrailLength(float trailLength);
    float getTrailLength() const { return _trailLength; }
    void setTrailWidth(float trailWidth);
    float getTrailWidth() const { return _trailWidth; }
    void setRandomInitialColour(bool randomInitialColour) { _randomInitialColour = randomInitialColour; }
    bool isRandomInitialColour() const { return _randomInitialColour; }
    void setInitialColour(const Vec4& colour) { _initialColour = colour; }
    const Vec4& getInitialColour() const { return _initialColour; }
    void setColourChange(const Vec4& change) { _colourChange = change; }
    const Vec4& getColourChange() const { return _colourChange; }

    PURibbonTrail* getTrail() const { return _trail; }
    Node* getChildNode() const { return _childNode; }

    static const Vec4 DEFAULT_INITIAL_COLOUR;
    static const Vec4 DEFAULT_COLOUR_CHANGE;

protected:
    PURibbonTrailRender();
    void tearDown();
    void updateTrailsFromPool(ParticlePool& pool);

    std::vector<PURibbonTrailVisualData*> _allVisualData;  // owned
    std::vector<PURibbonTrailVisualData*> _freeVisualData;
    size_t _quota = 0;  // the slots made: the system's render slots
    PURibbonTrail* _trail = nullptr;  // owned
    bool _useVertexColours = true;
    size_t _maxChainElements = 10;
    float _trailLength = 400;
    float _trailWidth = 5;
    bool _randomInitialColour = true;
    bool _lengthSet = false;
    bool _widthSet = false;
    Vec4 _initialColour = DEFAULT_INITIAL_COLOUR;
    Vec4 _colourChange = DEFAULT_COLOUR_CHANGE;
    Node* _childNode = nullptr;  // not retained: its parent holds it
    std::string _texFile;

    friend struct CreateAccess;
};

NS_QL_END
