#pragma once
// quillon::MeshCommand: one indexed mesh out of GL buffers the mesh owns, drawn either with a
// material (each pass of its current technique) or with a program state, a state block and one
// texture. Consecutive meshes of one material id share the buffer and attribute set-up.
#include <GLES2/gl2.h>

#include "quillon/math/QLTypes.h"
#include "quillon/renderer/QLRenderCommand.h"
#include "quillon/renderer/QLRenderState.h"

NS_QL_BEGIN

class GLProgramState;
class Material;
class Pass;

class MeshCommand : public RenderCommand {
public:
    MeshCommand();
    ~MeshCommand() override;

    void init(float globalZOrder, Material* material, GLuint vertexBuffer, GLuint indexBuffer, GLenum primitive,
              GLenum indexFormat, ssize_t indexCount, const Mat4& mv, uint32_t flags);
    void init(float globalZOrder, GLuint textureID, GLProgramState* glProgramState,
              RenderState::StateBlock* stateBlock, GLuint vertexBuffer, GLuint indexBuffer, GLenum primitive,
              GLenum indexFormat, ssize_t indexCount, const Mat4& mv, uint32_t flags);

    void generateMaterialID(GLuint texID, void* glProgramState, GLuint vertexBuffer, GLuint indexBuffer,
                            BlendFunc blend);
    uint32_t getMaterialID() const { return _materialID; }

    void execute();
    void beginBatch();
    void drawInBatch();
    void endBatch();
    void applyRenderState();

protected:
    void createVAO();
    void deleteVAO();
    void countDraw() const;
    void bindPassAttributes(Pass* pass) const;

    uint32_t _materialID = 0;
    GLuint _vao = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    GLenum _primitiveType = GL_TRIANGLES;
    GLenum _indexFormat = GL_UNSIGNED_SHORT;
    ssize_t _indexCount = 0;
    Mat4 _modelView;
    Material* _material = nullptr;
    GLProgramState* _glProgramState = nullptr;
    RenderState::StateBlock* _stateBlock = nullptr;
    GLuint _textureID = 0;
};

NS_QL_END
