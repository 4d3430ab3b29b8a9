/*
 * Shows particles as instances of a model by keeping a list of retained nodes and visiting one for
 * each live particle. The first draw loads the nodes and measures the model; each later draw pairs
 * the k-th active particle with the k-th node and gives it a fresh matrix, colour and opacity.
 * Nodes belong to no particular particle, so nothing may be kept on them between frames. reset()
 * empties the list, which makes the next draw load it again.
 */
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DModelRender.h"

#include <vector>

#include "quillon/3d/QLMesh.h"
#include "quillon/3d/QLSprite3D.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"

NS_QL_BEGIN

PUParticle3DModelRender::PUParticle3DModelRender() { _rotatesWithSystem = true; }

PUParticle3DModelRender::~PUParticle3DModelRender() {
    for (Sprite3D* sprite : _spriteList) sprite->release();
}

PUParticle3DModelRender* PUParticle3DModelRender::create(const std::string& modelFile, const std::string& texFile) {
    return createAutoreleased<PUParticle3DModelRender>([&](PUParticle3DModelRender* render) {
        render->_modelFile = modelFile;
        render->_textureFile = texFile;
        return true;
    });
}

// Counts the objects themselves and the list's pointer, not the memory that a node or mesh
// allocates for itself.
size_t PUParticle3DModelRender::slotBytes() const { return sizeof(Sprite3D) + sizeof(Mesh) + sizeof(Sprite3D*); }

void PUParticle3DModelRender::reset() {
    for (Sprite3D* sprite : _spriteList) sprite->release();
    _spriteList.clear();
}

PUParticle3DModelRender* PUParticle3DModelRender::clone() {
    PUParticle3DModelRender* render = create(_modelFile, _textureFile);
    if (render) copyAttributesTo(render);
    return render;
}

void PUParticle3DModelRender::copyAttributesTo(PUParticle3DModelRender* render) { PURender::copyAttributesTo(render); }

namespace {
// A model side of no length would divide the particle's size by zero: take it as one unit.
float modelScaleFor(float particleSize, float modelSize) {
    // A width of 10 on a model 4 wide gives a scale of 2.5; on a model of no width it gives 10.
    return modelSize > 0 ? particleSize / modelSize : particleSize;
}
}  // namespace

void PUParticle3DModelRender::render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) {
    auto* system = dynamic_cast<PUParticleSystem3D*>(particleSystem);
    if (!_isVisible || !system) return;
    if (_spriteList.empty()) {
        if (system->getRenderSlots() == 0) return;  // the effect's bound left this technique no slot
        // A failed load is skipped, so the list can end up shorter than the slot count. The blend
        // function is read from the system here only, when a node is made.
        for (size_t i = 0; i < system->getRenderSlots(); ++i) {
            // the model node refuses names this short by assertion: fail the way a missing file does
            Sprite3D* sprite = _modelFile.size() >= 4 ? Sprite3D::create(_modelFile) : nullptr;
            if (!sprite) {
                log("failed to load file %s", _modelFile.c_str());
                continue;
            }
            if (!_textureFile.empty()) sprite->setTexture(_textureFile);
            sprite->setBlendFunc(system->getBlendFunc());
            sprite->setCullFaceEnabled(false);
            sprite->retain();
            _spriteList.push_back(sprite);
        }
        // With no node loaded the render hides itself, otherwise every draw would try the file
        // again for each slot.
        if (_spriteList.empty()) {
            _isVisible = false;
            return;
        }
        // One measurement serves all nodes, since they are loaded from the same file.
        const AABB& aabb = _spriteList[0]->getAABB();
        _spriteSize = aabb._max - aabb._min;
    }
    Quaternion q;
    transform.decompose(nullptr, &q, nullptr);
    size_t k = 0;
    const ParticlePool::PoolList& pool = system->getParticlePool().getActiveDataList();
    // Walks a copy of the pointers, so a change to the pool's list during the visits cannot
    // invalidate this loop.
    const std::vector<Particle3D*> active(pool.begin(), pool.end());
    for (Particle3D* base : active) {
        if (k >= _spriteList.size()) break;
        auto* particle = static_cast<PUParticle3D*>(base);
        Mat4 rotMat;
        // The particle's own orientation applies first, then the system's rotation.
        Mat4::createRotation(q * particle->orientation, &rotMat);
        Mat4 sclMat;
        sclMat.m[0] = modelScaleFor(particle->width, _spriteSize.x);
        sclMat.m[5] = modelScaleFor(particle->height, _spriteSize.y);
        sclMat.m[10] = modelScaleFor(particle->depth, _spriteSize.z);
        // Scaling comes before rotation, so width, height and depth follow the model's own axes.
        // The position is then written straight into the translation cells.
        Mat4 world = rotMat * sclMat;
        world.m[12] = particle->position.x;
        world.m[13] = particle->position.y;
        world.m[14] = particle->position.z;
        Sprite3D* sprite = _spriteList[k];
        if (sprite->getCameraMask() != system->getCameraMask()) sprite->setCameraMask(system->getCameraMask(), true);
        // The mask keeps the low eight bits: 1.0 gives 255, while 1.5 gives 382 and wraps to 126.
        sprite->setColor(Color3B(static_cast<uint8_t>(static_cast<int>(particle->color.x * 255) & 0xFF),
                                 static_cast<uint8_t>(static_cast<int>(particle->color.y * 255) & 0xFF),
                                 static_cast<uint8_t>(static_cast<int>(particle->color.z * 255) & 0xFF)));
        sprite->setOpacity(static_cast<uint8_t>(static_cast<int>(particle->color.w * 255) & 0xFF));
        sprite->visit(renderer, world, 3);
        ++k;
    }
}

NS_QL_END
