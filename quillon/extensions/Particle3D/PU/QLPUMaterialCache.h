#pragma once
// quillon::PUMaterialCache: the process-wide store of materials read from material scripts,
// filled by walking a folder; the first material of a name wins.
#include <string>
#include <vector>

#include "quillon/extensions/Particle3D/PU/QLPUMaterial.h"

NS_QL_BEGIN

class PUMaterialCache {
public:
    static PUMaterialCache* getInstance();

    // Loads every ".material" file under the folder (symbolic links followed). Always false.
    bool loadMaterialsFromSearchPaths(const std::string& folder);
    // One material script; true when the compiler gave nodes for it.
    bool loadMaterials(const std::string& file);
    // Keeps (retains) the material unless one of its name is there already.
    void addMaterial(PUMaterial* material);
    // Not retained for the caller; null when none has the name (case matters).
    PUMaterial* getMaterial(const std::string& name) const;

    // Tests: releases every material.
    void removeAllMaterials();

    PUMaterialCache(const PUMaterialCache&) = delete;
    PUMaterialCache& operator=(const PUMaterialCache&) = delete;

private:
    PUMaterialCache() = default;
    ~PUMaterialCache();

    std::vector<PUMaterial*> _materialList;
};

NS_QL_END
