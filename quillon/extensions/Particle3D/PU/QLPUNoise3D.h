#pragma once
// quillon::PUNoise3D: multi-octave improved gradient noise in 3D, each layer taken as its
// absolute value.
#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class PUNoise3D {
public:
    PUNoise3D() = default;
    virtual ~PUNoise3D() = default;

    // Stores the settings and fills the permutation.
    void initialise(unsigned short octaves, double frequency = 1.0, double amplitude = 1.0, double persistence = 1.0);
    // The sum of the octaves; 0 with no octave.
    double noise(double x, double y, double z);
    // One layer: |improved noise| at the point, 0 on every lattice point.
    double genNoise(double x, double y, double z);

protected:
    double fade(double t);
    double lerp(double t, double a, double b);
    double grad(int hash, double x, double y, double z);

    int p[512] = {};
    unsigned short _octaves = 2;
    double _frequency = 1.0;
    double _amplitude = 1.0;
    double _persistence = 1.0;
};

NS_QL_END
