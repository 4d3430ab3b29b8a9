#include "quillon/extensions/Particle3D/PU/QLPUEmitterManager.h"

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

NS_QL_END
