/*
 * Writes scene tables into memory and serves files from a temporary bundle folder. The write
 * functions append to one FlatBufferBuilder and hand back offsets, so children and key frames are
 * made before the entry or timeline that holds them; finishScene then closes the buffer and copies
 * its bytes out. BundleTest puts such bytes, or plain text, in its folder, which it makes the
 * bundle root. LogCapture holds back standard output until its text is taken, and countOf counts
 * messages in that text.
 */
#pragma once
// Shared set-up of the editor-scene tests: a bundle folder of the test's own that the file
// utilities search, engine assertions as exceptions, the log captured, and small writers of binary
// scene files (common options, entries, timelines) on the builders.
#include <gtest/gtest.h>

#include <flatbuffers/flatbuffers.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "phone/foundation/AppFolders.h"
#include "quillon/editor-support/quillwork/QWSceneFormat_generated.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/platform/QLFileUtils.h"
#include "tests/quillon/2d/SceneFixture.h"

namespace quillwork::testing {

using Builder = flatbuffers::FlatBufferBuilder;
using Bytes = std::vector<uint8_t>;

// Common options with the fields the tests look at; the rest stay absent.
struct CommonFields {
    CommonFields(std::string n, int action = 0, float px = 0, float py = 0, float w = 0, float h = 0, int t = 0,
               std::string custom = "")
        : name(std::move(n)), actionTag(action), x(px), y(py), width(w), height(h), tag(t),
          customProperty(std::move(custom)) {}
    std::string name;
    int actionTag = 0;
    float x = 0, y = 0;
    float width = 0, height = 0;
    int tag = 0;
    std::string customProperty;
};

// Both strings are written before the table is begun, as FlatBuffers does not allow a string to be
// made inside an open table. The two structs are stored inline, so pointers to locals are enough.
inline flatbuffers::Offset<qwb::NodeOptions> writeCommon(Builder& b, const CommonFields& fields) {
    auto name = b.CreateString(fields.name);
    auto custom = b.CreateString(fields.customProperty);
    qwb::Float2Struct position(fields.x, fields.y), size(fields.width, fields.height);
    qwb::NodeOptionsBuilder options(b);
    options.add_name(name);
    options.add_actionTag(fields.actionTag);
    options.add_position(&position);
    options.add_size(&size);
    options.add_tag(fields.tag);
    options.add_customProperty(custom);
    return options.Finish();
}

inline flatbuffers::Offset<qwb::NodeTree> writeEntry(Builder& b, const std::string& className,
                                                     flatbuffers::Offset<flatbuffers::Table> data,
                                                     const std::vector<flatbuffers::Offset<qwb::NodeTree>>& children = {},
                                                     const std::string& customClassName = "") {
    auto holder = qwb::CreateOptionsHolder(b, flatbuffers::Offset<qwb::AnyOptions>(data.o));
    // The strings and the vector are made while the arguments are evaluated, before the table
    // starts. Without children the field is absent rather than an empty vector.
    return qwb::CreateNodeTree(b, b.CreateString(className), children.empty() ? 0 : b.CreateVector(children), holder,
                               b.CreateString(customClassName));
}

template <typename T>
flatbuffers::Offset<flatbuffers::Table> anyTable(flatbuffers::Offset<T> table) {
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

inline Bytes finishScene(Builder& b, flatbuffers::Offset<qwb::NodeTree> tree,
                         flatbuffers::Offset<qwb::ActionTable> action = 0,
                         const std::vector<flatbuffers::Offset<qwb::AnimationRange>>& ranges = {},
                         const char* version = "2.1.0.0") {
    // A null version leaves the field out of the file, which differs from an empty text.
    auto versionText = version ? b.CreateString(version) : 0;
    auto rangeVector = ranges.empty() ? 0 : b.CreateVector(ranges);
    b.Finish(qwb::CreateSceneFile(b, versionText, 0, 0, tree, action, rangeVector));
    return Bytes(b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize());
}

// One timeline of position key frames (frame index, x, y) on an action tag.
inline flatbuffers::Offset<qwb::TimelineTable> positionTimeline(Builder& b, int actionTag,
                                                               const std::vector<std::array<float, 3>>& frames) {
    std::vector<flatbuffers::Offset<qwb::KeyFrameHolder>> holders;
    for (const auto& f : frames) {
        qwb::Float2Struct position(f[1], f[2]);
        // Frame indices travel as floats beside x and y and are cast back: {30, 5, 6} gives frame
        // 30 at (5, 6).
        holders.push_back(qwb::CreateKeyFrameHolder(b, qwb::CreatePointKeyFrame(b, static_cast<int>(f[0]), true, &position)));
    }
    return qwb::CreateTimelineTable(b, b.CreateString("Position"), actionTag, b.CreateVector(holders));
}

// Captures what the engine log prints (it writes to standard output).
class LogCapture {
public:
    // GoogleTest allows one capture of standard output at a time, so two of these objects must not
    // overlap.
    LogCapture() { ::testing::internal::CaptureStdout(); }
    ~LogCapture() {
        // A test that leaves early, before text(), must still end the capture, or later output
        // would stay hidden.
        if (!_done) ::testing::internal::GetCapturedStdout();
    }
    // Ends the capture, so it is called once for an object; output after it is printed as usual.
    std::string text() {
        _done = true;
        return ::testing::internal::GetCapturedStdout();
    }

private:
    bool _done = false;
};

inline int countOf(const std::string& text, const std::string& what) {
    int count = 0;
    // Goes on behind the match, so matches do not overlap: "aa" is found twice in "aaaa". The text
    // looked for must not be empty, or the position would not advance.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

// A bundle folder of the test's own, searched by the file utilities.
class BundleTest : public quillon::testing::SceneTest {
protected:
    void SetUp() override {
        quillon::testing::SceneTest::SetUp();
        char tmpl[] = "/tmp/ql-scene-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        phone::AppFolders::setBundleRoots({dir});
        // The utilities are made anew after the root is set, so no instance from before this
        // folder stays in use.
        quillon::FileUtils::destroyInstance();
        quillon::FileUtils::getInstance();
    }
    void TearDown() override {
        quillon::testing::SceneTest::TearDown();
        quillon::FileUtils::destroyInstance();
        if (!dir.empty()) phone::AppFolders::removeItem(dir);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    void write(const std::string& name, const Bytes& bytes) const {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next read.
        std::ofstream(path(name), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary | std::ios::trunc) << text;
    }

    std::string dir;
};

}  // namespace quillwork::testing
