#include "quillon/renderer/QLTechnique.h"

#include <new>

#include "quillon/renderer/QLMaterial.h"

NS_QL_BEGIN

Technique* Technique::createWithGLProgramState(Material* parent, GLProgramState* state) {
    auto* technique = new (std::nothrow) Technique();
    if (!technique) return nullptr;
    technique->_parent = parent;
    Pass* pass = Pass::createWithGLProgramState(technique, state);
    if (!pass) {
        delete technique;
        return nullptr;
    }
    technique->addPass(pass);
    technique->autorelease();
    return technique;
}

Technique* Technique::create(Material* parent) {
    auto* technique = new (std::nothrow) Technique();
    if (!technique) return nullptr;
    technique->_parent = parent;
    technique->autorelease();
    return technique;
}

Technique::~Technique() { _passes.clear(); }

void Technique::addPass(Pass* pass) { _passes.pushBack(pass); }

Pass* Technique::getPassByIndex(ssize_t index) const {
    QLASSERT(index >= 0 && index < _passes.size(), "Invalid index");
    return index >= 0 && index < _passes.size() ? _passes.at(index) : nullptr;
}

Technique* Technique::clone() const {
    auto* technique = new (std::nothrow) Technique();
    if (!technique) return nullptr;
    technique->_name = _name;
    RenderState::cloneInto(technique);
    for (Pass* pass : _passes) {
        Pass* p = pass->clone();
        p->_parent = technique;
        technique->_passes.pushBack(p);
    }
    technique->autorelease();
    return technique;
}

NS_QL_END
