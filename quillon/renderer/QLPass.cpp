#include "quillon/renderer/QLPass.h"

#include <new>

#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLTechnique.h"

NS_QL_BEGIN

Pass* Pass::createWithGLProgramState(Technique* technique, GLProgramState* programState) {
    auto* pass = new (std::nothrow) Pass();
    if (pass && pass->initWithGLProgramState(technique, programState)) {
        pass->autorelease();
        return pass;
    }
    delete pass;
    return nullptr;
}

bool Pass::initWithGLProgramState(Technique* technique, GLProgramState* programState) {
    _parent = technique;
    setGLProgramState(programState);
    return true;
}

Pass::~Pass() { QL_SAFE_RELEASE(_glProgramState); }

void Pass::setGLProgramState(GLProgramState* glProgramState) {
    if (_glProgramState == glProgramState) return;
    QL_SAFE_RELEASE(_glProgramState);
    _glProgramState = glProgramState;
    QL_SAFE_RETAIN(_glProgramState);
}

Pass* Pass::clone() const {
    auto* pass = new (std::nothrow) Pass();
    if (!pass) return nullptr;
    RenderState::cloneInto(pass);
    GLProgramState* state = _glProgramState ? _glProgramState->clone() : nullptr;
    pass->setGLProgramState(state);
    pass->autorelease();
    return pass;
}

void Pass::bind(const Mat4& modelView) { bind(modelView, true); }

void Pass::bind(const Mat4& modelView, bool /*bindAttributes*/) {
    // Vertex-attribute bindings come with the 3D meshes; without one the caller's buffers stand.
    if (_glProgramState) {
        _glProgramState->applyGLProgram(modelView);
        _glProgramState->applyUniforms();
    }
    RenderState::bind(this);
}

void Pass::unbind() { RenderState::StateBlock::restore(0); }

NS_QL_END
