#pragma once
// quillon::TrianglesCommand: indexed triangles of the batched 2D path (positions in model space;
// the renderer transforms them on the CPU and merges commands of equal material id).
#include <GLES2/gl2.h>

#include "quillon/math/QLTypes.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLRenderCommand.h"
#include "quillon/renderer/QLRenderTypes.h"

NS_QL_BEGIN

class TrianglesCommand : public RenderCommand {
public:
    struct Triangles {
        ColoredTexturedVertex* verts = nullptr;
        unsigned short* indices = nullptr;
        ssize_t vertCount = 0;
        ssize_t indexCount = 0;
    };
    using TriangleList = Triangles;

    TrianglesCommand();
    ~TrianglesCommand() override;

    // Inline for the common case, a frame making one per sprite: a valid program state without
    // custom attributes, whole triangles and the material of the last frame. Anything else takes
    // the checked path, which reports it and computes the material id again.
    void init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
              const Triangles& triangles, const Mat4& mv, uint32_t flags) {
        if (!glProgramState || glProgramState->getVertexAttribsFlags() != 0 || triangles.indexCount % 3 != 0 ||
            _textureID != textureID || _blendType.src != blendType.src || _blendType.dst != blendType.dst ||
            _glProgramState != glProgramState) {
            initChecked(globalOrder, textureID, glProgramState, blendType, triangles, mv, flags);
            return;
        }
        RenderCommand::init(globalOrder, mv, flags);
        _triangles = triangles;
        _mv = mv;
    }
    void useMaterial() const;

    uint32_t getMaterialID() const { return _materialID; }
    GLuint getTextureID() const { return _textureID; }
    const Triangles& getTriangles() const { return _triangles; }
    ssize_t getVertexCount() const { return _triangles.vertCount; }
    ssize_t getIndexCount() const { return _triangles.indexCount; }
    const ColoredTexturedVertex* getVertices() const { return _triangles.verts; }
    const unsigned short* getIndices() const { return _triangles.indices; }
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    BlendFunc getBlendType() const { return _blendType; }
    const Mat4& getModelView() const { return _mv; }

protected:
    void initChecked(float globalOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
                     const Triangles& triangles, const Mat4& mv, uint32_t flags);
    void generateMaterialID();

    // What the renderer reads of every command first, on the base's line (kind, order,
    // triangles, material), then the model-view it transforms them by; what only a change of
    // material reads last.
    Triangles _triangles;
    uint32_t _materialID = 0;
    GLuint _textureID = 0;
    Mat4 _mv;
    GLProgramState* _glProgramState = nullptr;
    BlendFunc _blendType = BlendFunc::DISABLE;
};

NS_QL_END
