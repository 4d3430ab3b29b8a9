/*
 * Turns live particles into textured boxes, all in one mesh that is refilled on the CPU at each
 * draw. The first draw with something to show sizes the buffers and writes the index array; later
 * draws rewrite just the vertices there, since box p keeps vertices 8p to 8p+7. render() fills the
 * arrays inherited from the entity render and passes the used counts to submit(), which uploads
 * and queues them. initRenderResources() has to come first, because submit() queues nothing
 * without a program state.
 */
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DBoxRender.h"

#include <algorithm>

#include "quillon/2d/QLCamera.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/renderer/QLVertexIndexBuffer.h"

NS_QL_BEGIN

PUParticle3DBoxRender::PUParticle3DBoxRender() { _rotatesWithSystem = false; }

PUParticle3DBoxRender* PUParticle3DBoxRender::create(const std::string& texFile) {
    return createAutoreleased<PUParticle3DBoxRender>([&](PUParticle3DBoxRender* render) {
        render->initRenderResources(texFile);
        render->_textureFile = texFile;
        return true;
    });
}

PUParticle3DBoxRender* PUParticle3DBoxRender::clone() {
    PUParticle3DBoxRender* render = create(_textureFile);
    if (render) PURender::copyAttributesTo(render);
    return render;
}

// Needs _indices already resized to 36 * count, as it writes without a bounds check. For p = 2 the
// base is 16, so the first triangle 0, 2, 3 becomes 16, 18, 19. The cast loses nothing up to 8,192
// boxes, where the last number is 8 * 8191 + 7 = 65535.
void PUParticle3DBoxRender::buildIndices(size_t count) {
    static const uint16_t faces[36] = {0, 2, 3, 0, 1, 2, 1, 7, 2, 1, 4, 7, 4, 6, 7, 4, 5, 6,
                                       5, 3, 6, 5, 0, 3, 3, 7, 6, 3, 2, 7, 5, 1, 0, 5, 4, 1};
    // size_t counters: every slot the buffers hold gets its own twelve triangles
    for (size_t p = 0; p < count; ++p) {
        const size_t base = 8 * p;
        for (size_t k = 0; k < 36; ++k) _indices[36 * p + k] = static_cast<uint16_t>(base + faces[k]);
    }
}

void PUParticle3DBoxRender::render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) {
    auto* system = dynamic_cast<PUParticleSystem3D*>(particleSystem);
    if (!_isVisible || !system) return;
    const ParticlePool& pool = system->getParticlePool();
    if (pool.empty()) return;
    const Camera* camera = Camera::getVisitingCamera();
    if (!camera) return;
    const Mat4 cameraMat = camera->getNodeToWorldTransform();
    const Vec3 backward(cameraMat.m[8], cameraMat.m[9], cameraMat.m[10]);
    // Each buffer is tested on its own: if the index buffer cannot be made, the next draw keeps
    // the vertex buffer and retries only the other.
    if (!_vertexBuffer || !_indexBuffer) {
        // eight 16-bit vertex numbers per box: one mesh holds 8,192 boxes
        const size_t slots =
            std::min(drawableSlots(system->getParticleQuota(), 8, "PUParticle3DBoxRender"), system->getRenderSlots());
        if (slots == 0) return;  // the effect's bound left this technique no slot
        if (!_vertexBuffer) {
            _vertexBuffer = VertexBuffer::create(sizeof(Vertex), static_cast<int>(8 * slots), GL_STATIC_DRAW);
            if (!_vertexBuffer) {
                log("PUParticle3DBoxRender::render create vertex buffer failed");
                return;
            }
            _vertexBuffer->retain();
            _vertices.resize(8 * slots);
        }
        if (!_indexBuffer) {
            _indexBuffer = IndexBuffer::create(IndexBuffer::IndexType::INDEX_TYPE_SHORT_16,
                                               static_cast<int>(36 * slots), GL_STATIC_DRAW);
            if (!_indexBuffer) {
                log("PUParticle3DBoxRender::render create index buffer failed");
                return;
            }
            _indexBuffer->retain();
            _indices.resize(36 * slots);
            buildIndices(slots);
            _bufferSlots = slots;
        }
    }
    static const float corners[8][5] = {{-1, -1, 1, 0, 0.75f}, {1, -1, 1, 0, 0.25f},  {1, 1, 1, 0.5f, 0.25f},
                                        {-1, 1, 1, 0.5f, 0.75f}, {1, -1, -1, 0, 0},   {-1, -1, -1, 0, 1},
                                        {-1, 1, -1, 0.5f, 1},   {1, 1, -1, 0.5f, 0}};
    size_t vertexIndex = 0;
    size_t index = 0;
    for (Particle3D* base : pool.getActiveDataList()) {
        // Particles beyond the last slot stay undrawn, which keeps the writes inside both arrays.
        if (vertexIndex + 8 > _vertices.size() || index / 36 >= _bufferSlots) break;
        auto* particle = static_cast<PUParticle3D*>(base);
        const float hw = particle->width * 0.5f;
        const float hh = particle->height * 0.5f;
        const float hd = particle->depth * 0.5f;
        // The z rotation turns the texture coordinates about the camera's backward axis; the box
        // itself stays aligned to the axes.
        Mat4 texRot;
        Mat4::createRotation(backward, particle->zRotation, &texRot);
        for (int c = 0; c < 8; ++c) {
            Vertex& v = _vertices[vertexIndex + c];
            // A particle at (10, 0, 0) of width 4, height 2 and depth 6 puts corner 2 at (12, 1,
            // 3).
            v.position = particle->position + Vec3(corners[c][0] * hw, corners[c][1] * hh, corners[c][2] * hd);
            v.color = particle->color;
            const Vec3 t = texRot * Vec3(corners[c][3], corners[c][4], 0);
            v.uv = Vec2(t.x, t.y);
        }
        vertexIndex += 8;
        index += 36;
    }
    submit(renderer, transform, system, vertexIndex, index);
}

NS_QL_END
