#pragma once
// Shared set-up of the widget reader tests: a GL frame, a bundle folder of the test's own searched
// before the generated resources, a reader's XML table in a builder of the test's own, and one
// widget filled from an old JSON object or a binary JSON-like document.
#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "phone/foundation/AppFolders.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLGUIReader.h"
#include "quillon/editor-support/quillwork/QLQwbSerializer.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLWidgetReader.h"
#include "quillon/platform/QLFileUtils.h"
#include "tests/quillon/2d/FrameSceneFixture.h"
#include "tests/quillon/editor-support/quillwork/BinaryJsonTestSupport.h"

namespace quillwork::testing {

class WidgetReaderFixture : public quillon::testing::FlatFrameTest {
protected:
    explicit WidgetReaderFixture(int width = 96, int height = 96) : FlatFrameTest(width, height, 10.0) {}
    void SetUp() override {
        char tmpl[] = "/tmp/ql-widgets-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        phone::AppFolders::setBundleRoots({dir, std::string(ZESTREL_BINARY_DIR) + "/resources"});
        quillon::FileUtils::destroyInstance();
        quillon::FileUtils::getInstance();
        GUIReader::getInstance()->setFilePath("");
        QwbSerializer::getInstance()->clearSpriteSheets();
        ASSERT_NO_FATAL_FAILURE(FlatFrameTest::SetUp());
    }
    void TearDown() override {
        FlatFrameTest::TearDown();
        GUIReader::getInstance()->setFilePath("");
        QwbSerializer::getInstance()->clearSpriteSheets();
        QwbSerializer::getInstance()->_isSimulator = false;
        quillon::FileUtils::destroyInstance();
        if (!dir.empty()) phone::AppFolders::removeItem(dir);
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary | std::ios::trunc) << text;
    }
    void copy(const std::string& from, const std::string& name) const {
        std::ifstream in(from, std::ios::binary);
        std::ofstream(path(name), std::ios::binary | std::ios::trunc) << in.rdbuf();
    }

    // The reader's table for the element; valid until the next call.
    template <typename T>
    const T* fromXml(NodeReaderProtocol* reader, const char* xmlText) {
        document.Parse(xmlText);
        EXPECT_FALSE(document.Error()) << xmlText;
        builder.Clear();
        builder.Finish(reader->buildOptionsFromXml(document.RootElement(), &builder));
        return flatbuffers::GetRoot<T>(builder.GetBufferPointer());
    }
    // The reader's table bytes for the element.
    std::vector<uint8_t> xmlBytes(NodeReaderProtocol* reader, const char* xmlText) {
        fromXml<flatbuffers::Table>(reader, xmlText);
        return std::vector<uint8_t>(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
    }
    // A widget of the reader's kind made from the element's table, verified first.
    template <typename W, typename T>
    W* fromXmlWidget(NodeReaderProtocol* reader, const char* xmlText) {
        const T* options = fromXml<T>(reader, xmlText);
        flatbuffers::Verifier verifier(builder.GetBufferPointer(), builder.GetSize());
        EXPECT_TRUE(reader->verifyOptions(verifier, asTable(options))) << xmlText;
        return dynamic_cast<W*>(reader->createNodeFromOptions(asTable(options)));
    }

    void readJson(WidgetReaderProtocol* reader, quillon::ui::Widget* widget, const char* jsonText) {
        rapidjson::Document options;
        options.Parse(jsonText);
        ASSERT_FALSE(options.HasParseError()) << jsonText;
        reader->readJsonProperties(widget, options);
    }
    void readBinary(WidgetReaderProtocol* reader, quillon::ui::Widget* widget, const nlohmann::ordered_json& options) {
        BinaryJsonWriter writer;
        const auto bytes = writer.write(options);
        BinaryJsonLoader loader;
        ASSERT_TRUE(loader.readBinary(bytes.data(), bytes.size()));
        reader->readBinaryProperties(widget, &loader, loader.getRootNode());
    }

    std::string dir;
    tinyxml2::XMLDocument document;
    flatbuffers::FlatBufferBuilder builder;
};

}  // namespace quillwork::testing
