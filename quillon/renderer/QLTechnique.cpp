/*
 * Builds techniques and keeps their ordered pass lists. Both factories and clone() fill the new
 * object inside a callback given to createAutoreleased, and the callback's bool says whether that
 * worked.
 */
#include "quillon/renderer/QLTechnique.h"

#include "quillon/base/QLCreate.h"
#include "quillon/renderer/QLMaterial.h"

NS_QL_BEGIN

Technique* Technique::createWithGLProgramState(Material* parent, GLProgramState* state) {
    return createAutoreleased<Technique>([&](Technique* technique) {
        // The parent is set before the pass is made, so the technique handed to the pass already
        // knows its material.
        technique->_parent = parent;
        Pass* pass = Pass::createWithGLProgramState(technique, state);
        if (!pass) return false;
        technique->addPass(pass);
        return true;
    });
}

Technique* Technique::create(Material* parent) {
    return createAutoreleased<Technique>([&](Technique* technique) {
        technique->_parent = parent;
        return true;
    });
}

Technique::~Technique() { _passes.clear(); }

void Technique::addPass(Pass* pass) { _passes.pushBack(pass); }

Pass* Technique::getPassByIndex(ssize_t index) const {
    QLASSERT(index >= 0 && index < _passes.size(), "Invalid index");
    // Repeats the asserted range test, so a build without asserts gets null for a bad index.
    return index >= 0 && index < _passes.size() ? _passes.at(index) : nullptr;
}

Technique* Technique::clone() const {
    return createAutoreleased<Technique>([&](Technique* technique) {
        technique->_name = _name;
        RenderState::cloneInto(technique);
        for (Pass* pass : _passes) {
            Pass* p = pass->clone();
            // Points the copied pass at the new technique instead of the one being cloned.
            p->_parent = technique;
            technique->_passes.pushBack(p);
        }
        return true;
    });
}

NS_QL_END
