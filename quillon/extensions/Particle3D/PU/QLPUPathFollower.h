/*
 * Keeps the path as spline points that are read as offsets, so shifting all of them equally leaves
 * the motion unchanged. Each update derives its step from the particle's own times, so no
 * per-particle state is held here.
 */
#pragma once
// quillon::PUPathFollower: moves particles along a spline over their lifetime, starting where
// they were emitted.
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUSimpleSpline.h"

NS_QL_BEGIN

class PUPathFollower : public PUAffector {
public:
    static PUPathFollower* create();

    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    // The target must be a PUPathFollower; its existing points are replaced.
    void copyAttributesTo(PUAffector* affector) override;

    void addPoint(const Vec3& point) { _spline.addPoint(point); }
    void clearPoints() { _spline.clear(); }
    unsigned short getNumPoints() const { return _spline.getNumPoints(); }
    const Vec3& getPoint(unsigned short index) const { return _spline.getPoint(index); }

    PUPathFollower() = default;

protected:
    PUSimpleSpline _spline;
};

NS_QL_END
