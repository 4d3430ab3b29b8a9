#pragma once
// The material-script translators: each top-level object of a material script becomes one
// PUMaterial in the cache; its "technique", "pass" and "texture_unit" objects all write into
// that one material. They compare names with PUMaterialKeywordTable alone.
#include <cstddef>
#include <string>

#include "quillon/extensions/Particle3D/PU/QLPUScriptTranslator.h"

NS_QL_BEGIN

class PUMaterial;
class PUMaterialCache;

class PUMaterialKeywordTable {
public:
    static constexpr size_t kSize = 27;
    // An index of kSize or more reads as empty.
    static const std::string& get(size_t index);
};

class QLPUMaterialTranslator : public PUScriptTranslator {
public:
    void setMaterialCache(PUMaterialCache* cache) { _materialCache = cache; }
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;

private:
    PUMaterial* _material = nullptr;             // not retained
    PUMaterialCache* _materialCache = nullptr;  // not owned
};

class PUMaterialTechniqueTranslator : public PUScriptTranslator {
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUMaterialPassTranslator : public PUScriptTranslator {
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUMaterialTextureUnitTranslator : public PUScriptTranslator {
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

NS_QL_END
