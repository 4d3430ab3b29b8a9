#pragma once
// quillon::TrianglesCommand: indexed triangles of the batched 2D path (positions in model space;
// the renderer transforms them on the CPU and merges commands of equal material id).
#include <GLES2/gl2.h>

#include "quillon/math/QLTypes.h"
#include "quillon/renderer/QLRenderCommand.h"
#include "quillon/renderer/QLRenderTypes.h"

NS_QL_BEGIN

class GLProgramState;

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

    void init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
              const Triangles& triangles, const Mat4& mv, uint32_t flags);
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
    void generateMaterialID();

    uint32_t _materialID = 0;
    GLuint _textureID = 0;
    GLProgramState* _glProgramState = nullptr;
    BlendFunc _blendType = BlendFunc::DISABLE;
    Triangles _triangles;
    Mat4 _mv;
};

NS_QL_END
