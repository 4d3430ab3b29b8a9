/*
 * Holds the shared copying and detaching of script-driven renders.
 */
#include "quillon/extensions/Particle3D/PU/QLPURender.h"

#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"

NS_QL_BEGIN

void PURender::copyAttributesTo(PURender* render) {
    if (!render || render == this) return;
    Particle3DRender::copyAttributesTo(render);
    render->_renderType = _renderType;
}

void PURender::leaveParticleSystem() {
    // The owner pointer is dropped last, because ownerSystem needs it to reach the system whose
    // visual data is cleared.
    unPrepare();
    if (PUParticleSystem3D* system = ownerSystem()) system->clearVisualData();
    forgetParticleSystem();
}

PUParticleSystem3D* PURender::ownerSystem() const { return dynamic_cast<PUParticleSystem3D*>(_particleSystem); }

NS_QL_END
