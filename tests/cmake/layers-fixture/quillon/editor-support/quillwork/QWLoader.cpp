#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/ui/UIWidget.h"
