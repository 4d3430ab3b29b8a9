#include "quillon/extensions/Particle3D/PU/QLPUCompilerHook.h"

#include "quillon/base/QLConsole.h"

NS_QL_BEGIN

namespace {
PUCompilerHook* s_installedCompilerHook = nullptr;
}

void PUCompilerHook::install(PUCompilerHook* hook) { s_installedCompilerHook = hook; }

PUCompilerHook* PUCompilerHook::installed() { return s_installedCompilerHook; }

bool PUCompilerHook::compileParticleSystem(PUParticleSystem3D* system, const std::string& fullPath) {
    if (!s_installedCompilerHook) {
        log("quillon: no particle-script compiler is installed, cannot load %s", fullPath.c_str());
        return false;
    }
    return s_installedCompilerHook->translateParticleSystem(system, fullPath);
}

bool PUCompilerHook::compileMaterials(PUMaterialCache* cache, const std::string& fullPath) {
    if (!s_installedCompilerHook) {
        log("quillon: no particle-script compiler is installed, cannot load %s", fullPath.c_str());
        return false;
    }
    return s_installedCompilerHook->translateMaterials(cache, fullPath);
}

NS_QL_END
