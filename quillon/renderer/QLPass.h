#pragma once
// quillon::Pass: one draw of a mesh with its own program state and render state; its parent
// render state is its technique.
#include "quillon/math/QLMat4.h"
#include "quillon/renderer/QLRenderState.h"

NS_QL_BEGIN

class GLProgramState;
class Node;
class Technique;
class VertexAttribBinding;

class Pass : public RenderState {
    friend class Technique;

public:
    static Pass* createWithGLProgramState(Technique* parent, GLProgramState* programState);
    ~Pass() override;

    GLProgramState* getGLProgramState() const { return _glProgramState; }
    // The mesh's attribute set-up for this pass's program (retained; null until a mesh sets it).
    void setVertexAttribBinding(VertexAttribBinding* binding);
    VertexAttribBinding* getVertexAttribBinding() const { return _vertexAttribBinding; }
    // The vertex attribute binding (when bindAttributes and there is one), the program current
    // with built-ins and uniforms, then the render-state chain.
    void bind(const Mat4& modelView);
    void bind(const Mat4& modelView, bool bindAttributes);
    // Every state back to its default, and the attribute binding unbound.
    void unbind();
    Pass* clone() const;
    // The node its material draws for. Contract: the pass has a technique and that a material.
    Node* getTarget() const;

protected:
    friend struct CreateAccess;
    Pass() = default;
    bool initWithGLProgramState(Technique* technique, GLProgramState* glProgramState);
    void setGLProgramState(GLProgramState* glProgramState);

    GLProgramState* _glProgramState = nullptr;
    VertexAttribBinding* _vertexAttribBinding = nullptr;
};

NS_QL_END
