#pragma once
// quillon::PUForceFieldCalculationFactory: maps a position into the unit cube of a force field
// and works out the force there from the noise.
#include "quillon/extensions/Particle3D/PU/QLPUNoise3D.h"
#include "quillon/math/QLVec3.h"

NS_QL_BEGIN

class PUForceFieldCalculationFactory {
public:
    PUForceFieldCalculationFactory() = default;
    virtual ~PUForceFieldCalculationFactory() = default;

    virtual void generate(unsigned int forceFieldSize, unsigned short octaves, const Vec3& worldSize, double frequency,
                          double amplitude, double persistence) = 0;
    // position is relative to the cube's minimum corner.
    virtual void determineForce(const Vec3& position, Vec3& force, float delta) = 0;

    virtual unsigned short getOctaves() const { return _octaves; }
    virtual void setOctaves(unsigned short octaves);
    virtual double getFrequency() const { return _frequency; }
    virtual void setFrequency(double frequency);
    virtual double getAmplitude() const { return _amplitude; }
    virtual void setAmplitude(double amplitude);
    virtual double getPersistence() const { return _persistence; }
    virtual void setPersistence(double persistence);
    virtual unsigned int getForceFieldSize() const { return 1; }
    // Regenerates at that size (0 changes nothing); the size itself is not kept.
    virtual void setForceFieldSize(unsigned int forceFieldSize);
    virtual Vec3 getWorldSize() const { return _worldSize; }
    // A zero size is ignored.
    virtual void setWorldSize(const Vec3& worldSize);

protected:
    PUNoise3D _noise3D;
    unsigned short _octaves = 2;
    double _frequency = 1.0;
    double _amplitude = 1.0;
    double _persistence = 1.0;
    Vec3 _mapScale;
    Vec3 _worldSize = Vec3(500, 500, 500);
    Vec3 _mappedPosition;
};

NS_QL_END
