/*
 * Seeds one shared random engine on first use and returns it.
 */
#include "quillon/base/QLRandom.h"

NS_QL_BEGIN

std::mt19937& RandomHelper::getEngine() {
    static std::random_device seedGenerator("/dev/urandom");
    static std::mt19937 engine(seedGenerator());
    return engine;
}

NS_QL_END
