#pragma once
// Test support for the engine platform: a fresh temp folder standing in for the app bundle and
// the data root, a fresh file-utilities singleton per test, and file helpers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "phone/foundation/AppFolders.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/platform/QLImage.h"
#include "tests/quillon/base/LogTestSupport.h"

namespace platform_test {

// An engine image the test owns, released when it goes.
struct ImageRef {
    quillon::Image* p = new quillon::Image();
    ~ImageRef() { p->release(); }
    quillon::Image* operator->() { return p; }
};

inline std::string makeTempDir() {
    char tmpl[] = "/tmp/ql-platform-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    if (!dir) throw std::runtime_error("mkdtemp failed");
    return dir;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    phone::AppFolders::createDirectories(path.substr(0, path.find_last_of('/')));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Runs a shell command of the test tools (ImageMagick, cwebp, python3); fails the test on error.
inline bool run(const std::string& command) {
    const int rc = std::system((command + " 2>/dev/null").c_str());
    return rc == 0;
}

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = makeTempDir();
        bundle = root + "/bundle";
        data = root + "/data";
        phone::AppFolders::createDirectories(bundle);
        phone::AppFolders::setBundleRoots({bundle});
        phone::AppFolders::setDataRoot(data);
        quillon::FileUtils::destroyInstance();
        fu = quillon::FileUtils::getInstance();
        fu->setPopupNotify(true);
    }
    void TearDown() override {
        quillon::FileUtils::destroyInstance();
        phone::AppFolders::removeItem(root);
    }

    std::string root, bundle, data;
    quillon::FileUtils* fu = nullptr;
};

using quillon::testing::LogLines;

}  // namespace platform_test
