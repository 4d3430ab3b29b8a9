#pragma once
// quillon::PUCompilerHook: what the particle runtime asks of the particle-script compiler. The
// script compiler with its translators serves by default; another hook can be installed in its
// place (tests do), and installing null restores the script compiler.
#include <string>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class PUMaterialCache;
class PUParticleSystem3D;

class PUCompilerHook {
public:
    virtual ~PUCompilerHook() = default;

    // Compiles the script at the full path (once per path per process) and translates it into
    // the system; false (with one log line naming the file, and the line of what could not be
    // used) when the script gives no nodes or no named system came of them.
    virtual bool translateParticleSystem(PUParticleSystem3D* system, const std::string& fullPath) = 0;
    // Compiles a material script; its materials go into the cache only on the first compile of
    // the path. True when the script gives nodes (also when they came from the compiler's cache).
    virtual bool translateMaterials(PUMaterialCache* cache, const std::string& fullPath) = 0;

    // Not owned; null restores the script compiler.
    static void install(PUCompilerHook* hook);
    // The hook in use: the installed one, or the script compiler's.
    static PUCompilerHook* installed();
    static PUCompilerHook* scriptCompiler();

    static bool compileParticleSystem(PUParticleSystem3D* system, const std::string& fullPath);
    static bool compileMaterials(PUMaterialCache* cache, const std::string& fullPath);
};

NS_QL_END
