/*
 * Carries the inputs of one primitive draw from init to execute, which sets the texture, blend
 * pair and program state, draws, and then adds to the renderer's counters.
 */
#include "quillon/renderer/QLPrimitiveCommand.h"

#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLPrimitive.h"
#include "quillon/renderer/QLRenderer.h"

NS_QL_BEGIN

PrimitiveCommand::PrimitiveCommand() { _type = Type::PRIMITIVE_COMMAND; }
PrimitiveCommand::~PrimitiveCommand() {}

void PrimitiveCommand::init(float globalOrder, GLuint textureID, GLProgramState* glProgramState,
                            BlendFunc blendType, Primitive* primitive, const Mat4& mv, uint32_t flags) {
    QLASSERT(glProgramState, "Invalid GLProgramState");
    QLASSERT(primitive, "Invalid primitive");
    RenderCommand::init(globalOrder, mv, flags);
    _textureID = textureID;
    _glProgramState = glProgramState;
    _blend = blendType;
    _primitive = primitive;
    _modelView = mv;
}

void PrimitiveCommand::execute() const {
    // Before init both pointers are null, and executing draws nothing.
    if (!_glProgramState || !_primitive) return;
    GL::bindTexture2D(_textureID);
    GL::blendFunc(_blend.src, _blend.dst);
    _glProgramState->apply(_modelView);
    _primitive->draw();
    // Without a Director or renderer the draw has still happened and just goes uncounted.
    Director* director = Director::getInstanceIfExists();
    if (Renderer* renderer = director ? director->getRenderer() : nullptr) {
        renderer->addDrawnBatches(1);
        // This is the count given to the draw call, so for an indexed primitive it counts indices.
        renderer->addDrawnVertices(_primitive->getCount());
    }
}

NS_QL_END
