// qwb-convert: turns a scene written as editor XML into its binary form (".qwb"), as the build
// does for the scenes under resources/scenes.
//
//   qwb-convert SCENE.xml OUT.qwb
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "quillon/editor-support/quillwork/QLSceneXmlConverter.h"

// Exit status 2 means a wrong argument count; 1 means the scene could not be read, converted or
// written.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qwb-convert SCENE.xml OUT.qwb\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "qwb-convert: cannot read %s\n", argv[1]);
        return 1;
    }
    // The extra parentheses around the first iterator matter: without them this line would declare
    // a function named text.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const std::vector<uint8_t> bytes = quillwork::SceneXmlConverter::convert(text, &error);
    // An empty result is what marks a failed conversion here; error is only read then.
    if (bytes.empty()) {
        std::fprintf(stderr, "qwb-convert: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // Built under a neighbouring name, "a.qwb.part" for "a.qwb", so a failed conversion or write
    // leaves an earlier output as it was.
    const std::string temporary = std::string(argv[2]) + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "qwb-convert: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    // The block above has ended, so the stream is closed before its file takes the final name.
    if (std::rename(temporary.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "qwb-convert: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
