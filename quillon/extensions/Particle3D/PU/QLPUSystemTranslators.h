#pragma once
// quillon::PUParticleSystem3DTranslator and PUTechniqueTranslator: the outer two levels of a
// particle script. The system object names and scales the system being loaded; each technique
// under it becomes a particle system of its own, a child node of that system.
#include "quillon/extensions/Particle3D/PU/QLPUScriptTranslator.h"

NS_QL_BEGIN

class PUParticleSystem3D;

class PUParticleSystem3DTranslator : public PUScriptTranslator {
public:
    void setParticleSystem3D(PUParticleSystem3D* system) { _system = system; }
    // Any named top-level object fills the target; an unnamed one is passed over.
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    bool isParticleSystemTranslator() const override { return true; }

private:
    PUParticleSystem3D* _system = nullptr;  // not retained
};

class PUTechniqueTranslator : public PUScriptTranslator {
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;

private:
    PUParticleSystem3D* _system = nullptr;  // the last technique made; kept by its parent node
};

NS_QL_END
