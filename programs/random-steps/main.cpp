// Writes a seed's random user steps over the demo world as a scenario file (tests/support/
// RandomSteps.h), for `zestrel --scenario FILE --skip-failed-steps`; scripts/monkey.sh runs them.
//
//   random-steps SEED COUNT [--out FILE]
//
// The same seed and count give the same file on every machine; without --out it goes to stdout.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "tests/support/RandomSteps.h"

namespace {

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: random-steps SEED COUNT [--out FILE]\n");
    std::exit(2);
}

bool wholeNumber(const char* text, unsigned long long& out) {
    if (!text || !*text || *text == '-') return false;
    char* end = nullptr;
    out = std::strtoull(text, &end, 10);
    return *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long long seed = 0, count = 0;
    if (argc != 3 && argc != 5) usage();
    if (!wholeNumber(argv[1], seed) || !wholeNumber(argv[2], count) || count > 1000000) usage();
    const std::string scenario = zestrel::testing::randomScenario(seed, static_cast<int>(count));
    if (argc == 5) {
        if (std::string(argv[3]) != "--out") usage();
        std::ofstream out(argv[4], std::ios::binary);
        out << scenario;
        if (!out.flush()) {
            std::fprintf(stderr, "random-steps: cannot write %s\n", argv[4]);
            return 1;
        }
        return 0;
    }
    std::cout << scenario;
    return std::cout.flush() ? 0 : 1;
}
