// Writes the bundle target's seeds: the 3D tests' two models in both bundle forms, each behind
// the byte that picks its form. Run it after the model writer changes:
//   build/fuzz/write_bundle_seeds fuzz/seeds/quillon_bundle
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/quillon/3d/ModelFilesTestSupport.h"

using namespace quillon::testing;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const struct {
        const char* name;
        char form;  // odd: the JSON text form, even: binary
        std::string bytes;
    } seeds[] = {
        {"cube-binary", 0, binaryBundle(cubeModel())},
        {"walker-binary", 0, binaryBundle(walkerModel())},
        {"cube-json", 1, jsonBundle(cubeModel())},
        {"walker-json", 1, jsonBundle(walkerModel())},
    };
    for (const auto& seed : seeds) {
        std::ofstream out(folder + "/" + seed.name, std::ios::binary);
        out.put(seed.form);
        out << seed.bytes;
        if (!out) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), seed.name);
            return 1;
        }
    }
    return 0;
}
