/*
 * Routes requests to load particle systems and materials to whichever hook is in use. The static
 * compile functions ask installed() on every call, so a hook change takes effect at the next
 * request. The default hook compiles the script into nodes and hands them to the translate
 * manager.
 */
#include "quillon/extensions/Particle3D/PU/QLPUCompilerHook.h"

#include "quillon/base/QLConsole.h"
#include "quillon/extensions/Particle3D/PU/QLPUScriptCompiler.h"
#include "quillon/extensions/Particle3D/PU/QLPUTranslateManager.h"

NS_QL_BEGIN

namespace {

// Null means that the script compiler's hook serves. The pointer is only borrowed, so an installed
// hook must stay alive until another, or null, takes its place.
PUCompilerHook* s_installedCompilerHook = nullptr;

struct ScriptCompilerHook : PUCompilerHook {
    bool translateParticleSystem(PUParticleSystem3D* system, const std::string& fullPath) override {
        bool first = false;
        const PUAbstractNodeList* nodes = PUScriptCompiler::getInstance()->compile(fullPath, first);
        // The compiler has said why it gave nothing.
        if (!nodes || nodes->empty()) return false;
        // Contexts left by an earlier translation of these cached nodes must not pass for this one.
        for (PUAbstractNode* node : *nodes) node->context = nullptr;
        // Success is read from the nodes afterwards: at least one top-level node must have this
        // system as its context, which is why the contexts were cleared first.
        PUTranslateManager::getInstance()->translateParticleSystem(system, nodes);
        for (PUAbstractNode* node : *nodes)
            if (node->context == system) return true;
        // Nothing took the script: name what stood first at its top, which the reader could not use.
        const PUAbstractNode* top = nodes->front();
        log("%s line %u: '%s' is not a named particle system; nothing was built", fullPath.c_str(), top->line,
            top->getValue().c_str());
        return false;
    }
    bool translateMaterials(PUMaterialCache* cache, const std::string& fullPath) override {
        bool first = false;
        const PUAbstractNodeList* nodes = PUScriptCompiler::getInstance()->compile(fullPath, first);
        if (!nodes) return false;
        // On a repeated compile the nodes are not translated again, yet the result is still true.
        // An empty node list also counts as success here, unlike for particle systems.
        if (first) PUTranslateManager::getInstance()->translateMaterialSystem(cache, nodes);
        return true;
    }
};

}  // namespace

PUCompilerHook* PUCompilerHook::scriptCompiler() {
    // Built on the first call and kept for the rest of the process, so the returned pointer stays
    // valid between calls.
    static ScriptCompilerHook hook;
    return &hook;
}

void PUCompilerHook::install(PUCompilerHook* hook) { s_installedCompilerHook = hook; }

PUCompilerHook* PUCompilerHook::installed() {
    return s_installedCompilerHook ? s_installedCompilerHook : scriptCompiler();
}

bool PUCompilerHook::compileParticleSystem(PUParticleSystem3D* system, const std::string& fullPath) {
    return installed()->translateParticleSystem(system, fullPath);
}

bool PUCompilerHook::compileMaterials(PUMaterialCache* cache, const std::string& fullPath) {
    return installed()->translateMaterials(cache, fullPath);
}

NS_QL_END
