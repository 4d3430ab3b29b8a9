/*
 * Sums layers of gradient noise, doubling the frequency from one layer to the next and scaling the
 * amplitude by the persistence. initialise() has to run before noise() or genNoise(): until then
 * the permutation is all zeros and every lattice corner gets the same gradient. noise() scales the
 * point for each octave, and genNoise() hashes the eight corners of the cell around it and blends
 * their gradients.
 */
#include "quillon/extensions/Particle3D/PU/QLPUNoise3D.h"

#include <cmath>

NS_QL_BEGIN

namespace {
// The reference permutation of the improved noise.
const int kNoisePermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};
}  // namespace

void PUNoise3D::initialise(unsigned short octaves, double frequency, double amplitude, double persistence) {
    _octaves = octaves;
    _frequency = frequency;
    _amplitude = amplitude;
    _persistence = persistence;
    // The table is stored twice in a row so that genNoise() can add to a looked-up value without
    // wrapping: the largest index it forms is 255 + 255 + 1 = 511, the last entry of p.
    for (int i = 0; i < 256; ++i) {
        p[i] = kNoisePermutation[i];
        p[256 + i] = kNoisePermutation[i];
    }
}

double PUNoise3D::noise(double x, double y, double z) {
    double sum = 0;
    double frequency = _frequency;
    double amplitude = _amplitude;
    // With frequency 1, amplitude 1, persistence 0.5 and three octaves, the point is sampled at 1,
    // 2 and 4 times its coordinates with weights 1, 0.5 and 0.25.
    for (unsigned short i = 0; i < _octaves; ++i) {
        sum += genNoise(x * frequency, y * frequency, z * frequency) * amplitude;
        frequency *= 2;
        amplitude *= _persistence;
    }
    return sum;
}

double PUNoise3D::genNoise(double x, double y, double z) {
    // Cells repeat every 256 units, and floor keeps this seamless below zero: x = -0.25 gives cell
    // -1 & 255 = 255 and then the fraction 0.75.
    const int X = static_cast<int>(std::floor(x)) & 255;
    const int Y = static_cast<int>(std::floor(y)) & 255;
    const int Z = static_cast<int>(std::floor(z)) & 255;
    x -= std::floor(x);
    y -= std::floor(y);
    z -= std::floor(z);
    const double u = fade(x);
    const double v = fade(y);
    const double w = fade(z);
    const int A = p[X] + Y, AA = p[A] + Z, AB = p[A + 1] + Z;
    const int B = p[X + 1] + Y, BA = p[B] + Z, BB = p[B + 1] + Z;
    const double n =
        lerp(w,
             lerp(v, lerp(u, grad(p[AA], x, y, z), grad(p[BA], x - 1, y, z)),
                  lerp(u, grad(p[AB], x, y - 1, z), grad(p[BB], x - 1, y - 1, z))),
             lerp(v, lerp(u, grad(p[AA + 1], x, y, z - 1), grad(p[BA + 1], x - 1, y, z - 1)),
                  lerp(u, grad(p[AB + 1], x, y - 1, z - 1), grad(p[BB + 1], x - 1, y - 1, z - 1))));
    return std::fabs(n);
}

// Eases a fraction so that slope and curvature are 0 at both ends and neighbouring cells join
// smoothly; 0, 0.5 and 1 map to themselves.
double PUNoise3D::fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

double PUNoise3D::lerp(double t, double a, double b) { return a + t * (b - a); }

// The low four bits pick a gradient along a cube edge, and the result is its dot product with the
// offset. For hash 5, u = x and v = z, bit 0 negates u, and the result is -x + z.
double PUNoise3D::grad(int hash, double x, double y, double z) {
    const int h = hash & 15;
    const double u = h < 8 ? x : y;
    const double v = h < 4 ? y : (h == 12 || h == 14) ? x : z;
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

NS_QL_END
