/*
 * Turns a type name from a script into either a new emitter or the translator for that type's own
 * properties. Both lookups compare the name with the same eight words, one after the other, and
 * end in null when none fits. Emitters are made anew on each call, while the translators are
 * shared instances.
 */
#include "quillon/extensions/Particle3D/PU/QLPUEmitterManager.h"

#include "quillon/extensions/Particle3D/PU/QLPUEmitterTypeTranslators.h"
#include "quillon/extensions/Particle3D/PU/QLPUBoxEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUCircleEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPULineEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUMeshSurfaceEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUPointEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUPositionEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUSlaveEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUSphereSurfaceEmitter.h"

NS_QL_BEGIN

using namespace std::string_view_literals;

// The manager is built on the first call and lives until the process ends, so callers must not
// delete it.
PUEmitterManager* PUEmitterManager::getInstance() {
    static PUEmitterManager manager;
    return &manager;
}

// The comparison is exact and case-sensitive: "Box" gives an emitter, "box" gives null. A new kind
// needs a line here and one in getTranslator, or its emitters exist without a translator.
PUEmitter* PUEmitterManager::createEmitter(const std::string& type) {
    if (type == "Box"sv) return QLPUBoxEmitter::create();
    if (type == "Circle"sv) return PUCircleEmitter::create();
    if (type == "Line"sv) return PULineEmitter::create();
    if (type == "MeshSurface"sv) return PUMeshSurfaceEmitter::create();
    if (type == "Point"sv) return PUPointEmitter::create();
    if (type == "Position"sv) return PUPositionEmitter::create();
    if (type == "Slave"sv) return PUSlaveEmitter::create();
    if (type == "SphereSurface"sv) return PUSphereSurfaceEmitter::create();
    return nullptr;
}

PUScriptTranslator* PUEmitterManager::getTranslator(const std::string& type) {
    // One instance of each, made with the first lookup, in the order of comparison.
    struct Translators {
    QLPUBoxEmitterTranslator t0;
    PUCircleEmitterTranslator t1;
    PULineEmitterTranslator t2;
    PUMeshSurfaceEmitterTranslator t3;
    PUPointEmitterTranslator t4;
    PUPositionEmitterTranslator t5;
    PUSlaveEmitterTranslator t6;
    PUSphereSurfaceEmitterTranslator t7;
    };
    // Being static, the struct keeps its members at fixed addresses, which is what lets the
    // pointers returned below outlive the call.
    static Translators translators;
    if (type == "Box"sv) return &translators.t0;
    if (type == "Circle"sv) return &translators.t1;
    if (type == "Line"sv) return &translators.t2;
    if (type == "MeshSurface"sv) return &translators.t3;
    if (type == "Point"sv) return &translators.t4;
    if (type == "Position"sv) return &translators.t5;
    if (type == "Slave"sv) return &translators.t6;
    if (type == "SphereSurface"sv) return &translators.t7;
    return nullptr;
}

NS_QL_END
