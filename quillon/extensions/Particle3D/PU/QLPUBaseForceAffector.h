#pragma once
// quillon::PUBaseForceAffector: a force vector and how it is applied (added per second, or
// averaged with the particle's direction).
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"

NS_QL_BEGIN

class PUBaseForceAffector : public PUAffector {
public:
    enum ForceApplication { FA_AVERAGE = 0, FA_ADD = 1 };

    static const Vec3 DEFAULT_FORCE_VECTOR;
    static const ForceApplication DEFAULT_FORCE_APPL;

    void copyAttributesTo(PUAffector* affector) override;

    const Vec3& getForceVector() const { return _forceVector; }
    void setForceVector(const Vec3& forceVector) { _forceVector = forceVector; }
    ForceApplication getForceApplication() const { return _forceApplication; }
    void setForceApplication(ForceApplication forceApplication) { _forceApplication = forceApplication; }

protected:
    PUBaseForceAffector() = default;

    Vec3 _forceVector;
    Vec3 _scaledVector;
    ForceApplication _forceApplication = FA_ADD;
};

NS_QL_END
