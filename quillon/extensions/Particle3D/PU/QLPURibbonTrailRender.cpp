#include "quillon/extensions/Particle3D/PU/QLPURibbonTrailRender.h"

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/extensions/Particle3D/PU/QLPURibbonTrail.h"

NS_QL_BEGIN

const Vec4 PURibbonTrailRender::DEFAULT_INITIAL_COLOUR(1, 1, 1, 1);
const Vec4 PURibbonTrailRender::DEFAULT_COLOUR_CHANGE(0.5f, 0.5f, 0.5f, 0.5f);

void PURibbonTrailVisualData::setVisible(bool visible) {
    if (visible && !addedToTrail) {
        trail->addNode(node);
        addedToTrail = true;
    } else if (!visible && addedToTrail) {
        trail->removeNode(node);
        addedToTrail = false;
    }
}

PURibbonTrailRender::PURibbonTrailRender() { _rotatesWithSystem = false; }

PURibbonTrailRender::~PURibbonTrailRender() {
    if (_particleSystem) tearDown();
}

PURibbonTrailRender* PURibbonTrailRender::create(const std::string& texFile) {
    return createAutoreleased<PURibbonTrailRender>([&](PURibbonTrailRender* render) {
        render->_texFile = texFile;
        return true;
    });
}

void PURibbonTrailRender::setTrailLength(float trailLength) {
    _trailLength = trailLength;
    _lengthSet = true;
}

void PURibbonTrailRender::setTrailWidth(float trailWidth) {
    _trailWidth = trailWidth;
    _widthSet = true;
}

namespace {
// The elements a chain of a new trail has until it is given its own count (0 is refused).
constexpr size_t kNewTrailElements = 20;
}  // namespace

size_t PURibbonTrailRender::elementsPerChain() const {
    PUParticleSystem3D* system = ownerSystem();
    const size_t elements =
        PUBillboardChain::elementsPerChainFitting(_maxChainElements, system ? system->getParticleQuota() : 1);
    return elements == 0 ? kNewTrailElements : elements;
}

size_t PURibbonTrailRender::slotBytes() const {
    // the node (and its entry among its parent's children), the visual data and its entries in
    // the two lists, and the chain
    return sizeof(Node) + sizeof(void*) + sizeof(PURibbonTrailVisualData) + 2 * sizeof(PURibbonTrailVisualData*) +
           PURibbonTrail::bytesPerChain(elementsPerChain());
}

void PURibbonTrailRender::prepare() {
    PUParticleSystem3D* system = ownerSystem();
    if (!system) return;
    system->addListener(this);
    _quota = system->getRenderSlots();
    if (_quota == 0) return;  // the effect's bound left no slot: no node, no trail
    if (!_childNode) {
        Node* parent = system->getParent();
        if (parent) {
            _childNode = Node::create();
            parent->addChild(_childNode);
        }
    }
    if (!_childNode) return;
    _trail = new PURibbonTrail("", _texFile, kNewTrailElements, 1, true, true);
    // elements a chain as the quota lets (the slots were weighed so), set before the chains so
    // that the rings are laid out once
    _trail->setMaxChainElements(
        PUBillboardChain::elementsPerChainWithin(_maxChainElements, system->getParticleQuota(), "PURibbonTrailRender"));
    _trail->setNumberOfChains(_quota);
    _trail->setTrailLength(_rendererScale.y * (_lengthSet ? _trailLength : system->getDefaultHeight()));
    _trail->setUseVertexColours(_useVertexColours);
    _allVisualData.reserve(_quota);
    _freeVisualData.reserve(_quota);
    for (size_t i = 0; i < _quota; ++i) {
        Node* node = Node::create();
        _childNode->addChild(node);
        auto* visualData = new PURibbonTrailVisualData(node, _trail);
        visualData->index = i;
        _allVisualData.push_back(visualData);
        _freeVisualData.push_back(visualData);
        if (_randomInitialColour) {
            const float r = randomUnitFloat();
            const float g = randomUnitFloat();
            const float b = randomUnitFloat();
            _trail->setInitialColour(i, r, g, b, 1.0f);
        } else {
            _trail->setInitialColour(i, _initialColour);
        }
        _trail->setColourChange(i, _colourChange);
        _trail->setInitialWidth(i, _rendererScale.x * (_widthSet ? _trailWidth : system->getDefaultWidth()));
    }
    _trail->setParentNode(_childNode);
    _trail->setDepthTest(_depthTest);
    _trail->setDepthWrite(_depthWrite);
}

void PURibbonTrailRender::unPrepare() { tearDown(); }

void PURibbonTrailRender::tearDown() {
    PUParticleSystem3D* system = ownerSystem();
    // Registered in prepare even when no trail was built: always leave the listeners.
    if (system) system->removeListener(this);
    if (!system || !_trail || !_childNode) return;
    _trail->setParentNode(nullptr);
    delete _trail;
    _trail = nullptr;
    for (PURibbonTrailVisualData* visualData : _allVisualData) delete visualData;
    _allVisualData.clear();
    _freeVisualData.clear();
    _childNode->removeAllChildren();
    if (_childNode->getParent()) _childNode->getParent()->removeChild(_childNode, true);
    _childNode = nullptr;
}

void PURibbonTrailRender::updateRender(PUParticle3D* /*particle*/, float deltaTime, bool firstParticle) {
    // A time update per particle: the shared fade timer counts them. The nodes only move in
    // render, so the frame's first one follows them all; the later ones would find every head
    // where it already is but those one element length from the element behind it, which get
    // one more element, and the trail follows just those (every node in every update would grow
    // with the square of the count).
    if (_trail) _trail->timeUpdate(deltaTime, firstParticle);
}

void PURibbonTrailRender::updateTrailsFromPool(ParticlePool& pool) {
    for (Particle3D* base : pool.getActiveDataList()) {
        auto* particle = static_cast<PUParticle3D*>(base);
        if (!particle->visualData && !_freeVisualData.empty()) {
            particle->visualData = _freeVisualData.back();
            _freeVisualData.pop_back();
        }
        auto* visualData = static_cast<PURibbonTrailVisualData*>(particle->visualData);
        if (!visualData) continue;
        visualData->node->setPosition3D(particle->position);
        // Kept as trails have always done it: the own width goes to the chain numbered like the
        // visual data, which need not be the chain the trail gave its node.
        if (particle->particleType == PUParticle3D::VISUAL_PARTICLE && particle->ownDimensions)
            _trail->setInitialWidth(visualData->index, particle->width);
        visualData->setVisible(true);
    }
}

void PURibbonTrailRender::render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) {
    auto* system = dynamic_cast<PUParticleSystem3D*>(particleSystem);
    if (!_isVisible || !_trail || !system) return;
    // The fade the frame's later time updates left due belongs to the trails as they are now:
    // before a node moves or a new trail starts.
    _trail->applyPendingChange();
    bool draw = false;
    if (!system->getParticlePool().empty()) {
        updateTrailsFromPool(system->getParticlePool());
        draw = true;
    }
    for (auto& entry : system->getEmittedEmitterPools()) {
        updateTrailsFromPool(entry.second);
        draw = true;
    }
    for (auto& entry : system->getEmittedSystemPools()) {
        updateTrailsFromPool(entry.second);
        draw = true;
    }
    if (draw) _trail->render(renderer, transform, particleSystem);
}

void PURibbonTrailRender::setRenderScale(const Vec3& scale) {
    _rendererScale = scale;
    if (!_trail) return;
    _trail->setTrailLength(scale.y * _trailLength);
    for (size_t i = 0; i < _trail->getNumberOfChains(); ++i) _trail->setInitialWidth(i, scale.x * _trailWidth);
}

void PURibbonTrailRender::particleExpired(PUParticleSystem3D* /*particleSystem*/, PUParticle3D* particle) {
    if (particle->visualData) static_cast<PURibbonTrailVisualData*>(particle->visualData)->setVisible(false);
}

PURibbonTrailRender* PURibbonTrailRender::clone() {
    PURibbonTrailRender* render = create(_texFile);
    if (render) copyAttributesTo(render);
    return render;
}

void PURibbonTrailRender::copyAttributesTo(PURibbonTrailRender* render) {
    PURender::copyAttributesTo(render);
    render->setUseVertexColours(_useVertexColours);
    render->setMaxChainElements(_maxChainElements);
    render->setTrailLength(_trailLength);
    render->setTrailWidth(_trailWidth);
    render->setRandomInitialColour(_randomInitialColour);
    render->setInitialColour(_initialColour);
    render->setColourChange(_colourChange);
}

NS_QL_END
