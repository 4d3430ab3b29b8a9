#pragma once
// quillon::RandomHelper: the process-wide random engine (a 32-bit Mersenne twister seeded once
// from the system's random device).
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

NS_QL_END
