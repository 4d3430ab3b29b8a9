#pragma once
// quillon::TrianglesCommand: indexed triangles of the batched 2D path (positions in model space;
// the renderer transforms them on the CPU and merges commands of equal material id).
#include <GLES2/gl2.h>

#include <memory>

#include "quillon/math/QLTypes.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLRenderCommand.h"
#include "quillon/renderer/QLRenderTypes.h"

NS_QL_BEGIN

class TrianglesCommand : public RenderCommand {
public:
    struct TriangleList {
        ColoredTexturedVertex* vertices = nullptr;
        unsigned short* indices = nullptr;
        ssize_t vertexCount = 0;
        ssize_t indexCount = 0;
    };

    TrianglesCommand();
    ~TrianglesCommand() override;

    // Inline for the common case, a frame making one per sprite: a valid program state without
    // custom attributes, whole triangles and the material of the last frame. Anything else takes
    // the checked path, which reports it and computes the material id again. The model-view is
    // copied.
    void init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
              const TriangleList& triangles, const Mat4& mv, uint32_t flags) {
        initKeeping(globalOrder, textureID, glProgramState, blendType, triangles, mv, flags, false);
    }
    // As init, but the command refers to mv instead of copying it: for a caller whose matrix
    // stays as it is until the frame is rendered (a node's own model-view transform), so that a
    // frame writes it once, not twice.
    void initReferencingModelView(float globalOrder, GLuint textureID, GLProgramState* glProgramState,
                                  BlendFunc blendType, const TriangleList& triangles, const Mat4& mv, uint32_t flags) {
        initKeeping(globalOrder, textureID, glProgramState, blendType, triangles, mv, flags, true);
    }
    void useMaterial() const;

    uint32_t getMaterialID() const { return _materialID; }
    GLuint getTextureID() const { return _textureID; }
    const TriangleList& getTriangles() const { return _triangles; }
    ssize_t getVertexCount() const { return _triangles.vertexCount; }
    ssize_t getIndexCount() const { return _triangles.indexCount; }
    const ColoredTexturedVertex* getVertices() const { return _triangles.vertices; }
    const unsigned short* getIndices() const { return _triangles.indices; }
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    BlendFunc getBlendType() const { return _blend; }
    const Mat4& getModelView() const { return *_modelView; }

protected:
    void initKeeping(float globalOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
                     const TriangleList& triangles, const Mat4& mv, uint32_t flags, bool byReference) {
        if (!glProgramState || glProgramState->getVertexAttribsFlags() != 0 || triangles.indexCount % 3 != 0 ||
            _textureID != textureID || _blend.src != blendType.src || _blend.dst != blendType.dst ||
            _glProgramState != glProgramState) {
            initChecked(globalOrder, textureID, glProgramState, blendType, triangles, mv, flags);
        } else {
            RenderCommand::init(globalOrder, mv, flags);
            _triangles = triangles;
        }
        if (byReference) {
            _modelView = &mv;
        } else {
            keepModelViewCopy(mv);
        }
    }
    void initChecked(float globalOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
                     const TriangleList& triangles, const Mat4& mv, uint32_t flags);
    void keepModelViewCopy(const Mat4& mv);
    void generateMaterialID();

    // What the renderer reads of every command, on the base's line (kind, order, triangles,
    // material), then where the model-view is; what only a change of material reads after that.
    // The command stays two cache lines: a copied model-view lives apart. (With the sprite's own
    // order, 684 k first-level data misses a frame of 10,000 sprites against 722 k: QLSprite.h.)
    TriangleList _triangles;
    uint32_t _materialID = 0;
    GLuint _textureID = 0;
    const Mat4* _modelView = &Mat4::IDENTITY;
    GLProgramState* _glProgramState = nullptr;
    BlendFunc _blend = BlendFunc::DISABLE;
    std::unique_ptr<Mat4> _modelViewCopy;
};

NS_QL_END
