#pragma once
// Shared set-up of the sprite tests: a 64 x 64 flat frame (FrameSceneFixture.h), and a fresh temp
// folder that is the bundle the file utilities search, where a test writes its sheets (plists as
// text, images drawn by ImageMagick).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FrameSceneFixture.h"
#include "phone/foundation/AppFolders.h"
#include "phone/gl/GLContext.h"
#include "phone/graphics/Image.h"
#include "tests/quillon/base/LogTestSupport.h"
#include "quillon/platform/QLFileUtils.h"

namespace quillon::testing {

// An XML property list whose root dictionary holds `body`.
inline std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

// <key>k</key><string>v</string>, and the same for integers, reals, booleans and dictionaries.
inline std::string str(const std::string& k, const std::string& v) {
    return "<key>" + k + "</key><string>" + v + "</string>";
}
inline std::string num(const std::string& k, double v) {
    char text[64];
    snprintf(text, sizeof text, "%g", v);
    return "<key>" + k + "</key><real>" + text + "</real>";
}
inline std::string integer(const std::string& k, long v) {
    return "<key>" + k + "</key><integer>" + std::to_string(v) + "</integer>";
}
inline std::string boolean(const std::string& k, bool v) { return "<key>" + k + "</key><" + (v ? "true" : "false") + "/>"; }
inline std::string dict(const std::string& k, const std::string& body) { return "<key>" + k + "</key><dict>" + body + "</dict>"; }

class SpriteSceneTest : public FlatFrameTest {
protected:
    SpriteSceneTest() : FlatFrameTest(64, 64, 30.0) {}

    void SetUp() override {
        // The bundle folder is in place before the Director starts.
        char tmpl[] = "/tmp/ql-sprites-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        phone::AppFolders::setBundleRoots({dir});
        FileUtils::destroyInstance();
        FileUtils::getInstance();
        FlatFrameTest::SetUp();
    }
    void TearDown() override {
        FlatFrameTest::TearDown();
        FileUtils::destroyInstance();
        if (!dir.empty()) phone::AppFolders::removeItem(dir);
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    void write(const std::string& name, const std::string& text) const {
        phone::AppFolders::createDirectories(path(name).substr(0, path(name).find_last_of('/')));
        std::ofstream(path(name), std::ios::binary | std::ios::trunc) << text;
    }
    // An RGBA PNG of w x h pixels in the temp folder, its folders made first (drawPng).
    void image(const std::string& name, int w, int h, const std::string& draw) const {
        phone::AppFolders::createDirectories(path(name).substr(0, path(name).find_last_of('/')));
        drawPng(path(name), w, h, draw);
    }

    // Frames of 1/60 s (in place of the base's step by time).
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) FlatFrameTest::step();
    }
    // Writes the frame as a PNG, to look at what a test drew.
    void save(const std::string& file) const {
        frame->bind();
        phone::GLContext::readFramebuffer(frame->width(), frame->height())->writeToFile(file);
    }

    std::string dir;
};

}  // namespace quillon::testing
