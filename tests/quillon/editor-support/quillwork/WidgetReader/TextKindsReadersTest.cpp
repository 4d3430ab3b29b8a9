// The atlas text, bitmap-font text and text field readers: their XML defaults (which differ by
// route), local files only, the message for a sheet frame, fonts that fail to load, and the text
// field's limits applied after its text.
#include <gtest/gtest.h>

#include "quillon/editor-support/quillwork/WidgetReader/QLTextAtlasReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLTextBMFontReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLTextFieldReader.h"
#include "quillon/2d/QLLabel.h"
#include "quillon/ui/UITextAtlas.h"
#include "quillon/ui/UITextBMFont.h"
#include "quillon/ui/UITextField.h"
#include "tests/quillon/2d/BitmapFontTestSupport.h"
#include "tests/quillon/editor-support/quillwork/SceneTestSupport.h"
#include "tests/quillon/editor-support/quillwork/WidgetReader/WidgetReaderFixture.h"

namespace quillwork::testing {
namespace {

using quillon::ui::TextAtlas;
using quillon::ui::TextBMFont;
using quillon::ui::TextField;

// The tables that fromXml returns live in the fixture's single builder, so each test reads its
// expectations from one table before it asks for the next. Widgets made from a table can outlive
// it; the pointers into the builder cannot.
class TextKindsReadersTest : public WidgetReaderFixture {
protected:
    // A 10-cell digit map of cells w x h.
    void writeCharMap(const std::string& name, int w = 8, int h = 12) {
        // The corners of a drawn rectangle are inclusive, hence the two subtractions: with the
        // default 8 x 12 cells the picture is 80 x 12 and the rectangle runs from 0,0 to 79,11.
        // The whole map is plain white, so these tests can check sizes and strings but not which
        // digit is shown.
        quillon::testing::drawPng(path(name), 10 * w, h, "-fill white -draw 'rectangle 0,0 " + std::to_string(10 * w - 1) +
                                                             "," + std::to_string(h - 1) + "'");
    }
    // Goes through the widget to its inner label, because the path held there is the font really
    // in use. It is empty as long as no font has been set, which is how the failing cases below
    // are recognised.
    std::string fntOf(TextBMFont* label) { return label->getLabelRenderer()->getBMFontFilePath(); }
};

TEST_F(TextKindsReadersTest, atlasTextsTakeOnlyLocalCharacterMaps) {
    writeCharMap("digits.png");
    const auto* bare = fromXml<qwb::TextAtlasOptions>(TextAtlasReader::getInstance(), "<TextAtlas/>");
    // The text default depends on the route: ten digits here, but "12345678" when an old JSON
    // object leaves the text out, as the next test shows.
    EXPECT_EQ(bare->stringValue()->str(), "0123456789");
    EXPECT_EQ(bare->startCharMap()->str(), "");
    EXPECT_EQ(bare->itemWidth(), 0);
    EXPECT_EQ(bare->charMapFileData()->resourceType(), 0);
    // The element asks for a sheet frame, yet the XML route writes resource type 0 all the same. A
    // table with type 1 therefore has to be built by hand further down.
    const auto* marked = fromXml<qwb::TextAtlasOptions>(
        TextAtlasReader::getInstance(), R"(<TextAtlas><LabelAtlasFileImage_CNB Type="MarkedSubImage" Path="x.png"/></TextAtlas>)");
    EXPECT_EQ(marked->charMapFileData()->resourceType(), 0);

    auto* atlas = fromXmlWidget<TextAtlas, qwb::TextAtlasOptions>(TextAtlasReader::getInstance(),
        R"(<TextAtlas LabelText="42" StartChar="0" CharWidth="8" CharHeight="12"><Size X="300" Y="300"/>
           <LabelAtlasFileImage_CNB Type="Normal" Path="digits.png"/></TextAtlas>)");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getString(), "42");
    EXPECT_TRUE(atlas->isIgnoreContentAdaptWithSize());
    // Two characters of 8 x 12 give 16 x 12. The element's 300 x 300 has no effect because the
    // widget takes its size from its content.
    EXPECT_TRUE(atlas->getContentSize().equals(quillon::Size(16, 12)));  // the rendered text, not the table's

    // A sheet frame is refused once, with the message; the table's other options still apply.
    builder.Clear();
    // The string is made before the table builder is opened: FlatBuffers does not allow a string
    // or another table to be started while one is still under construction.
    auto name = builder.CreateString("refused");
    qwb::NodeOptionsBuilder commonBuilder(builder);
    commonBuilder.add_name(name);
    auto common = commonBuilder.Finish();
    // The last argument is the resource type, 1 for a sheet frame. The picture itself exists in
    // the test's folder, so the refusal can come only from the type and not from a missing file.
    auto file = qwb::CreateResourceData(builder, builder.CreateString("digits.png"), 0, 1);
    builder.Finish(qwb::CreateTextAtlasOptions(builder, common, file, builder.CreateString("7")));
    LogCapture log;
    auto* refused = dynamic_cast<TextAtlas*>(TextAtlasReader::getInstance()->createNodeFromOptions(
        asTable(flatbuffers::GetRoot<qwb::TextAtlasOptions>(builder.GetBufferPointer()))));
    EXPECT_EQ(countOf(log.text(), "Wrong res type of LabelAtlas!"), 1);
    ASSERT_NE(refused, nullptr);
    // The text "7" stands in the table but is not applied once the character map is refused, while
    // the name from the common options is.
    EXPECT_EQ(refused->getString(), "");
    EXPECT_EQ(refused->getName(), "refused");
}

TEST_F(TextKindsReadersTest, atlasTextsOnTheOldRoutes) {
    writeCharMap("digits.png");
    writeCharMap("large.png", 24, 32);
    // The trailing slash matters: the folder is put directly in front of the file name when the
    // old routes resolve a path.
    GUIReader::getInstance()->setFilePath(dir + "/");
    auto* json = TextAtlas::create();
    // Neither a text nor a cell size is given, so both come from the reader's defaults. The
    // picture has cells of 24 x 32 to suit them: eight default characters at 24 each make the
    // expected width of 192.
    readJson(TextAtlasReader::getInstance(), json, R"({"charMapFileData": {"path": "large.png"}, "startCharMap": "0"})");
    EXPECT_EQ(json->getString(), "12345678");
    EXPECT_EQ(json->getContentSize().width, 24 * 8) << json->getContentSize().height;

    auto* binary = TextAtlas::create();
    // Values in the binary form are texts that the reader converts itself. The width "8.9" loses
    // its fraction, so two characters measure 16 and not 17.8.
    readBinary(TextAtlasReader::getInstance(), binary,
               {{"stringValue", "12"}, {"charMapFileData", {{"path", "digits.png"}, {"plistFile", ""}, {"resourceType", "0"}}},
                {"itemWidth", "8.9"}, {"itemHeight", "12"}, {"startCharMap", "0"}});
    EXPECT_EQ(binary->getString(), "12");
    EXPECT_TRUE(binary->getVirtualRendererSize().equals(quillon::Size(16, 12)));  // 8.9 cut to 8
}

TEST_F(TextKindsReadersTest, bitmapFontsAreSetOnlyWhenTheyLoad) {
    quillon::testing::writeBitmapFont(dir, "digits", "0123456789", 16, false);
    // This file exists but cannot be parsed, unlike none.fnt below, which does not exist at all.
    // Both kinds of failure must leave the label without a font.
    write("broken.fnt", "not a font at all");
    const auto* bare = fromXml<qwb::TextBMFontOptions>(TextBMFontReader::getInstance(), "<TextBMFont/>");
    EXPECT_EQ(bare->text()->str(), "Fnt Text Label");
    EXPECT_EQ(bare->fileNameData()->resourceType(), 0);

    struct Case {
        const char* xml;
        const char* font;
    };
    const Case cases[] = {
        {R"(<TextBMFont LabelText="12"><LabelBMFontFile_CNB Path="digits.fnt"/></TextBMFont>)", "digits.fnt"},
        {R"(<TextBMFont LabelText="12"><LabelBMFontFile_CNB Path="broken.fnt"/></TextBMFont>)", ""},
        {R"(<TextBMFont LabelText="12"><LabelBMFontFile_CNB Path="none.fnt"/></TextBMFont>)", ""},
        {"<TextBMFont/>", ""},
    };
    for (const Case& c : cases) {
        auto* label = fromXmlWidget<TextBMFont, qwb::TextBMFontOptions>(TextBMFontReader::getInstance(), c.xml);
        ASSERT_NE(label, nullptr) << c.xml;
        // The XML route keeps the path as the element wrote it, whereas the JSON and binary routes
        // below store it with the reader's folder in front.
        EXPECT_EQ(fntOf(label), c.font) << c.xml;
        EXPECT_TRUE(label->isIgnoreContentAdaptWithSize()) << c.xml;
    }

    GUIReader::getInstance()->setFilePath(dir + "/");
    auto* json = TextBMFont::create();
    // Capturing starts before the read, so the count covers the one message this label causes. The
    // text is still replaced by the JSON default, although the font is refused.
    LogCapture log;
    readJson(TextBMFontReader::getInstance(), json, R"({"fileNameData": {"path": "digits.fnt", "resourceType": 1}})");
    EXPECT_EQ(countOf(log.text(), "Wrong res type of LabelAtlas!"), 1);
    EXPECT_EQ(json->getString(), "Text Label");
    EXPECT_EQ(fntOf(json), "");
    // The same label is read again, now without a resource type, which counts as a local file. The
    // font that was refused a moment ago loads.
    readJson(TextBMFontReader::getInstance(), json, R"({"fileNameData": {"path": "digits.fnt"}, "text": "90"})");
    EXPECT_EQ(fntOf(json), dir + "/digits.fnt");
    auto* binary = TextBMFont::create();
    // A text is set beforehand to show that the binary route has no default for it: a missing key
    // leaves the widget's text alone, where JSON would have put "Text Label" there.
    binary->setString("as made");
    readBinary(TextBMFontReader::getInstance(), binary, {{"fileNameData", {{"path", "digits.fnt"}, {"plistFile", ""}, {"resourceType", "0"}}}});
    EXPECT_EQ(fntOf(binary), dir + "/digits.fnt");
    EXPECT_EQ(binary->getString(), "as made");
}

TEST_F(TextKindsReadersTest, textFieldDefaultsByRouteAndLimitsAfterTheText) {
    const auto* bare = fromXml<qwb::TextFieldOptions>(TextFieldReader::getInstance(), "<TextField/>");
    EXPECT_EQ(bare->placeHolder()->str(), "Text Field");
    EXPECT_EQ(bare->text()->str(), "");
    EXPECT_EQ(bare->fontSize(), 20);
    EXPECT_EQ(bare->passwordStyleText()->str(), "*");
    EXPECT_EQ(bare->maxLength(), 10);
    EXPECT_FALSE(bare->maxLengthEnable());

    auto* cut = fromXmlWidget<TextField, qwb::TextFieldOptions>(TextFieldReader::getInstance(),
        R"(<TextField LabelText="日本語テキスト" MaxLengthEnable="True" MaxLengthText="3" PasswordEnable="True"
            PasswordStyleText="#" IsCustomSize="False"><Size X="120" Y="30"/></TextField>)");
    ASSERT_NE(cut, nullptr);
    // The limit counts characters, not bytes. Each of these characters takes three bytes in UTF-8,
    // so the result is nine bytes long; a limit of three bytes would have left a single character.
    EXPECT_EQ(cut->getString(), "日本語");
    EXPECT_TRUE(cut->isPasswordEnabled());
    EXPECT_STREQ(cut->getPasswordStyleText(), "#");
    // The common size is applied to a text field even though the element says
    // IsCustomSize="False", unlike the plain text widget, which follows its content in that case.
    EXPECT_FALSE(cut->isIgnoreContentAdaptWithSize());
    EXPECT_TRUE(cut->getContentSize().equals(quillon::Size(120, 30)));

    auto* json = TextField::create();
    json->setPlaceHolder("kept");
    // Each value here lacks its partner: a length without maxLengthEnable, a password character
    // without passwordEnable, a touch width without a height. None of them takes effect, and the
    // placeholder set above survives because its key is absent.
    readJson(TextFieldReader::getInstance(), json, R"({"maxLength": 2, "passwordStyleText": "+", "touchSizeWidth": 40})");
    EXPECT_EQ(json->getString(), "Text Tield");
    EXPECT_EQ(json->getPlaceHolder(), "kept");
    EXPECT_FALSE(json->isMaxLengthEnabled());
    EXPECT_STREQ(json->getPasswordStyleText(), "*");
    EXPECT_TRUE(json->getTouchSize().equals(quillon::Size(0, 0)));
    // A key that is present with a null value is not the same as a missing one: it replaces "kept"
    // with the reader's default placeholder. Both touch sizes are given this time, so they apply.
    readJson(TextFieldReader::getInstance(), json, R"({"placeHolder": null, "touchSizeWidth": 40, "touchSizeHeight": 20})");
    EXPECT_EQ(json->getPlaceHolder(), "input words here");
    EXPECT_TRUE(json->getTouchSize().equals(quillon::Size(40, 20)));

    // Keys act in their stored order: the limit cuts a later text only once it is on.
    auto* binary = TextField::create();
    readBinary(TextFieldReader::getInstance(), binary, {{"maxLength", "2"}, {"text", "abcdef"}});
    EXPECT_EQ(binary->getString(), "abcdef");
    // The three reads act on one widget, so its state carries over. Only "1" counts as on in the
    // binary form; "true" leaves the limit off and all six characters stay, until the third read
    // cuts them to two.
    readBinary(TextFieldReader::getInstance(), binary, {{"maxLengthEnable", "true"}, {"maxLength", "2"}, {"text", "uvwxyz"}});
    EXPECT_EQ(binary->getString(), "uvwxyz");
    readBinary(TextFieldReader::getInstance(), binary, {{"maxLengthEnable", "1"}, {"maxLength", "2"}, {"text", "uvwxyz"}});
    EXPECT_EQ(binary->getString(), "uv");
}

}  // namespace
}  // namespace quillwork::testing
