/*
 * Declares a render state that holds a list of techniques and points at the one in use;
 * createWithGLStateProgram starts it with a single technique, and setTechnique selects another by
 * name.
 */
#pragma once
// quillon::Material: how a mesh is drawn: techniques (one current), each a list of passes.
// Built in code from a program state.
#include <string>

#include "quillon/base/QLVector.h"
#include "quillon/renderer/QLRenderState.h"
#include "quillon/renderer/QLTechnique.h"

NS_QL_BEGIN

class GLProgramState;
class Node;

class Material : public RenderState {
public:
    static Material* createWithGLStateProgram(GLProgramState* programState);
    ~Material() override;

    virtual Material* clone() const;

    Technique* getTechnique() const { return _currentTechnique; }
    const Vector<Technique*>& getTechniques() const { return _techniques; }
    ssize_t getTechniqueCount() const { return _techniques.size(); }
    Technique* getTechniqueByName(const std::string& name);
    Technique* getTechniqueByIndex(ssize_t index);
    void addTechnique(Technique* technique);
    void setTechnique(const std::string& techniqueName);
    Node* getTarget() const { return _target; }

protected:
    friend struct CreateAccess;
    Material() = default;
    bool initWithProgramState(GLProgramState* state);

    // Points at an entry of _techniques without a retain of its own, or is null before one is set.
    Technique* _currentTechnique = nullptr;
    Vector<Technique*> _techniques;
    // Null by default; Pass::getTarget hands it out through the pass's technique.
    Node* _target = nullptr;
};

NS_QL_END
