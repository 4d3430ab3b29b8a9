/*
 * Turns the active particles of a system into spheres in one vertex array and submits them in a
 * single call. On the first render with work to do, the buffers are created and a template of
 * identical unit spheres, one per slot, is built together with its index list. Later frames only
 * transform template vertices into the working array, so the indices stay fixed while positions,
 * colours and texture coordinates change.
 */
#include "quillon/extensions/Particle3D/PU/QLPUSphereRender.h"

#include <algorithm>
#include <cmath>

#include "quillon/2d/QLCamera.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/renderer/QLVertexIndexBuffer.h"

NS_QL_BEGIN

PUSphereRender::PUSphereRender() { _rotatesWithSystem = false; }

PUSphereRender* PUSphereRender::create(const std::string& texFile) {
    return createAutoreleased<PUSphereRender>([&](PUSphereRender* render) {
        render->initRenderResources(texFile);
        // Kept so that clone() can go through create() with the same texture.
        render->_textureFile = texFile;
        return true;
    });
}

PUSphereRender* PUSphereRender::clone() {
    PUSphereRender* render = create(_textureFile);
    if (render) copyAttributesTo(render);
    return render;
}

void PUSphereRender::copyAttributesTo(PUSphereRender* render) {
    PURender::copyAttributesTo(render);
    // Set these before the target first renders: its buffers and template are sized from them and
    // are not rebuilt afterwards.
    render->_numberOfRings = _numberOfRings;
    render->_numberOfSegments = _numberOfSegments;
}

void PUSphereRender::buildSphereTemplate(size_t count) {
    // Rings run from pole to pole over half a turn, segments round the axis over a full turn; with
    // 16 of each the steps are 11.25 and 22.5 degrees.
    const float ringStep = static_cast<float>(3.141592653589793 / _numberOfRings);
    const float segmentStep = static_cast<float>(2.0 * 3.141592653589793 / _numberOfSegments);
    // size_t counters: slots past the 16-bit range of a counter would overwrite the first ones
    size_t vertexNumber = 0;
    size_t indexPosition = 0;
    _vertexTemplate.clear();
    for (size_t slot = 0; slot < count; ++slot) {
        for (unsigned short ring = 0; ring <= _numberOfRings; ++ring) {
            const float r0 = std::sin(ring * ringStep);
            const float y0 = std::cos(ring * ringStep);
            // The inclusive bound adds a vertex at the place of segment 0 but with u = 1 instead
            // of 0, so the texture can close at the seam. 16 segments give 17 vertices per ring
            // and 289 per sphere.
            for (unsigned short seg = 0; seg <= _numberOfSegments; ++seg) {
                Vertex v;
                v.position = Vec3(r0 * std::sin(seg * segmentStep), y0, r0 * std::cos(seg * segmentStep));
                v.color = Vec4(1, 1, 1, 1);
                v.uv = Vec2(static_cast<float>(seg) / _numberOfSegments,
                            1.0f - static_cast<float>(ring) / _numberOfRings);
                // The last ring has no ring below it, so it adds vertices but no triangles: 16 x
                // 17 x 6 = 1632 indices per sphere.
                if (ring != _numberOfRings) {
                    const size_t s = _numberOfSegments;
                    _indices[indexPosition++] = static_cast<uint16_t>(vertexNumber + s + 1);
                    _indices[indexPosition++] = static_cast<uint16_t>(vertexNumber);
                    _indices[indexPosition++] = static_cast<uint16_t>(vertexNumber + s);
                    _indices[indexPosition++] = static_cast<uint16_t>(vertexNumber + s + 1);
                    _indices[indexPosition++] = static_cast<uint16_t>(vertexNumber + 1);
                    _indices[indexPosition++] = static_cast<uint16_t>(vertexNumber);
                }
                ++vertexNumber;
                _vertexTemplate.push_back(v);
            }
        }
    }
}

void PUSphereRender::render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) {
    auto* system = dynamic_cast<PUParticleSystem3D*>(particleSystem);
    if (!_isVisible || !system) return;
    const ParticlePool& pool = system->getParticlePool();
    if (pool.empty()) return;
    const Camera* camera = Camera::getVisitingCamera();
    if (!camera) return;
    const Mat4 cameraMat = camera->getNodeToWorldTransform();
    // The third column is the camera's own z axis in world space, which points against the view
    // direction.
    const Vec3 backward(cameraMat.m[8], cameraMat.m[9], cameraMat.m[10]);
    const size_t vertexPerSphere = static_cast<size_t>(_numberOfRings + 1) * (_numberOfSegments + 1);
    const size_t indexPerSphere = static_cast<size_t>(_numberOfRings) * (_numberOfSegments + 1) * 6;
    if (!_vertexBuffer || !_indexBuffer) {
        // one mesh of 16-bit vertex numbers holds 226 spheres of 16 x 16
        const size_t slots = std::min(drawableSlots(system->getParticleQuota(), vertexPerSphere, "PUSphereRender"),
                                      system->getRenderSlots());
        if (slots == 0) return;  // the effect's bound left this technique no slot
        if (!_vertexBuffer) {
            _vertexBuffer =
                VertexBuffer::create(sizeof(Vertex), static_cast<int>(vertexPerSphere * slots), GL_STATIC_DRAW);
            if (!_vertexBuffer) {
                log("PUSphereRender::render create vertex buffer failed");
                return;
            }
            _vertexBuffer->retain();
            _vertices.resize(vertexPerSphere * slots);
        }
        if (!_indexBuffer) {
            _indexBuffer = IndexBuffer::create(IndexBuffer::IndexType::INDEX_TYPE_SHORT_16,
                                               static_cast<int>(indexPerSphere * slots), GL_STATIC_DRAW);
            if (!_indexBuffer) {
                log("PUSphereRender::render create index buffer failed");
                return;
            }
            _indexBuffer->retain();
            _indices.resize(indexPerSphere * slots);
            // _indices must already have its full size here, as the template builder writes into
            // it by position.
            buildSphereTemplate(slots);
            _bufferSlots = slots;
        }
    }
    size_t vertexIndex = 0;
    size_t index = 0;
    for (Particle3D* base : pool.getActiveDataList()) {
        // Particles beyond the built slots are not drawn. With 226 slots there are 65314 vertices,
        // and a 227th sphere would need 65603.
        if (vertexIndex + vertexPerSphere > _vertices.size() || vertexIndex + vertexPerSphere > _vertexTemplate.size())
            break;
        auto* particle = static_cast<PUParticle3D*>(base);
        // The template has radius 1, so half the width is the scale.
        const float radius = particle->width * 0.5f;
        Mat4 world;
        Mat4::createRotation(particle->orientation, &world);
        Mat4 scale;
        Mat4::createScale(radius, radius, radius, &scale);
        world = world * scale;
        // The translation is written after the product, so the radius does not scale it.
        world.m[12] = particle->position.x;
        world.m[13] = particle->position.y;
        world.m[14] = particle->position.z;
        Mat4 texRot;
        Mat4::createRotation(backward, particle->zRotation, &texRot);
        for (size_t k = 0; k < vertexPerSphere; ++k) {
            // Each slot holds the same sphere, so reading at vertexIndex + k gives the same vertex
            // as reading at k.
            const Vertex& t = _vertexTemplate[vertexIndex + k];
            Vertex& v = _vertices[vertexIndex + k];
            world.transformPoint(t.position, &v.position);
            v.color = particle->color;
            const Vec3 uv = texRot * Vec3(t.uv.x, t.uv.y, 0);
            v.uv = Vec2(uv.x, uv.y);
        }
        vertexIndex += vertexPerSphere;
        // The indices were written with the template, so here they are only counted: 3 particles
        // submit 867 vertices and 4896 indices.
        index += indexPerSphere;
    }
    submit(renderer, transform, system, vertexIndex, index);
}

NS_QL_END
