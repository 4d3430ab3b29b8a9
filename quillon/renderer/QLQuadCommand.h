/*
 * Hands the renderer a run of quads with a model-view matrix and a material: appendQuads
 * transforms the vertices into the shared batch, and drawBatchedQuads later reads the material id
 * and calls useMaterial.
 */
#pragma once
// quillon::QuadCommand: quads of the batched 2D path, referenced (not copied) until the
// renderer copies them into its batch array.
#include <GLES2/gl2.h>

#include "quillon/math/QLTypes.h"
#include "quillon/renderer/QLRenderCommand.h"
#include "quillon/renderer/QLRenderTypes.h"

NS_QL_BEGIN

class GLProgramState;

class QuadCommand : public RenderCommand {
public:
    QuadCommand();
    ~QuadCommand() override;

    void init(float globalOrder, GLuint textureID, GLProgramState* shader, const BlendFunc& blendType,
              ColoredTexturedQuad* quads, ssize_t quadCount, const Mat4& mv, uint32_t flags);
    void useMaterial() const;

    uint32_t getMaterialID() const { return _materialID; }
    GLuint getTextureID() const { return _textureID; }
    ColoredTexturedQuad* getQuads() const { return _quads; }
    ssize_t getQuadCount() const { return _quadCount; }
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    BlendFunc getBlendType() const { return _blend; }
    const Mat4& getModelView() const { return _modelView; }

protected:
    void generateMaterialID();

    // Neighbouring commands with equal ids share one draw call under the first one's useMaterial,
    // unless the id is MATERIAL_ID_DO_NOT_BATCH.
    uint32_t _materialID = 0;
    GLuint _textureID = 0;
    GLProgramState* _glProgramState = nullptr;
    BlendFunc _blend = BlendFunc::DISABLE;
    ColoredTexturedQuad* _quads = nullptr;
    // Counted in quads: 10 of them take 40 vertices and 60 indices.
    ssize_t _quadCount = 0;
    Mat4 _modelView;
};

NS_QL_END
