/*
 * Collects materials by walking a folder tree and handing each material script to the compiler
 * hook, which is given this cache to fill. Materials are held in a plain list, searched from front
 * to back by name, and each one is retained until the list is emptied.
 */
#include "quillon/extensions/Particle3D/PU/QLPUMaterialCache.h"

#include <ftw.h>

#include "quillon/base/QLConsole.h"
#include "quillon/extensions/Particle3D/PU/QLPUCompilerHook.h"
#include "quillon/platform/QLFileUtils.h"

NS_QL_BEGIN

PUMaterialCache* PUMaterialCache::getInstance() {
    static PUMaterialCache cache;
    return &cache;
}

PUMaterialCache::~PUMaterialCache() { removeAllMaterials(); }

void PUMaterialCache::removeAllMaterials() {
    // Balances the retain taken in addMaterial.
    for (PUMaterial* material : _materialList) material->release();
    _materialList.clear();
}

namespace {
int loadMaterialFileEntry(const char* path, const struct stat* /*info*/, int type) {
    if (type == FTW_F) {
        const std::string file(path);
        FileUtils* files = FileUtils::getInstance();
        // ftw passes no user data to its callback, so the cache is reached through getInstance.
        if (files && files->getFileExtension(file) == ".material") PUMaterialCache::getInstance()->loadMaterials(file);
    }
    return 0;  // walk the whole tree whatever one file gives
}
}  // namespace

bool PUMaterialCache::loadMaterialsFromSearchPaths(const std::string& folder) {
    // 500 is the number of directories ftw may hold open at once, not a limit on depth or files.
    ftw(folder.c_str(), loadMaterialFileEntry, 500);
    return false;
}

bool PUMaterialCache::loadMaterials(const std::string& file) { return PUCompilerHook::compileMaterials(this, file); }

void PUMaterialCache::addMaterial(PUMaterial* material) {
    if (!material) return;
    for (PUMaterial* held : _materialList) {
        if (held->name == material->name) {
            log("warning: Material has existed (FilePath: %s,  MaterialName: %s)", material->fileName.c_str(),
                material->name.c_str());
            return;
        }
    }
    // Retained only after the name check, so a refused duplicate gains no reference from the
    // cache.
    material->retain();
    _materialList.push_back(material);
}

PUMaterial* PUMaterialCache::getMaterial(const std::string& name) const {
    for (PUMaterial* material : _materialList) {
        if (material->name == name) return material;
    }
    return nullptr;
}

NS_QL_END
