#include "quillon/3d/QLMesh.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
