// The text reader on its four paths: the XML table's defaults and parsing rules, the table applied
// (font file or name, outline and shadow, the text colour without tinting the node, the custom
// size), font names that would leave the resource folders, and the old JSON and binary paths.
#include <gtest/gtest.h>

#include "quillon/editor-support/quillwork/WidgetReader/QLButtonReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLTextReader.h"
#include "quillon/ui/UIButton.h"
#include "quillon/ui/UIText.h"
#include "tests/quillon/editor-support/quillwork/WidgetReader/WidgetReaderFixture.h"

namespace quillwork::testing {
namespace {

// An absolute path on the host, outside the folders the test searches. Tests that need a usable
// font copy it into their own folder first; others name it directly to show that it is not taken.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextReaderTest : public WidgetReaderFixture {
protected:
    // The result is null if the reader makes another kind of widget, so callers assert on it
    // before use. Each call also overwrites the table that an earlier fromXml returned.
    quillon::ui::Text* textFrom(const char* xmlText) {
        return fromXmlWidget<quillon::ui::Text, qwb::TextOptions>(TextReader::getInstance(), xmlText);
    }
};

TEST_F(TextReaderTest, xmlWithNothingGivesTheEditorsDefaults) {
    const auto* options = fromXml<qwb::TextOptions>(TextReader::getInstance(), "<Text/>");
    EXPECT_EQ(options->text()->str(), "Text Label");
    EXPECT_EQ(options->fontSize(), 20);
    EXPECT_EQ(options->fontName()->str(), "");
    EXPECT_EQ(options->hAlignment(), 0);
    EXPECT_EQ(options->vAlignment(), 0);
    EXPECT_FALSE(options->outlineEnabled());
    EXPECT_FALSE(options->shadowEnabled());
    EXPECT_EQ(options->outlineSize(), 1);
    EXPECT_EQ(options->shadowOffsetX(), 2);
    EXPECT_EQ(options->shadowOffsetY(), -2);
    EXPECT_EQ(options->shadowBlurRadius(), 0);
    for (const qwb::Byte4Struct* c : {options->outlineColor(), options->shadowColor()}) {
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->a(), 255);
        // The channels are unsigned bytes, so a sum of 0 is possible only when all three are 0.
        // Together with the alpha of 255 this means opaque black.
        EXPECT_EQ(c->r() + c->g() + c->b(), 0);
    }
    // The font entry is written even when the element names none, so code that reads an XML-built
    // table finds a struct here and not null.
    ASSERT_NE(options->fontResource(), nullptr);
    EXPECT_EQ(options->fontResource()->resourceType(), 0);

    // From here on the options pointer above must not be used: this call clears and refills the
    // builder it points into.
    quillon::ui::Text* text = textFrom("<Text/>");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Text Label");
    EXPECT_TRUE(text->getTextAreaSize().equals(quillon::Size(0, 0)));  // left alone
    EXPECT_TRUE(text->isIgnoreContentAdaptWithSize());
}

TEST_F(TextReaderTest, xmlValuesAreParsedAsTheEditorWritesThem) {
    struct Case {
        const char* xml;
        int hAlignment, vAlignment, areaWidth, outlineRed;
        bool touchScale;
        int resourceType;
    };
    // Texts must match exactly: "HT_Middle" is unknown and "vt_center" has the wrong case, so both
    // fall back to 0, and "true" in lower case does not switch anything on. Numbers are narrowed:
    // 120.9 becomes 120, and a red of 300 keeps its low byte, 300 - 256 = 44. A font keeps
    // resource type 0 even when marked as a sheet frame.
    const Case cases[] = {
        {R"(<Text HorizontalAlignmentType="HT_Right" VerticalAlignmentType="VT_Bottom"/>)", 2, 2, 0, 0, false, 0},
        {R"(<Text HorizontalAlignmentType="HT_Middle" VerticalAlignmentType="vt_center"/>)", 0, 0, 0, 0, false, 0},
        {R"(<Text AreaWidth="120.9" TouchScaleChangeAble="True"/>)", 0, 0, 120, 0, true, 0},
        {R"(<Text TouchScaleChangeAble="true"><OutlineColor R="300"/></Text>)", 0, 0, 0, 44, false, 0},
        {R"(<Text><FontResource Type="MarkedSubImage" Path="f.ttf" Plist="p.plist"/></Text>)", 0, 0, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        const auto* options = fromXml<qwb::TextOptions>(TextReader::getInstance(), c.xml);
        EXPECT_EQ(options->hAlignment(), c.hAlignment) << c.xml;
        EXPECT_EQ(options->vAlignment(), c.vAlignment) << c.xml;
        EXPECT_EQ(options->areaWidth(), c.areaWidth) << c.xml;
        EXPECT_EQ(options->outlineColor()->r(), c.outlineRed) << c.xml;
        EXPECT_EQ(options->touchScaleEnable(), c.touchScale) << c.xml;
        EXPECT_EQ(options->fontResource()->resourceType(), c.resourceType) << c.xml;
    }
    // A font is no sprite sheet: nothing joins the serializer's list.
    EXPECT_TRUE(QwbSerializer::getInstance()->_textures.empty());
}

TEST_F(TextReaderTest, theTableColourColoursTheTextNotTheNode) {
    quillon::ui::Text* text = textFrom(R"(<Text LabelText="Hi" FontSize="18" OutlineEnabled="True" ShadowEnabled="True"
        ShadowOffsetX="3.5" ShadowBlurRadius="2" HorizontalAlignmentType="HT_Center" AreaWidth="80" AreaHeight="20">
        <CColor A="200" R="10" G="20" B="30"/><ShadowColor A="128" R="1" G="2" B="3"/></Text>)");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Hi");
    EXPECT_EQ(text->getFontSize(), 18);
    // The node stays white while the element's colour, alpha included, goes to the text colour.
    // The old JSON route does the opposite and tints the node, as a later test shows.
    EXPECT_EQ(text->getColor(), quillon::Color3B(255, 255, 255));
    EXPECT_EQ(text->getTextColor(), quillon::Color4B(10, 20, 30, 200));
    EXPECT_EQ(text->getTextHorizontalAlignment(), quillon::TextHAlignment::CENTER);
    EXPECT_TRUE(text->getTextAreaSize().equals(quillon::Size(80, 20)));
    // Outlined though the element names no colour: the builder wrote opaque black, width 1.
    EXPECT_EQ(text->getOutlineSize(), 1);
    EXPECT_TRUE(text->isShadowEnabled());
    // 3.5 is exact in binary, so the float can be compared for equality without a tolerance.
    EXPECT_EQ(text->getShadowOffset().width, 3.5f);
    EXPECT_EQ(text->getShadowColor(), quillon::Color4B(1, 2, 3, 128));

    // A table without the colour structs enables neither.
    builder.Clear();
    // The common options are finished before the text table is opened, since FlatBuffers tables
    // cannot be nested while being built.
    auto common = qwb::CreateNodeOptions(builder);
    // The table is built by hand because the XML route writes the outline and shadow colours even
    // when the element has none. Only this way can the flags be on with the colours missing.
    qwb::TextOptionsBuilder bare(builder);
    bare.add_nodeOptions(common);
    bare.add_outlineEnabled(true);
    bare.add_shadowEnabled(true);
    builder.Finish(bare.Finish());
    auto* plain = quillon::ui::Text::create();
    // Applied to a fresh widget, so an outline or shadow found afterwards could come only from
    // this table.
    TextReader::getInstance()->applyOptions(plain, asTable(flatbuffers::GetRoot<qwb::TextOptions>(builder.GetBufferPointer())));
    EXPECT_FALSE(plain->isShadowEnabled());
    EXPECT_EQ(plain->getLabelEffectType(), quillon::LabelEffect::NORMAL);
}

TEST_F(TextReaderTest, aCustomSizeTakesTheCommonSize) {
    // Both elements carry the same size and differ only in IsCustomSize. Without it the text keeps
    // measuring itself and the size is ignored.
    quillon::ui::Text* follows = textFrom(R"(<Text LabelText="x"><Size X="200" Y="50"/></Text>)");
    quillon::ui::Text* custom = textFrom(R"(<Text LabelText="x" IsCustomSize="True"><Size X="200" Y="50"/></Text>)");
    ASSERT_NE(follows, nullptr);
    ASSERT_NE(custom, nullptr);
    EXPECT_TRUE(follows->isIgnoreContentAdaptWithSize());
    // The exact width depends on the font found on the machine, so the test asks only that one
    // letter is narrower than the 200 the element gave.
    EXPECT_LT(follows->getContentSize().width, 200);
    EXPECT_FALSE(custom->isIgnoreContentAdaptWithSize());
    EXPECT_TRUE(custom->getContentSize().equals(quillon::Size(200, 50)));
}

TEST_F(TextReaderTest, fontFilesAreUsedOnlyInsideTheResourceFolders) {
    // The copy lies in the test's own bundle folder, which makes it the one font file here that
    // may be used.
    copy(kDejaVu, "label.ttf");
    struct Case {
        const char* xml;
        const char* fontName;
        bool ttf;
    };
    // A font file that is found wins over FontName; otherwise FontName is used. The climbing path
    // really leads to the host's font: the test's folder is two levels below the root, so "../.."
    // ends at the root itself. The file's existence thus cannot be what decides. An absolute path
    // in FontName is dropped as well, which leaves the name empty.
    const Case cases[] = {
        {R"(<Text FontName="Serif"><FontResource Path="label.ttf"/></Text>)", "label.ttf", true},
        {R"(<Text FontName="Serif"><FontResource Path="missing.ttf"/></Text>)", "Serif", false},
        // Names that climb out: the file exists, but neither becomes the font.
        {R"(<Text FontName="Serif"><FontResource Path="../../usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"/></Text>)",
         "Serif", false},
        {R"(<Text FontName="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"/>)", "", false},
    };
    for (const Case& c : cases) {
        quillon::ui::Text* text = textFrom(c.xml);
        ASSERT_NE(text, nullptr) << c.xml;
        EXPECT_EQ(text->getFontName(), c.fontName) << c.xml;
        // The kind is checked along with the name, because a name alone does not tell whether the
        // label draws from a font file or from a system font.
        EXPECT_EQ(text->getType() == quillon::ui::Text::FontKind::TTF, c.ttf) << c.xml;
    }
    // A button's title font follows the same rule on all its routes.
    auto* button = fromXmlWidget<quillon::ui::Button, qwb::ButtonOptions>(
        ButtonReader::getInstance(), R"(<Button ButtonText="Go" FontName="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"/>)");
    ASSERT_NE(button, nullptr);
    // Only the absence of the refused name is checked, so the test does not depend on which title
    // font the button falls back to.
    EXPECT_EQ(button->getTitleFontName().find("DejaVu"), std::string::npos) << button->getTitleFontName();
    readJson(ButtonReader::getInstance(), button, R"({"text": "Go", "fontName": "../label.ttf"})");
    EXPECT_EQ(button->getTitleFontName().find("label.ttf"), std::string::npos) << button->getTitleFontName();
}

TEST_F(TextReaderTest, oldJsonTintsTheNodeAndResolvesFontsInTheFilesFolder) {
    copy(kDejaVu, "ui.ttf");
    GUIReader::getInstance()->setFilePath(dir + "/");
    auto* text = quillon::ui::Text::create();
    // An unusual size is set first so that a change would show. JSON applies the area only when
    // both width and height are present, and here only the width is.
    text->setTextAreaSize(quillon::Size(7, 8));
    readJson(TextReader::getInstance(), text, R"({"fontName": "ui.ttf", "areaWidth": 50, "colorR": 10, "colorG": 20, "colorB": 30})");
    EXPECT_EQ(text->getString(), "Text Label");
    EXPECT_EQ(text->getFontSize(), 20);
    // The name matches a file in the reader's folder, so the full path becomes the font.
    EXPECT_EQ(text->getFontName(), dir + "/ui.ttf");
    EXPECT_TRUE(text->getTextAreaSize().equals(quillon::Size(7, 8)));  // one of the two changes nothing
    EXPECT_EQ(text->getColor(), quillon::Color3B(10, 20, 30));

    auto* other = quillon::ui::Text::create();
    // No file called "Serif" exists in the folder, so the name is kept as it is. With both
    // measures given the area now changes, and alignment 2 is right, the same number that
    // "HT_Right" produces in XML.
    readJson(TextReader::getInstance(), other,
             R"({"fontName": "Serif", "areaWidth": 50, "areaHeight": 12, "hAlignment": 2, "text": "t"})");
    EXPECT_EQ(other->getFontName(), "Serif");
    EXPECT_TRUE(other->getTextAreaSize().equals(quillon::Size(50, 12)));
    EXPECT_EQ(other->getTextHorizontalAlignment(), quillon::TextHAlignment::RIGHT);
    EXPECT_EQ(other->getString(), "t");
}

TEST_F(TextReaderTest, binaryKeysActInTheirStoredOrder) {
    auto* text = quillon::ui::Text::create();
    text->setString("as created");
    text->setTextAreaSize(quillon::Size(40, 9));
    // Unlike JSON, the binary route applies one measure on its own: the height goes from 9 to 30
    // and the width stays 40. Keys that are missing change nothing, so the text remains. A lone
    // green of 0 leaves red and blue at 255, and "true" is not accepted as on.
    readBinary(TextReader::getInstance(), text,
               {{"areaHeight", "30"}, {"touchScaleEnable", "true"}, {"fontSize", "17"}, {"colorG", "0"}, {"vAlignment", "1"}});
    EXPECT_TRUE(text->getTextAreaSize().equals(quillon::Size(40, 30)));
    EXPECT_FALSE(text->isTouchScaleChangeEnabled());
    EXPECT_EQ(text->getFontSize(), 17);
    EXPECT_EQ(text->getString(), "as created");
    EXPECT_EQ(text->getColor(), quillon::Color3B(255, 0, 255));
    EXPECT_EQ(text->getTextVerticalAlignment(), quillon::TextVAlignment::CENTER);

    // A second read of the same widget keeps what the first one set: the width becomes 11 while
    // the height of 30 stays. The flag is on this time, because its value is "1".
    readBinary(TextReader::getInstance(), text, {{"touchScaleEnable", "1"}, {"text", "new"}, {"areaWidth", "11"}});
    EXPECT_TRUE(text->isTouchScaleChangeEnabled());
    EXPECT_EQ(text->getString(), "new");
    EXPECT_TRUE(text->getTextAreaSize().equals(quillon::Size(11, 30)));
}

}  // namespace
}  // namespace quillwork::testing
