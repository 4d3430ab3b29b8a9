#pragma once
// quillon::PURealTimeForceFieldCalculationFactory: samples the noise at every call (central
// differences), keeping no grid.
#include "quillon/extensions/Particle3D/PU/QLPUForceFieldCalculationFactory.h"

NS_QL_BEGIN

class PURealTimeForceFieldCalculationFactory : public PUForceFieldCalculationFactory {
public:
    PURealTimeForceFieldCalculationFactory() = default;

    void generate(unsigned int forceFieldSize, unsigned short octaves, const Vec3& worldSize, double frequency,
                  double amplitude, double persistence) override;
    void determineForce(const Vec3& position, Vec3& force, float delta) override;
};

NS_QL_END
