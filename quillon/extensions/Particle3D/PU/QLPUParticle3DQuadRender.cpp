/*
 * Builds one camera-facing or direction-bound quad per live particle and submits them all as a
 * single mesh. render() first fixes the axes that are common to the whole system, then for each
 * particle picks the texture frame, adjusts the axes if the type depends on the particle, and
 * writes four vertices. Rotation is applied either to the corners or to the texture coordinates.
 * Index data depends on the quad's number alone, so it is kept between frames and uploaded again
 * only when more quads are drawn than before.
 */
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DQuadRender.h"

#include <algorithm>
#include <cmath>

#include "quillon/2d/QLCamera.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/renderer/QLVertexIndexBuffer.h"

NS_QL_BEGIN

PUParticle3DQuadRender::PUParticle3DQuadRender() { _rotatesWithSystem = false; }

PUParticle3DQuadRender* PUParticle3DQuadRender::create(const std::string& texFile) {
    return createAutoreleased<PUParticle3DQuadRender>([&](PUParticle3DQuadRender* render) {
        if (!render->initRenderResources(texFile)) return false;
        render->_textureFile = texFile;
        return true;
    });
}

// The perpendicular types take their facing from a direction and not from the camera, so they can
// be seen from behind and are drawn without culling.
void PUParticle3DQuadRender::setType(Type type) {
    _type = type;
    _stateBlock->setCullFace(!(type == PERPENDICULAR_COMMON || type == PERPENDICULAR_SELF));
}

// Zero is ignored, which keeps the step finite and the divisor in selectTextureCoords() non-zero.
// The step always has to match the count: 4 rows give 0.25.
void PUParticle3DQuadRender::setTextureCoordsRows(unsigned short rows) {
    if (rows == 0) return;
    _textureCoordsRows = rows;
    _textureCoordsRowStep = 1.0f / rows;
}

void PUParticle3DQuadRender::setTextureCoordsColumns(unsigned short columns) {
    if (columns == 0) return;
    _textureCoordsColumns = columns;
    _textureCoordsColumnStep = 1.0f / columns;
}

// The pairs are counted in half widths and half heights. The first, (1, -1), moves the corner at
// -halfWidth + halfHeight onto the particle's position. A value outside the range is treated as
// CENTER.
void PUParticle3DQuadRender::originOffset(int& offsetX, int& offsetY) const {
    static const int offsets[9][2] = {{1, -1}, {0, -1}, {-1, -1}, {1, 0}, {0, 0}, {-1, 0}, {1, 1}, {0, 1}, {-1, 1}};
    const int o = (_origin >= TOP_LEFT && _origin <= BOTTOM_RIGHT) ? _origin : CENTER;
    offsetX = offsets[o][0];
    offsetY = offsets[o][1];
}

// Frames are numbered along the rows, with row 0 at the highest v. With 2 rows and 4 columns,
// frame 5 is row 1, column 1, so flipped is 0 and the frame spans (0.25, 0) to (0.5, 0.5). The
// frame number must stay below rows * columns, or the unsigned row subtraction wraps. A
// single-frame texture leaves the particle's coordinates untouched.
void PUParticle3DQuadRender::selectTextureCoords(PUParticle3D* particle) {
    if (_textureCoordsRows == 1 && _textureCoordsColumns == 1) return;
    const unsigned short k = particle->textureCoordsCurrent;
    const auto row = static_cast<unsigned short>(k / _textureCoordsColumns);
    const auto col = static_cast<unsigned short>(k - _textureCoordsColumns * row);
    const auto flipped = static_cast<unsigned short>(_textureCoordsRows - row - 1);
    particle->uvLeftBottom = Vec2(_textureCoordsColumnStep * col, _textureCoordsRowStep * flipped);
    particle->uvRightTop =
        Vec2(particle->uvLeftBottom.x + _textureCoordsColumnStep, particle->uvLeftBottom.y + _textureCoordsRowStep);
}

void PUParticle3DQuadRender::writeTriangle(size_t index, unsigned short v0, unsigned short v1, unsigned short v2) {
    _indices[index] = v0;
    _indices[index + 1] = v1;
    _indices[index + 2] = v2;
}

void PUParticle3DQuadRender::render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) {
    auto* system = dynamic_cast<PUParticleSystem3D*>(particleSystem);
    if (!_isVisible || !system) return;
    const ParticlePool& pool = system->getParticlePool();
    if (pool.empty()) return;
    const Camera* camera = Camera::getVisitingCamera();
    if (!camera) return;
    // A quad has four vertices of 16-bit numbers: one mesh holds 16,384 of them.
    const size_t slots =
        std::min(drawableSlots(system->getParticleQuota(), 4, "PUParticle3DQuadRender"), system->getRenderSlots());
    if (slots == 0) return;  // the effect's bound left this technique no slot
    // The buffers are made once and never resized here, so _bufferSlots, not the current slot
    // count, limits the quads drawn later.
    if (!_vertexBuffer) {
        _vertexBuffer = VertexBuffer::create(sizeof(Vertex), static_cast<int>(4 * slots), GL_STATIC_DRAW);
        if (!_vertexBuffer) {
            log("PUParticle3DQuadRender::render create vertex buffer failed");
            return;
        }
        _vertexBuffer->retain();
        _bufferSlots = slots;
    }
    if (!_indexBuffer) {
        _indexBuffer = IndexBuffer::create(IndexBuffer::IndexType::INDEX_TYPE_SHORT_16, static_cast<int>(6 * slots),
                                           GL_STATIC_DRAW);
        if (!_indexBuffer) {
            log("PUParticle3DQuadRender::render create index buffer failed");
            return;
        }
        _indexBuffer->retain();
    }
    const size_t count = std::min(pool.getActiveCount(), _bufferSlots);
    if (_vertices.size() < 4 * count) _vertices.resize(4 * count);
    // Quad k's two triangles are always vertices 4k..4k+3: the indices only grow with the count,
    // and reach the buffer once.
    const size_t quadsWithIndices = _indices.size() / 6;
    // Only the added quads are written. Quad 2 gets 8, 9, 11 and 8, 11, 10; both triangles run
    // counter-clockwise seen from the backward side, which culling relies on.
    if (quadsWithIndices != count) {
        _indices.resize(6 * count);
        for (size_t k = quadsWithIndices; k < count; ++k) {
            const auto v = static_cast<unsigned short>(4 * k);
            writeTriangle(6 * k, v, static_cast<unsigned short>(v + 1), static_cast<unsigned short>(v + 3));
            writeTriangle(6 * k + 3, v, static_cast<unsigned short>(v + 3), static_cast<unsigned short>(v + 2));
        }
    }
    // The first three columns of the camera's world matrix are its right, up and backward axes.
    // Types not handled below use them unchanged.
    const Mat4 cameraMat = camera->getNodeToWorldTransform();
    Vec3 right(cameraMat.m[0], cameraMat.m[1], cameraMat.m[2]);
    Vec3 up(cameraMat.m[4], cameraMat.m[5], cameraMat.m[6]);
    Vec3 backward(cameraMat.m[8], cameraMat.m[9], cameraMat.m[10]);
    int ox = 0, oy = 0;
    originOffset(ox, oy);
    // The common up vector must not be parallel to the common direction, as their cross product
    // would then have no length and the quad no width.
    if (_type == PERPENDICULAR_COMMON) {
        up = _commonUpVector.getNormalized();
        Vec3::cross(up, _commonDirection, &right);
        right.normalize();
        backward = _commonDirection;
    } else if (_type == ORIENTED_COMMON) {
        up = _commonDirection.getNormalized();
        Vec3::cross(up, backward, &right);
        right.normalize();
    }
    const bool centred = ox == 0 && oy == 0;
    size_t vertexIndex = 0;
    size_t index = 0;
    // Thousands of particles are more than the caches keep between the update and this walk:
    // the ones a few steps ahead are asked for while this one is written.
    const ParticlePool::PoolList& active = pool.getActiveDataList();
    constexpr int kPrefetchAhead = 8;
    auto ahead = active.begin();
    // Stops at the end of a short list: with five particles nothing is prefetched.
    for (int k = 0; k < kPrefetchAhead && ahead != active.end(); ++k) ++ahead;
    for (Particle3D* base : active) {
        if (vertexIndex / 4 >= count) break;
        if (ahead != active.end()) {
            const auto* next = static_cast<const PUParticle3D*>(*ahead);
            __builtin_prefetch(&next->position);
            __builtin_prefetch(&next->width);
            __builtin_prefetch(&next->zRotation);
            ++ahead;
        }
        auto* particle = static_cast<PUParticle3D*>(base);
        selectTextureCoords(particle);
        // As with ORIENTED_COMMON, but along the particle's own direction. The product's length
        // does not matter, because right is normalized afterwards.
        if (_type == ORIENTED_SELF) {
            const Vec3 direction = particle->direction;
            Vec3::cross(direction, backward, &right);
            right.normalize();
            up = direction.getNormalized();
        } else if (_type == PERPENDICULAR_SELF) {
            const Vec3 direction = particle->direction.getNormalized();
            Vec3::cross(_commonUpVector, direction, &right);
            right.normalize();
            Vec3::cross(direction, right, &up);
            up.normalize();
            backward = direction;
        } else if (_type == ORIENTED_SHAPE) {
            up = Vec3(particle->orientation.x, particle->orientation.y, particle->orientation.z).getNormalized();
            Vec3::cross(up, backward, &right);
            right.normalize();
        }
        const Vec3 halfWidth = right * (particle->width * 0.5f);
        const Vec3 halfHeight = up * (particle->height * 0.5f);
        const Vec3& position = particle->position;
        const Vec2 lb = particle->uvLeftBottom;
        const Vec2 rt = particle->uvRightTop;
        // The order is bottom left, bottom right, top left, top right; the indices and uvs[]
        // depend on it.
        Vec3 corners[4] = {-halfWidth - halfHeight, halfWidth - halfHeight, -halfWidth + halfHeight,
                           halfWidth + halfHeight};
        if (!centred) {
            const Vec3 offset = halfWidth * static_cast<float>(ox) + halfHeight * static_cast<float>(oy);
            for (Vec3& corner : corners) corner += offset;
        }
        Vec2 uvs[4] = {Vec2(lb.x, lb.y), Vec2(rt.x, lb.y), Vec2(lb.x, rt.y), Vec2(rt.x, rt.y)};
        // The corners already include the origin offset, so an off-centre quad swings about the
        // particle's position and not about its own middle.
        if (_rotationType == VERTEX) {
            Mat4 rotMat;
            Mat4::createRotation(backward, -particle->zRotation, &rotMat);
            for (int c = 0; c < 4; ++c) writeVertex(vertexIndex + c, position + rotMat * corners[c], particle->color, uvs[c]);
        } else if (particle->zRotation == 0) {
            // unturned: the texture coordinates as they are, without two trigonometric calls
            for (int c = 0; c < 4; ++c) writeVertex(vertexIndex + c, position + corners[c], particle->color, uvs[c]);
        } else {
            const float angle = -particle->zRotation;
            const float cosA = std::cos(angle);
            const float sinA = std::sin(angle);
            // Turning about the middle of the frame, not the texture's origin, keeps the image
            // centred on the quad.
            const Vec2 middle((lb.x + rt.x) * 0.5f, (lb.y + rt.y) * 0.5f);
            for (int c = 0; c < 4; ++c) {
                const float dx = uvs[c].x - middle.x;
                const float dy = uvs[c].y - middle.y;
                uvs[c] = Vec2(dx * cosA - dy * sinA + middle.x, dx * sinA + dy * cosA + middle.y);
                writeVertex(vertexIndex + c, position + corners[c], particle->color, uvs[c]);
            }
        }
        index += 6;
        vertexIndex += 4;
    }
    // Trimmed to what was written, so the next frame can tell from the size of _indices how many
    // quads already have indices.
    _vertices.resize(vertexIndex);
    _indices.resize(index);
    // After a frame of 100 quads, frames of 60 and then 80 upload no indices, because the buffer
    // still holds those of the first 100.
    const bool uploadIndices = vertexIndex / 4 > _quadIndicesUploaded;
    submit(renderer, transform, system, vertexIndex, index, uploadIndices);
    // Recorded only if submit() really queued the mesh; after an early return there, the upload is
    // still due.
    if (uploadIndices && _lastIndexCount > 0) _quadIndicesUploaded = vertexIndex / 4;
}

PUParticle3DQuadRender* PUParticle3DQuadRender::clone() {
    PUParticle3DQuadRender* render = create(_textureFile);
    if (render) copyAttributesTo(render);
    return render;
}

// Buffers and the uploaded count are not copied, so the target makes its own at its first draw.
// Row and column counts travel with their steps, which must agree.
void PUParticle3DQuadRender::copyAttributesTo(PUParticle3DQuadRender* render) {
    PUParticle3DEntityRender::copyAttributesTo(render);
    render->_type = _type;
    render->_origin = _origin;
    render->_rotationType = _rotationType;
    render->_commonDirection = _commonDirection;
    render->_commonUpVector = _commonUpVector;
    render->_textureCoordsRows = _textureCoordsRows;
    render->_textureCoordsColumns = _textureCoordsColumns;
    render->_textureCoordsRowStep = _textureCoordsRowStep;
    render->_textureCoordsColumnStep = _textureCoordsColumnStep;
}

NS_QL_END
