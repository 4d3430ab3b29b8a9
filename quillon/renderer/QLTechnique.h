/*
 * Declares the technique type, which groups passes under a name and takes part in the render state
 * hierarchy through its base class. Instances come from the static factories or clone(), since the
 * constructor is protected.
 */
#pragma once
// quillon::Technique: an ordered list of passes, picked by name; its parent is its material.
#include <string>

#include "quillon/base/QLVector.h"
#include "quillon/renderer/QLPass.h"
#include "quillon/renderer/QLRenderState.h"

NS_QL_BEGIN

class GLProgramState;
class Material;

class Technique : public RenderState {
    friend class Material;

public:
    static Technique* createWithGLProgramState(Material* parent, GLProgramState* state);
    static Technique* create(Material* parent);
    ~Technique() override;

    void addPass(Pass* pass);
    std::string getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    Pass* getPassByIndex(ssize_t index) const;
    ssize_t getPassCount() const { return _passes.size(); }
    // Returns a reference to the live list, so passes added later show up in it.
    const Vector<Pass*>& getPasses() const { return _passes; }
    Technique* clone() const;

protected:
    friend struct CreateAccess;
    Technique() = default;
    std::string _name;
    Vector<Pass*> _passes;
};

NS_QL_END
