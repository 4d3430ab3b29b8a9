#pragma once
// quillon::PUTranslateManager: picks the translator of a compiled script's object by its class
// word and its parent's, and translates a whole script into a particle system or a material
// cache. One per process; its translators live as long as it does. Engine thread only.
#include <memory>

#include "quillon/extensions/Particle3D/PU/QLPUAbstractNode.h"

NS_QL_BEGIN

class PUMaterialCache;
class PUParticleSystem3D;
class PUScriptTranslator;

class PUTranslateManager {
public:
    static PUTranslateManager* getInstance();

    // The translator of an object node, or null (not an object, or no rule holds).
    virtual PUScriptTranslator* getTranslator(PUAbstractNode* node);
    // Every top-level node goes to the system translator, in file order.
    void translateParticleSystem(PUParticleSystem3D* system, const PUAbstractNodeList* nodes);
    // Every top-level node goes to the material translator, in file order.
    void translateMaterialSystem(PUMaterialCache* cache, const PUAbstractNodeList* nodes);

    virtual ~PUTranslateManager();
    PUTranslateManager(const PUTranslateManager&) = delete;
    PUTranslateManager& operator=(const PUTranslateManager&) = delete;

private:
    PUTranslateManager();
    struct Translators;
    std::unique_ptr<Translators> _translators;
};

NS_QL_END
