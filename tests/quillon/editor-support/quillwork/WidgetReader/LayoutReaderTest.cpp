// The layout reader on its four paths: the XML background block (flags, the sliced size, resource
// types and the sheet list, start values), the table applied (gradient, background image, the
// sliced or common size), the old JSON colour defaults by kind and the binary JSON-like keys.
#include <gtest/gtest.h>

#include "quillon/editor-support/quillwork/WidgetReader/QLLayoutReader.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UILayoutParameter.h"
#include "quillon/ui/UIListView.h"
#include "quillon/ui/UIPageView.h"
#include "quillon/ui/UIScrollView.h"
#include "tests/quillon/editor-support/quillwork/WidgetReader/WidgetReaderFixture.h"

namespace quillwork::testing {
namespace {

using Layout = quillon::ui::Layout;

class LayoutReaderTest : public WidgetReaderFixture {
protected:
    // Goes from XML text to a LayoutOptions table and on to a Layout in one call. Tests check the
    // result for null before they use it.
    Layout* layoutFrom(const char* xmlText) {
        return fromXmlWidget<Layout, qwb::LayoutOptions>(LayoutReader::getInstance(), xmlText);
    }
};

TEST_F(LayoutReaderTest, xmlBlockFlagsSizesAndStartValues) {
    // An element with no attributes and no children shows the start values.
    const auto* bare = fromXml<qwb::LayoutOptions>(LayoutReader::getInstance(), "<Panel/>");
    EXPECT_FALSE(bare->clipAble());
    EXPECT_EQ(bare->colorType(), 0);
    EXPECT_EQ(bare->bgColorOpacity(), 255);
    EXPECT_EQ(bare->colorVector()->x(), 0);
    EXPECT_EQ(bare->colorVector()->y(), -0.5f);
    EXPECT_EQ(bare->bgColor()->a(), 255);
    EXPECT_EQ(bare->bgEndColor()->r() + bare->bgEndColor()->g() + bare->bgEndColor()->b(), 0);
    EXPECT_EQ(bare->capInsets()->width(), 0);
    // The image table is there even without a FileData element, with an empty path.
    ASSERT_NE(bare->backGroundImageData(), nullptr);
    EXPECT_EQ(bare->backGroundImageData()->path()->str(), "");

    struct Case {
        const char* xml;
        bool clip, scale9;
        float slicedWidth;
        int opacity;
    };
    // The flags are on for the exact text "True": "true" in the first row leaves both off. The
    // alpha of 300 ends up as a byte, 300 - 256 = 44. In the last row Scale9Enable2 is another
    // attribute and must not switch the flag off.
    const Case cases[] = {
        {R"(<Panel ClipAble="true" Scale9Enable="true"><Size X="30" Y="40"/></Panel>)", false, false, 0, 255},
        {R"(<Panel ClipAble="True"><Size X="30" Y="40"/></Panel>)", true, false, 0, 255},
        // The flag counts wherever it stands among the attributes.
        {R"(<Panel BackColorAlpha="300" Scale9Enable="True"><Size X="30" Y="40"/></Panel>)", false, true, 30, 44},
        {R"(<Panel Scale9Enable="True" Scale9Enable2="False"><Size X="31"/></Panel>)", false, true, 31, 255},
    };
    for (const Case& c : cases) {
        const auto* options = fromXml<qwb::LayoutOptions>(LayoutReader::getInstance(), c.xml);
        EXPECT_EQ(options->clipAble(), c.clip) << c.xml;
        EXPECT_EQ(options->backGroundScale9Enable(), c.scale9) << c.xml;
        // The Size element reaches the sliced size when the slicing flag is on; otherwise this
        // stays 0 although X is 30.
        EXPECT_EQ(options->scale9Size()->x(), c.slicedWidth) << c.xml;
        EXPECT_EQ(options->bgColorOpacity(), c.opacity) << c.xml;
    }
    const auto* colours = fromXml<qwb::LayoutOptions>(
        LayoutReader::getInstance(), R"(<Panel ComboBoxIndex="2"><SingleColor A="9" R="1" G="2" B="3"/><FirstColor R="255"/>
            <EndColor B="255"/><ColorVector ScaleX="0.5" ScaleY="1"/></Panel>)");
    // ComboBoxIndex goes over unchanged; applied to a layout, 2 is GRADIENT.
    EXPECT_EQ(colours->colorType(), 2);
    EXPECT_EQ(colours->bgColor()->a(), 255);  // "A" is not read
    EXPECT_EQ(colours->bgColor()->b(), 3);
    EXPECT_EQ(colours->bgStartColor()->r(), 255);
    EXPECT_EQ(colours->bgEndColor()->b(), 255);
    EXPECT_EQ(colours->colorVector()->x(), 0.5f);
}

TEST_F(LayoutReaderTest, fileDataTypesAndTheSheetList) {
    struct Case {
        const char* type;
        bool simulator;
        int resourceType;
    };
    // Resource type 1 needs one of the sub-image types, and MarkedSubImage gives 0 when the
    // serializer is in simulator mode. A missing, "Normal" or "Default" type gives 0.
    const Case cases[] = {{nullptr, false, 0},          {"Normal", false, 0},         {"Default", false, 0},
                          {"MarkedSubImage", false, 1}, {"MarkedSubImage", true, 0},  {"PlistSubImage", false, 1}};
    QwbSerializer* serializer = QwbSerializer::getInstance();
    // Expected length of the sheet list, which must be empty when the test starts.
    int sheets = 0;
    for (const Case& c : cases) {
        // The serializer is shared, so the flag is set anew for each case; the last one leaves it
        // false.
        serializer->_isSimulator = c.simulator;
        const std::string xmlText = std::string("<Panel><FileData Path=\"p.png\" Plist=\"s.plist\"") +
                                    (c.type ? std::string(" Type=\"") + c.type + "\"" : std::string()) + "/></Panel>";
        const auto* options = fromXml<qwb::LayoutOptions>(LayoutReader::getInstance(), xmlText.c_str());
        EXPECT_EQ(options->backGroundImageData()->resourceType(), c.resourceType) << xmlText;
        EXPECT_EQ(options->backGroundImageData()->plistFile()->str(), "s.plist");
        // A sub-image adds an entry even when the same s.plist is named again: the list is 1 long
        // after the first MarkedSubImage, still 1 with the simulator and 2 after PlistSubImage.
        if (c.resourceType == 1) ++sheets;
        EXPECT_EQ(serializer->_textures.size(), static_cast<size_t>(sheets)) << xmlText;
    }
}

TEST_F(LayoutReaderTest, tablesAppliedToLayouts) {
    // Two opacities that must not be mixed up: BackColorAlpha 120 is for the background colour,
    // 200 for the whole widget.
    Layout* gradient = layoutFrom(R"(<Panel ComboBoxIndex="2" BackColorAlpha="120" ClipAble="True" Alpha="200">
        <FirstColor R="255" G="0" B="0"/><EndColor R="0" G="0" B="255"/><ColorVector ScaleX="1" ScaleY="0"/>
        <CColor A="200" R="10" G="20" B="30"/><Size X="50" Y="40"/><FileData Type="Normal" Path="scenes/button.png"/></Panel>)");
    ASSERT_NE(gradient, nullptr);
    EXPECT_TRUE(gradient->isClippingEnabled());
    EXPECT_EQ(gradient->getBackGroundColorType(), Layout::BackGroundColorType::GRADIENT);
    EXPECT_EQ(gradient->getBackGroundStartColor(), quillon::Color3B(255, 0, 0));
    EXPECT_EQ(gradient->getBackGroundEndColor(), quillon::Color3B(0, 0, 255));
    EXPECT_EQ(gradient->getBackGroundColorOpacity(), 120);
    EXPECT_EQ(gradient->getBackGroundColorVector(), quillon::Vec2(1, 0));
    EXPECT_EQ(gradient->getColor(), quillon::Color3B(10, 20, 30));
    EXPECT_EQ(gradient->getOpacity(), 200);
    EXPECT_TRUE(gradient->getContentSize().equals(quillon::Size(50, 40)));
    // A width above 0 means that the image was found and loaded.
    EXPECT_GT(gradient->getBackGroundImageTextureSize().width, 0);

    // Sliced: the sliced size wins over the common one; a missing image is simply not set.
    Layout* sliced = layoutFrom(R"(<Panel Scale9Enable="True" Scale9OriginX="2" Scale9Width="4">
        <Size X="70" Y="30"/><FileData Type="Normal" Path="scenes/none.png"/></Panel>)");
    ASSERT_NE(sliced, nullptr);
    EXPECT_TRUE(sliced->getContentSize().equals(quillon::Size(70, 30)));
    // Built from Scale9OriginX and Scale9Width; the parts left out are 0.
    EXPECT_TRUE(sliced->getBackGroundImageCapInsets().equals(quillon::Rect(2, 0, 4, 0)));
    EXPECT_EQ(sliced->getBackGroundImageTextureSize().width, 0);
    // No ComboBoxIndex means type 0, so the layout has no background colour.
    EXPECT_EQ(sliced->getBackGroundColorType(), Layout::BackGroundColorType::NONE);
}

TEST_F(LayoutReaderTest, oldJsonColourDefaultsFollowTheWidgetsKind) {
    struct Case {
        Layout* layout;
        // Default background colour and gradient end; they differ just for the page view.
        quillon::Color3B solid, end;
    };
    const Case cases[] = {
        {Layout::create(), quillon::Color3B(150, 200, 255), quillon::Color3B(150, 200, 255)},
        {quillon::ui::ScrollView::create(), quillon::Color3B(255, 150, 100), quillon::Color3B(255, 150, 100)},
        {quillon::ui::ListView::create(), quillon::Color3B(150, 150, 255), quillon::Color3B(150, 150, 255)},
        {quillon::ui::PageView::create(), quillon::Color3B(150, 150, 100), quillon::Color3B(255, 150, 100)},
    };
    for (const Case& c : cases) {
        // Set beforehand so that the read can be seen to leave it alone.
        c.layout->setLayoutType(Layout::Type::HORIZONTAL);
        // No colour key is given, so the colours checked below are defaults. The other defaults
        // are not those of the XML form either: SOLID and an opacity of 100 here, type 0 and 255
        // there.
        readJson(LayoutReader::getInstance(), c.layout, R"({"width": 60, "height": 30})");
        EXPECT_EQ(c.layout->getBackGroundColor(), c.solid) << c.layout->getDescription();
        EXPECT_EQ(c.layout->getBackGroundEndColor(), c.end) << c.layout->getDescription();
        EXPECT_EQ(c.layout->getBackGroundStartColor(), quillon::Color3B(255, 255, 255));
        EXPECT_EQ(c.layout->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
        EXPECT_EQ(c.layout->getBackGroundColorOpacity(), 100);
        EXPECT_EQ(c.layout->getBackGroundColorVector(), quillon::Vec2(0, -0.5f));
        EXPECT_EQ(c.layout->getLayoutType(), Layout::Type::HORIZONTAL);  // no "layoutType": kept
    }
    Layout* adapted = Layout::create();
    readJson(LayoutReader::getInstance(), adapted,
             R"({"adaptScreen": true, "width": 60, "height": 30, "layoutType": 1, "backGroundScale9Enable": true})");
    // adaptScreen overrides the 60 x 30 of the document.
    EXPECT_TRUE(adapted->getContentSize().equals(quillon::Size(96, 96)));
    EXPECT_EQ(adapted->getLayoutType(), Layout::Type::VERTICAL);
    // Slicing is on but no cap keys are given: the insets default to 1 x 1 at the origin.
    EXPECT_TRUE(adapted->getBackGroundImageCapInsets().equals(quillon::Rect(0, 0, 1, 1)));

    // Image paths in the JSON are relative to this folder, which GUIReader keeps for the reads
    // that follow.
    GUIReader::getInstance()->setFilePath(std::string(ZESTREL_BINARY_DIR) + "/resources/scenes/");
    Layout* imaged = Layout::create();
    readJson(LayoutReader::getInstance(), imaged, R"({"backGroundImageData": {"path": "button.png", "resourceType": 0}})");
    EXPECT_GT(imaged->getBackGroundImageTextureSize().width, 0);
    Layout* climbing = Layout::create();
    // Leads to the same button.png by way of "..", and no image is set.
    readJson(LayoutReader::getInstance(), climbing, R"({"backGroundImageData": {"path": "../scenes/button.png"}})");
    EXPECT_EQ(climbing->getBackGroundImageTextureSize().width, 0);
}

TEST_F(LayoutReaderTest, binaryKeysKeptValuesAndCarryOver) {
    Layout* layout = Layout::create();
    // Set so that the change to ABSOLUTE shows; the JSON form above keeps the value.
    layout->setLayoutType(Layout::Type::VERTICAL);
    // Values are texts here. Just some parts of the colours and the vector are given, which shows
    // what the missing ones become.
    readBinary(LayoutReader::getInstance(), layout,
               {{"name", ""}, {"ignoreSize", "0"}, {"width", "80"}, {"height", "20"}, {"clipAble", "1"},
                {"bgColorR", "300"}, {"bgStartColorG", "7"}, {"vectorY", "2"}, {"bgColorOpacity", "90"}, {"colorType", "2"},
                {"colorR", "1"}, {"opacity", "40"}, {"backGroundImageData", nlohmann::ordered_json::object()},
                {"layoutParameter", {{"gravity", "2"}}}});
    // An empty name is replaced by "default".
    EXPECT_EQ(layout->getName(), "default");
    EXPECT_TRUE(layout->isClippingEnabled());
    // 300 wraps to 300 - 256 = 44 in a byte, and the absent green and blue are 0.
    EXPECT_EQ(layout->getBackGroundColor(), quillon::Color3B(44, 0, 0));
    EXPECT_EQ(layout->getBackGroundStartColor(), quillon::Color3B(0, 7, 0));
    EXPECT_EQ(layout->getBackGroundColorVector(), quillon::Vec2(0, 2));
    EXPECT_EQ(layout->getBackGroundColorOpacity(), 90);
    EXPECT_EQ(layout->getBackGroundColorType(), Layout::BackGroundColorType::GRADIENT);
    // colorR and opacity reach the background image too; here a missing colour part is 255, unlike
    // the background colours with their 0.
    EXPECT_EQ(layout->getBackGroundImageColor(), quillon::Color3B(1, 255, 255));
    EXPECT_EQ(layout->getBackGroundImageOpacity(), 40);
    EXPECT_EQ(layout->getOpacity(), 40);
    EXPECT_EQ(layout->getLayoutType(), Layout::Type::ABSOLUTE);  // always set: 0 without the key
    EXPECT_EQ(layout->getLayoutParameter(), nullptr);           // no "type"
    EXPECT_TRUE(layout->getContentSize().equals(quillon::Size(80, 20)));

    // Collected sizes carry over to the reader's next widget, as the old files expect.
    Layout* next = Layout::create();
    // No width or height in this document: 80 x 20 comes from the first read, so both reads must
    // go through the same reader instance and in this order.
    readBinary(LayoutReader::getInstance(), next, {{"ignoreSize", "0"}, {"layoutParameter", {{"type", "1"}, {"gravity", "2"}}}});
    EXPECT_TRUE(next->getContentSize().equals(quillon::Size(80, 20)));
    // The "type" key is what makes the parameter; the first read had a gravity without it and got
    // none.
    EXPECT_NE(next->getLayoutParameter(), nullptr);
}

}  // namespace
}  // namespace quillwork::testing
