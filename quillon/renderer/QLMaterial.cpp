/*
 * Builds a material around one technique made from a program state, looks techniques up by name or
 * index, and clones the whole set. The current technique is a plain pointer to an entry of the
 * technique list, so that entry must stay alive while it is current.
 */
#include "quillon/renderer/QLMaterial.h"

#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

Material* Material::createWithGLStateProgram(GLProgramState* programState) {
    QLASSERT(programState, "Invalid GL Program State");
    return createAutoreleased<Material>([&](Material* mat) { return mat->initWithProgramState(programState); });
}

bool Material::initWithProgramState(GLProgramState* state) {
    Technique* technique = Technique::createWithGLProgramState(this, state);
    if (!technique) return false;
    _techniques.pushBack(technique);
    _currentTechnique = technique;
    return true;
}

Material::~Material() { _techniques.clear(); }

Material* Material::clone() const {
    return createAutoreleased<Material>([&](Material* material) {
        RenderState::cloneInto(material);
        for (Technique* technique : _techniques) {
            Technique* t = technique->clone();
            // The copy is re-parented so that walking up from one of its passes, as
            // Pass::getTarget does, reaches the clone.
            t->_parent = material;
            material->_techniques.pushBack(t);
        }
        // The clone's current technique is its own one of the same name.
        const std::string name = _currentTechnique ? _currentTechnique->getName() : "";
        material->_currentTechnique = material->getTechniqueByName(name);
        return true;
    });
}

// Returns the first match: of two techniques with the same name, the later one is not reachable
// here or through setTechnique.
Technique* Material::getTechniqueByName(const std::string& name) {
    for (Technique* technique : _techniques) {
        if (technique->getName() == name) return technique;
    }
    return nullptr;
}

Technique* Material::getTechniqueByIndex(ssize_t index) {
    QLASSERT(index >= 0 && index < _techniques.size(), "Invalid size");
    return index >= 0 && index < _techniques.size() ? _techniques.at(index) : nullptr;
}

// Appends only; the current technique does not change.
void Material::addTechnique(Technique* technique) { _techniques.pushBack(technique); }

// An unknown name leaves the current technique as it was.
void Material::setTechnique(const std::string& techniqueName) {
    if (Technique* technique = getTechniqueByName(techniqueName)) _currentTechnique = technique;
}

NS_QL_END
