#pragma once
// quillon::RandomHelper: the process-wide random engine (a 32-bit Mersenne twister seeded once
// from the system's random device).
#include <cstdint>
#include <cstdlib>
#include <random>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class RandomHelper {
public:
    // A number drawn uniformly from [min, max).
    template <typename T>
    static T random_real(T min, T max) {
        std::uniform_real_distribution<T> distribution(min, max);
        return distribution(getEngine());
    }

    // Made on first use, from any thread; drawing is not locked (engine thread).
    static std::mt19937& getEngine();
};

// min + (max - min) x u, u one 32-bit draw of the shared engine divided by 2^32 (in float the
// largest draws round u up to 1).
template <typename T>
inline T random(T min, T max) {
    const float u = static_cast<float>(RandomHelper::getEngine()()) / 4294967296.0f;
    return static_cast<T>(min + (max - min) * u);
}
// The same from two draws combined, divided by 2^64, in double.
inline double randomDouble(double min, double max) {
    std::mt19937& engine = RandomHelper::getEngine();
    const uint64_t high = engine();
    const uint64_t bits = (high << 32) | engine();
    return min + (max - min) * (static_cast<double>(bits) / 18446744073709551616.0);
}
// The C library's rand over 2^31: [0, 1] (the largest values of rand round up to 1). Tests make
// it repeatable with srand.
inline float randomUnitFloat() { return static_cast<float>(std::rand()) / 2147483648.0f; }
// 2 x randomUnitFloat - 1: [-1, 1].
inline float randomSignedUnitFloat() { return randomUnitFloat() * 2.0f - 1.0f; }

NS_QL_END
