#pragma once
// quillon::PUParticle3DEntityRender: the shared base of the renders that build one indexed
// triangle mesh of all live particles on the CPU each frame and submit it as one mesh command
// (billboards, boxes, spheres).
#include <cstdint>
#include <string>
#include <vector>

#include "quillon/extensions/Particle3D/PU/QLPURender.h"
#include "quillon/math/QLVec2.h"
#include "quillon/math/QLVec4.h"

NS_QL_BEGIN

class GLProgramState;
class IndexBuffer;
class MeshCommand;
class Renderer;
class Texture2D;
class VertexBuffer;

class PUParticle3DEntityRender : public PURender {
public:
    // The GPU vertex: 36 bytes, position, texture coordinate, colour.
    struct Vertex {
        Vec3 position;
        Vec2 uv = Vec2(0, 0);
        Vec4 color;
    };

    ~PUParticle3DEntityRender() override;

    void reset() override;
    // A slot is one particle's vertices and indices, on the CPU and in the GPU's buffers, made
    // at the first draw; one mesh holds the slots its 16-bit vertex numbers reach.
    size_t slotBytes() const override;
    size_t slotsFor(size_t particles) const override;
    void copyAttributesTo(PUParticle3DEntityRender* render);
    bool initRenderResources(const std::string& texFile);

    RenderState::StateBlock* getEntityStateBlock() const { return _stateBlock; }
    Texture2D* getTexture() const { return _texture; }
    GLProgramState* getProgramState() const { return _programState; }
    const std::vector<Vertex>& getVertices() const { return _vertices; }
    const std::vector<uint16_t>& getIndices() const { return _indices; }
    const std::string& getTextureFile() const { return _textureFile; }
    // What the last draw queued: its index count.
    size_t getLastIndexCount() const { return _lastIndexCount; }

protected:
    PUParticle3DEntityRender();
    // Uploads `vertexCount` vertices and `indexCount` indices (unless `uploadIndices` is false:
    // the buffer holds them from an earlier frame) and queues the mesh command.
    void submit(Renderer* renderer, const Mat4& transform, ParticleSystem3D* system, size_t vertexCount,
                size_t indexCount, bool uploadIndices = true);
    // Vertex numbers are 16-bit: how many particles of `verticesPerParticle` one mesh can hold,
    // and the quota capped to it (logged once per render when it cuts).
    size_t drawableSlots(size_t quota, size_t verticesPerParticle, const char* what);
    virtual size_t verticesPerParticle() const = 0;
    virtual size_t indicesPerParticle() const = 0;
    // The copies of the vertices kept: the CPU's and the GPU's (the sphere keeps a template too).
    virtual size_t vertexCopies() const { return 2; }

    MeshCommand* _meshCommand = nullptr;
    RenderState::StateBlock* _stateBlock = nullptr;
    Texture2D* _texture = nullptr;  // the texture cache keeps it
    GLProgramState* _programState = nullptr;
    IndexBuffer* _indexBuffer = nullptr;
    VertexBuffer* _vertexBuffer = nullptr;
    std::vector<Vertex> _vertices;
    std::vector<uint16_t> _indices;
    std::string _textureFile;
    size_t _lastIndexCount = 0;
    size_t _bufferSlots = 0;  // particles the GPU buffers were made for
    bool _slotCapLogged = false;
};

NS_QL_END
