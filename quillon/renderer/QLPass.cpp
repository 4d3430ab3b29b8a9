/*
 * Puts the GL state for one pass in place in bind and takes it down in unbind, with the draw in
 * between. A pass retains its program state and its optional attribute binding, and reaches its
 * technique and material through _parent.
 */
#include "quillon/renderer/QLPass.h"

#include "quillon/base/QLCreate.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLMaterial.h"
#include "quillon/renderer/QLTechnique.h"
#include "quillon/renderer/QLVertexAttribBinding.h"

NS_QL_BEGIN

Pass* Pass::createWithGLProgramState(Technique* technique, GLProgramState* programState) {
    return createAutoreleased<Pass>([&](Pass* pass) { return pass->initWithGLProgramState(technique, programState); });
}

bool Pass::initWithGLProgramState(Technique* technique, GLProgramState* programState) {
    _parent = technique;
    setGLProgramState(programState);
    return true;
}

Pass::~Pass() {
    QL_SAFE_RELEASE(_glProgramState);
    QL_SAFE_RELEASE(_vertexAttribBinding);
}

void Pass::setVertexAttribBinding(VertexAttribBinding* binding) {
    // Without this check, setting the held binding again would release it before the retain and
    // could destroy it.
    if (_vertexAttribBinding == binding) return;
    QL_SAFE_RELEASE(_vertexAttribBinding);
    _vertexAttribBinding = binding;
    QL_SAFE_RETAIN(_vertexAttribBinding);
}

void Pass::setGLProgramState(GLProgramState* glProgramState) {
    if (_glProgramState == glProgramState) return;
    QL_SAFE_RELEASE(_glProgramState);
    _glProgramState = glProgramState;
    QL_SAFE_RETAIN(_glProgramState);
}

// Climbs from pass to technique to material; a missing link or a parent of another type gives null
// if the assertion lets the call go on.
Node* Pass::getTarget() const {
    auto* technique = dynamic_cast<Technique*>(_parent);
    auto* material = technique ? dynamic_cast<Material*>(technique->getParent()) : nullptr;
    QLASSERT(technique && material, "Pass must have a Technique and Material");
    return material ? material->getTarget() : nullptr;
}

Pass* Pass::clone() const {
    return createAutoreleased<Pass>([&](Pass* pass) {
        RenderState::cloneInto(pass);
        // The clone gets a program state of its own, or none when this pass has none;
        // setGLProgramState then retains it.
        GLProgramState* state = _glProgramState ? _glProgramState->clone() : nullptr;
        pass->setGLProgramState(state);
        // Clones share the binding: it depends on the mesh and the program, not on uniform values.
        pass->setVertexAttribBinding(_vertexAttribBinding);
        return true;
    });
}

void Pass::bind(const Mat4& modelView) { bind(modelView, true); }

void Pass::bind(const Mat4& modelView, bool bindAttributes) {
    // Without a binding the caller's buffers and attributes stand.
    if (bindAttributes && _vertexAttribBinding) _vertexAttribBinding->bind();
    if (_glProgramState) {
        // Uniform values go to the program in use, so it is made current before applyUniforms.
        _glProgramState->applyGLProgram(modelView);
        _glProgramState->applyUniforms();
    }
    RenderState::bind(this);
}

void Pass::unbind() {
    RenderState::StateBlock::restore(0);
    if (_vertexAttribBinding) _vertexAttribBinding->unbind();
}

NS_QL_END
