#pragma once
// quillon::PrimitiveCommand: draws one primitive with a texture, a blend pair and a program
// state; the renderer executes it on its own, after flushing its batches.
#include <GLES2/gl2.h>

#include "quillon/math/QLTypes.h"
#include "quillon/renderer/QLRenderCommand.h"

NS_QL_BEGIN

class GLProgramState;
class Primitive;

class PrimitiveCommand : public RenderCommand {
public:
    PrimitiveCommand();
    ~PrimitiveCommand() override;

    // The program state and primitive are referenced, not retained: they must outlive the frame.
    void init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
              Primitive* primitive, const Mat4& mv, uint32_t flags);

    GLuint getTextureID() const { return _textureID; }
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    BlendFunc getBlendType() const { return _blend; }
    const Mat4& getModelView() const { return _modelView; }

    void execute() const;

protected:
    GLuint _textureID = 0;
    GLProgramState* _glProgramState = nullptr;
    BlendFunc _blend = BlendFunc::DISABLE;
    Primitive* _primitive = nullptr;
    Mat4 _modelView;
};

NS_QL_END
