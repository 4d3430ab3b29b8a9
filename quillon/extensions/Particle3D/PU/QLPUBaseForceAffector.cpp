/*
 * Supplies the default force settings and copies the force vector and its application mode to
 * another affector; _scaledVector is left out, so the target keeps its own.
 */
#include "quillon/extensions/Particle3D/PU/QLPUBaseForceAffector.h"

NS_QL_BEGIN

const Vec3 PUBaseForceAffector::DEFAULT_FORCE_VECTOR(0, 0, 0);
const PUBaseForceAffector::ForceApplication PUBaseForceAffector::DEFAULT_FORCE_APPL = PUBaseForceAffector::FA_ADD;

void PUBaseForceAffector::copyAttributesTo(PUAffector* affector) {
    PUAffector::copyAttributesTo(affector);
    auto* force = static_cast<PUBaseForceAffector*>(affector);
    force->_forceVector = _forceVector;
    force->_forceApplication = _forceApplication;
}

NS_QL_END
