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

PUEmitterManager* PUEmitterManager::getInstance() {
    static PUEmitterManager manager;
    return &manager;
}

PUEmitter* PUEmitterManager::createEmitter(const std::string& type) {
    if (type == "Box") return PUBoxEmitter::create();
    if (type == "Circle") return PUCircleEmitter::create();
    if (type == "Line") return PULineEmitter::create();
    if (type == "MeshSurface") return PUMeshSurfaceEmitter::create();
    if (type == "Point") return PUPointEmitter::create();
    if (type == "Position") return PUPositionEmitter::create();
    if (type == "Slave") return PUSlaveEmitter::create();
    if (type == "SphereSurface") return PUSphereSurfaceEmitter::create();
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
    static Translators translators;
    if (type == "Box") return &translators.t0;
    if (type == "Circle") return &translators.t1;
    if (type == "Line") return &translators.t2;
    if (type == "MeshSurface") return &translators.t3;
    if (type == "Point") return &translators.t4;
    if (type == "Position") return &translators.t5;
    if (type == "Slave") return &translators.t6;
    if (type == "SphereSurface") return &translators.t7;
    return nullptr;
}

NS_QL_END
