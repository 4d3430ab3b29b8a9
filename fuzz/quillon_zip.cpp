// Members of a zip archive read through the engine's file utilities, over any bytes: a member
// comes back whole and checked, or not at all, and nothing is allocated beyond what the
// archive can hold.
#include <unistd.h>
#include <unzip.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "quillon/platform/QLFileUtils.h"

using namespace quillon;

namespace {

std::string scratchPath() {
    const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/zestrel-fuzz-zip-" + std::to_string(::getpid()) + ".zip";
}

// The names of the first few members, as minizip lists them.
std::vector<std::string> memberNames(const std::string& path) {
    std::vector<std::string> names;
    unzFile zip = unzOpen(path.c_str());
    if (!zip) return names;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK && names.size() < 4; rc = unzGoToNextFile(zip)) {
        char name[260];
        unz_file_info info;
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        names.emplace_back(name);
    }
    unzClose(zip);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = scratchPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    FileUtils* files = FileUtils::getInstance();
    for (const std::string& name : memberNames(path)) {
        ssize_t got = -1;
        unsigned char* bytes = files->getFileDataFromZip(path, name, &got);
        FUZZ_CHECK(got >= 0);
        FUZZ_CHECK(bytes != nullptr || got == 0);
        // A member cannot inflate beyond what deflate's best ratio makes of the archive.
        FUZZ_CHECK(got <= ssize_t(size) * 1032 + 1024);
        if (bytes) touchBytes(bytes, long(got));
        std::free(bytes);
    }
    ::unlink(path.c_str());
    return 0;
}
