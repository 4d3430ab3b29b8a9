/*
 * Holds the GPU resources and the draw submission shared by the renders that build their mesh on
 * the CPU. initRenderResources() picks the program, binds the vertex layout and makes the mesh
 * command; a derived render then creates the buffers, fills _vertices and _indices, and calls
 * submit(). The slot methods tell how many particles one mesh can take and what each costs in
 * memory.
 */
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DEntityRender.h"

#include <algorithm>
#include <cstddef>

#include "quillon/3d/QLParticleSystem3D.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLMeshCommand.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureCache.h"
#include "quillon/renderer/QLVertexIndexBuffer.h"

NS_QL_BEGIN

static_assert(sizeof(PUParticle3DEntityRender::Vertex) == 36, "the entity renders' vertex layout is fixed");

// The depth and culling values hold only until initRenderResources() replaces them; blending is
// switched on here and left alone there.
PUParticle3DEntityRender::PUParticle3DEntityRender() {
    _stateBlock = RenderState::StateBlock::create();
    QL_SAFE_RETAIN(_stateBlock);
    _stateBlock->setCullFace(false);
    _stateBlock->setCullFaceSide(GL_BACK);
    _stateBlock->setDepthTest(false);
    _stateBlock->setDepthWrite(false);
    _stateBlock->setBlend(true);
}

// The mesh command is owned outright and deleted, while the other objects are reference counted
// and give back the reference taken when they were stored.
PUParticle3DEntityRender::~PUParticle3DEntityRender() {
    delete _meshCommand;
    QL_SAFE_RELEASE(_stateBlock);
    QL_SAFE_RELEASE(_programState);
    QL_SAFE_RELEASE(_vertexBuffer);
    QL_SAFE_RELEASE(_indexBuffer);
}

// Returns true even when the texture or program is missing. Without a texture it falls back to the
// colour program, and without a program _programState stays null, so submit() draws nothing.
bool PUParticle3DEntityRender::initRenderResources(const std::string& texFile) {
    _texture = nullptr;
    if (!texFile.empty()) {
        TextureCache* cache = Director::getInstance()->getTextureCache();
        if (Texture2D* tex = cache ? cache->addImage(texFile) : nullptr) _texture = tex;
    }
    // Only the program drawn with is asked for: each one built holds the driver's memory.
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(
        _texture ? GLProgram::SHADER_3D_PARTICLE_TEXTURE : GLProgram::SHADER_3D_PARTICLE_COLOR);
    QL_SAFE_RELEASE_NULL(_programState);
    if (program) {
        _programState = GLProgramState::create(program);
        QL_SAFE_RETAIN(_programState);
    }
    if (_programState) {
        // The attributes start at bytes 0, 12 and 20 of the 36-byte vertex, so a change to Vertex
        // has to be matched here.
        _programState->setVertexAttribPointer("a_position", 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (GLvoid*)0);
        _programState->setVertexAttribPointer("a_texCoord", 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                                (GLvoid*)offsetof(Vertex, uv));
        _programState->setVertexAttribPointer("a_color", 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                                (GLvoid*)offsetof(Vertex, color));
    }
    // Replaces the command on each reset(), so pointers to the former one become invalid. The
    // vertex and index buffers are kept.
    delete _meshCommand;
    _meshCommand = new MeshCommand();
    _meshCommand->setSkipBatching(true);
    _meshCommand->setTransparent(true);
    _stateBlock->setDepthTest(_depthTest);
    _stateBlock->setDepthWrite(_depthWrite);
    _stateBlock->setCullFaceSide(GL_BACK);
    _stateBlock->setCullFace(true);
    return true;
}

void PUParticle3DEntityRender::reset() { initRenderResources(_textureFile); }

void PUParticle3DEntityRender::copyAttributesTo(PUParticle3DEntityRender* render) { PURender::copyAttributesTo(render); }

// For a box this gives 2 * 8 * 36 bytes of vertices plus 2 * 36 * 2 of indices, 720 in all.
size_t PUParticle3DEntityRender::slotBytes() const {
    return vertexCopies() * verticesPerParticle() * sizeof(Vertex) + 2 * indicesPerParticle() * sizeof(uint16_t);
}

size_t PUParticle3DEntityRender::slotsFor(size_t particles) const {
    // The floor of one keeps the division defined if a render reports zero vertices per particle.
    return std::min(particles, 65536 / std::max<size_t>(1, verticesPerParticle()));
}

// Needs a non-zero verticesPerParticle. With 8, a quota of 10,000 is cut to 65536 / 8 = 8,192.
size_t PUParticle3DEntityRender::drawableSlots(size_t quota, size_t verticesPerParticle, const char* what) {
    const size_t limit = 65536 / verticesPerParticle;
    if (quota <= limit) return quota;
    if (!_slotCapLogged) {
        log("%s: a quota of %zu is more than one mesh of 16-bit indices holds; drawing the first %zu particles",
            what, quota, limit);
        _slotCapLogged = true;
    }
    return limit;
}

// Both buffers must exist and be large enough for the counts, as neither is checked here.
void PUParticle3DEntityRender::submit(Renderer* renderer, const Mat4& transform, ParticleSystem3D* system,
                                      size_t vertexCount, size_t indexCount, bool uploadIndices) {
    // Cleared first, so that after an early return a caller can tell that nothing was queued.
    _lastIndexCount = 0;
    if (vertexCount == 0 || indexCount == 0 || !_programState || !_meshCommand) return;
    _vertexBuffer->updateVertices(_vertices.data(), static_cast<int>(vertexCount), 0);
    if (uploadIndices) _indexBuffer->updateIndices(_indices.data(), static_cast<int>(indexCount), 0);
    _stateBlock->setBlendFunc(system->getBlendFunc());
    _meshCommand->init(0, _texture ? _texture->getName() : 0, _programState, _stateBlock, _vertexBuffer->getVBO(),
                       _indexBuffer->getVBO(), GL_TRIANGLES, GL_UNSIGNED_SHORT, static_cast<ssize_t>(indexCount),
                       transform, 8);
    _meshCommand->setSkipBatching(true);
    _meshCommand->setTransparent(true);
    _programState->setUniformVec4("u_color", Vec4(1, 1, 1, 1));
    renderer->addCommand(_meshCommand);
    _lastIndexCount = indexCount;
}

NS_QL_END
