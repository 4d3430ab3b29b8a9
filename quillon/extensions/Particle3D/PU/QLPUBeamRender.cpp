/*
 * Draws a billboard chain for each visual particle that holds a slot, bent through randomly
 * displaced points between the system's origin and the particle. prepare makes a fixed pool of
 * chains and visual data; particleEmitted lends a free entry to a particle through its visualData
 * pointer, and particleExpired hides it and puts it back. updateRender moves the intermediate
 * points, and render threads a spline through them, writes the chain elements and draws all chains
 * together. Before prepare has made the chains, and again after tearDown, render draws nothing.
 */
#include "quillon/extensions/Particle3D/PU/QLPUBeamRender.h"

#include <algorithm>

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUSimpleSpline.h"

NS_QL_BEGIN

void PUParticle3DBeamVisualData::setVisible(bool visible, float width) {
    if (!billboardChain) return;
    // Width 0 hides the chain without removing its elements, so the slot can be shown again by
    // writing widths alone.
    const float w = visible ? width : 0.0f;
    for (size_t i = 0; i < billboardChain->getMaxChainElements(); ++i) {
        PUBillboardChain::Element element = billboardChain->getChainElement(chainIndex, i);
        element.width = w;
        billboardChain->updateChainElement(chainIndex, i, element);
    }
}

PUBeamRender::PUBeamRender() { _rotatesWithSystem = true; }

PUBeamRender::~PUBeamRender() {
    if (_particleSystem) tearDown();
}

PUBeamRender* PUBeamRender::create(const std::string& texFile) {
    return createAutoreleased<PUBeamRender>([&](PUBeamRender* render) {
        render->_texFile = texFile;
        return true;
    });
}

void PUBeamRender::setNumberOfSegments(size_t numberOfSegments) {
    _numberOfSegments = std::min(numberOfSegments, PUParticle3DBeamVisualData::kMaxSegments);
}

void PUBeamRender::setUseVertexColours(bool useVertexColours) {
    _useVertexColours = useVertexColours;
    if (_billboardChain) {
        _billboardChain->setUseVertexColours(useVertexColours);
        // A chain uses either vertex colours or texture coordinates, so turning one on turns the
        // other off. Before prepare there is no chain; the flag alone is kept, and prepare applies
        // it by calling this setter again.
        _billboardChain->setUseTextureCoords(!useVertexColours);
    }
}

size_t PUBeamRender::elementsPerChain() const {
    PUParticleSystem3D* system = ownerSystem();
    // Without a system the quota counts as 1, so the result is then the fit for a single chain.
    return PUBillboardChain::elementsPerChainFitting(_maxChainElements, system ? system->getParticleQuota() : 1);
}

size_t PUBeamRender::slotBytes() const {
    // the visual data with its points and its entries in the two lists, and the chain
    return sizeof(PUParticle3DBeamVisualData) + 2 * _numberOfSegments * sizeof(Vec3) +
           2 * sizeof(PUParticle3DBeamVisualData*) + PUBillboardChain::bytesPerChain(elementsPerChain());
}

void PUBeamRender::prepare() {
    PUParticleSystem3D* system = ownerSystem();
    if (!system) return;
    _quota = system->getRenderSlots();
    if (_quota == 0) return;  // the effect's bound left no slot: nothing to draw, nothing to listen to
    system->addListener(this);
    _billboardChain = new PUBillboardChain("", _texFile, 20, 1, true, true, true);
    _billboardChain->setDynamic(true);
    // elements a chain as the quota lets (the slots were weighed so), set before the chains so
    // that the rings are laid out once
    const size_t elements =
        PUBillboardChain::elementsPerChainWithin(_maxChainElements, system->getParticleQuota(), "PUBeamRender");
    _billboardChain->setMaxChainElements(elements);
    _billboardChain->setNumberOfChains(_quota);
    _billboardChain->setTextureCoordDirection(_texCoordDirection);
    setUseVertexColours(_useVertexColours);
    _billboardChain->setOtherTextureCoordRange(0.0f, 1.0f);
    _billboardChain->setDepthTest(_depthTest);
    _billboardChain->setDepthWrite(_depthWrite);
    const float width = _rendererScale.x * system->getDefaultWidth();
    _allVisualData.reserve(_quota);
    _freeVisualData.reserve(_quota);
    for (size_t i = 0; i < _quota; ++i) {
        // Each chain is filled to its full count here because setVisible and render overwrite
        // elements by index and add none.
        for (size_t j = 0; j < elements; ++j) {
            _billboardChain->addChainElement(
                i, PUBillboardChain::Element(Vec3(0, 0, 0), width, 0.0f, Vec4(1, 1, 1, 1), Quaternion::identity()));
        }
        // Entry i stays tied to chain i, whichever particle borrows it.
        auto* visualData = new PUParticle3DBeamVisualData(i, _billboardChain, _numberOfSegments);
        _allVisualData.push_back(visualData);
        _freeVisualData.push_back(visualData);
    }
}

void PUBeamRender::unPrepare() { tearDown(); }

void PUBeamRender::tearDown() {
    PUParticleSystem3D* system = ownerSystem();
    // The chain is null after the first teardown, so the destructor running after unPrepare stops
    // here and deletes nothing twice.
    if (!system || !_billboardChain) return;
    system->removeListener(this);
    delete _billboardChain;
    _billboardChain = nullptr;
    for (PUParticle3DBeamVisualData* visualData : _allVisualData) delete visualData;
    _allVisualData.clear();
    _freeVisualData.clear();
}

void PUBeamRender::particleEmitted(PUParticleSystem3D* particleSystem, PUParticle3D* particle) {
    // A particle that already holds an entry keeps it. When the pool is empty a new particle gets
    // none, and updateRender and render then skip it.
    if (particle->visualData || _freeVisualData.empty() || particle->particleType != PUParticle3D::VISUAL_PARTICLE) return;
    PUParticle3DBeamVisualData* visualData = _freeVisualData.back();
    particle->visualData = visualData;
    // The width has to be written again because expiry left the elements at 0; render replaces it
    // only for a particle with its own dimensions.
    visualData->setVisible(true, _rendererScale.x * particleSystem->getDefaultWidth());
    _freeVisualData.pop_back();
}

void PUBeamRender::particleExpired(PUParticleSystem3D* /*particleSystem*/, PUParticle3D* particle) {
    auto* visualData = static_cast<PUParticle3DBeamVisualData*>(particle->visualData);
    if (!visualData) return;
    visualData->setVisible(false, 0);
    _freeVisualData.push_back(visualData);
    particle->visualData = nullptr;
}

void PUBeamRender::updateRender(PUParticle3D* particle, float deltaTime, bool /*firstParticle*/) {
    auto* visualData = static_cast<PUParticle3DBeamVisualData*>(particle->visualData);
    PUParticleSystem3D* system = ownerSystem();
    if (!visualData || !system) return;
    visualData->timeToUpdate -= deltaTime;
    const size_t n = std::min(_numberOfSegments, visualData->segmentPoints.size());
    // The timer starts at 0, so the first update with a positive deltaTime picks targets at once.
    if (visualData->timeToUpdate < 0) {
        const Vec3 end = particle->position - system->getDerivedPosition();
        for (size_t k = 0; k < n; ++k) {
            const float rx = randomSignedUnitFloat();
            const float ry = randomSignedUnitFloat();
            const float rz = randomSignedUnitFloat();
            Vec3 perpendicular;
            // The cross product with a random vector gives a direction at right angles to the
            // beam, which throws the point sideways.
            Vec3::cross(end, Vec3(rx, ry, rz), &perpendicular);
            perpendicular.normalize();
            // With n = 2 the undisplaced points lie at 1/3 and 2/3 of the beam, so neither end is
            // moved. A deviation of 300 at renderer scale 1 puts each target 300 units to the
            // side.
            visualData->segmentTargets[k] =
                end * (static_cast<float>(k + 1) / static_cast<float>(n + 1)) +
                Vec3(_rendererScale.x * _deviation * perpendicular.x, _rendererScale.y * _deviation * perpendicular.y,
                     _rendererScale.z * _deviation * perpendicular.z);
        }
        // Adding the interval instead of resetting the timer keeps the overshoot: with an interval
        // of 0.1 and the timer at -0.02, the next wait is 0.08. After a very long frame the timer
        // can stay below zero, and the next update then picks targets again.
        visualData->timeToUpdate += _updateInterval;
    }
    for (size_t k = 0; k < n; ++k) {
        if (_jump) {
            visualData->segmentPoints[k] = visualData->segmentTargets[k];
        } else {
            // Closes a share of the gap equal to deltaTime: at 0.02 a point 50 units from its
            // target moves 1 unit. The points thus trail their targets, while _jump places them
            // there at once.
            visualData->segmentPoints[k] += (visualData->segmentTargets[k] - visualData->segmentPoints[k]) * deltaTime;
        }
    }
}

void PUBeamRender::render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) {
    auto* system = dynamic_cast<PUParticleSystem3D*>(particleSystem);
    if (!_isVisible || !system || system->getParticlePool().empty() || !_billboardChain) return;
    const Vec3 origin = system->getDerivedPosition();
    PUSimpleSpline spline;
    // what prepare gave each chain, which a script's request may exceed
    const size_t elements = _billboardChain->getMaxChainElements();
    for (Particle3D* base : system->getParticlePool().getActiveDataList()) {
        auto* particle = static_cast<PUParticle3D*>(base);
        auto* visualData = static_cast<PUParticle3DBeamVisualData*>(particle->visualData);
        if (!visualData) continue;
        // Points are relative to the system's origin, as in updateRender, so the spline starts at
        // (0, 0, 0).
        const Vec3 end = particle->position - origin;
        // One spline serves all beams; without the clear, the previous beam's points would run
        // into this one.
        spline.clear();
        spline.addPoint(Vec3(0, 0, 0));
        const size_t n = std::min(_numberOfSegments, visualData->segmentPoints.size());
        for (size_t k = 0; k < n; ++k) spline.addPoint(visualData->segmentPoints[k]);
        spline.addPoint(end);
        for (size_t j = 0; j < elements; ++j) {
            PUBillboardChain::Element element = _billboardChain->getChainElement(visualData->chainIndex, j);
            if (particle->ownDimensions) element.width = _rendererScale.x * particle->width;
            element.position = spline.interpolate(static_cast<float>(j) / static_cast<float>(elements));
            element.colour = particle->color;
            _billboardChain->updateChainElement(visualData->chainIndex, j, element);
        }
    }
    _billboardChain->render(renderer, transform, particleSystem);
}

PUBeamRender* PUBeamRender::clone() {
    PUBeamRender* render = create(_texFile);
    // Only settings are copied. The clone has no chain or pool until its own prepare runs.
    if (render) copyAttributesTo(render);
    return render;
}

void PUBeamRender::copyAttributesTo(PUBeamRender* render) {
    PURender::copyAttributesTo(render);
    render->setUseVertexColours(_useVertexColours);
    render->setMaxChainElements(_maxChainElements);
    render->setUpdateInterval(_updateInterval);
    render->setDeviation(_deviation);
    render->setNumberOfSegments(_numberOfSegments);
    render->setJump(_jump);
    render->setTexCoordDirection(_texCoordDirection);
}

NS_QL_END
