#pragma once
// The walking figure of resources/armature in a test's own bundle folder: its JSON and XML as
// checked in, its binary form written from the JSON by the test writer, its sheet and dust
// pictures drawn from their SVGs. Tests derive from ArmatureFrameTest (a 160 x 160 flat GL
// frame); the armature data each test registers is dropped again at its end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "phone/foundation/AppFolders.h"
#include "quillon/2d/QLSpriteFrameCache.h"
#include "quillon/editor-support/quillwork/QLArmatureDataManager.h"
#include "quillon/editor-support/quillwork/QLDataReaderHelper.h"
#include "quillon/platform/QLFileUtils.h"
#include "tests/quillon/2d/FrameSceneFixture.h"
#include "tests/quillon/editor-support/quillwork/BinaryJsonTestSupport.h"

namespace quillwork::testing {

// Holds one reference on an engine object (null allowed).
template <typename T>
class Held {
public:
    Held() = default;
    Held(T* object) : _object(object) {
        if (_object) _object->retain();
    }
    Held(const Held& other) : Held(other._object) {}
    Held& operator=(const Held& other) {
        if (other._object) other._object->retain();
        if (_object) _object->release();
        _object = other._object;
        return *this;
    }
    ~Held() {
        if (_object) _object->release();
    }
    T* get() const { return _object; }
    T* operator->() const { return _object; }
    explicit operator bool() const { return _object != nullptr; }

private:
    T* _object = nullptr;
};

inline std::string walkerSource(const std::string& name) {
    return std::string(ZESTREL_SOURCE_DIR) + "/resources/armature/" + name;
}

inline std::string readWalkerText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The binary form of a JSON armature document, members in their file order.
inline std::vector<unsigned char> armatureBinary(const std::string& jsonText) {
    BinaryJsonWriter writer;
    return writer.write(nlohmann::ordered_json::parse(jsonText));
}

class ArmatureFrameTest : public quillon::testing::FlatFrameTest {
protected:
    ArmatureFrameTest() : FlatFrameTest(160, 160, 50.0) {}

    void SetUp() override {
        char tmpl[] = "/tmp/ql-armature-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        phone::AppFolders::setBundleRoots({dir});
        quillon::FileUtils::destroyInstance();
        quillon::FileUtils::getInstance();
        ASSERT_NO_FATAL_FAILURE(FlatFrameTest::SetUp());
        for (const char* name : {"walker.json", "walker.xml", "walker.plist", "dust.plist"}) {
            write(name, readWalkerText(walkerSource(name)));
        }
        write("walker.qwb", armatureBinary(readWalkerText(walkerSource("walker.json"))));
        for (const char* name : {"walker", "dust"}) {
            const std::string command = std::string("rsvg-convert --format png --output '") + path(name) + ".png' '" +
                                        walkerSource(name) + ".svg'";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
    }
    void TearDown() override {
        auto* manager = ArmatureDataManager::getInstance();
        for (const auto& file : files) manager->removeArmatureFileInfo(file);
        manager->removeArmatureData("new_armature");
        manager->removeAnimationData("new_armature");
        FlatFrameTest::TearDown();
        quillon::FileUtils::destroyInstance();
        if (!dir.empty()) phone::AppFolders::removeItem(dir);
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary | std::ios::trunc) << text;
    }
    void write(const std::string& name, const std::vector<unsigned char>& bytes) const {
        std::ofstream(path(name), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Registers a data file (by its name in the bundle folder) and remembers it for TearDown.
    void load(const std::string& file) {
        files.push_back(file);
        ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
    // A document of the test's own, written and registered.
    void loadText(const std::string& file, const std::string& text) {
        write(file, text);
        load(file);
    }

    std::string dir;
    std::vector<std::string> files;
};

}  // namespace quillwork::testing
