// The widget readers and the sprite reader: their XML paths' defaults and the resource-type rule
// with the serializer's sheet list, their tables applied to widgets, the widget base reader's old
// JSON and binary JSON-like paths, and the XML scene converter's refusals.
#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <nlohmann/json.hpp>

#include "phone/foundation/AppFolders.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLQwbSerializer.h"
#include "quillon/editor-support/quillwork/QLSceneXmlConverter.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLButtonReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLCheckBoxReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLImageViewReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLLoadingBarReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLSpriteReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLWidgetReader.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/ui/UIButton.h"
#include "quillon/ui/UICheckBox.h"
#include "quillon/ui/UILoadingBar.h"
#include "tests/quillon/2d/FrameSceneFixture.h"
#include "tests/quillon/editor-support/quillwork/BinaryJsonTestSupport.h"

namespace quillwork::testing {
namespace {

// Drives the readers in two stages: fromXml parses a snippet and lets a reader build its options
// table, then createNodeFromOptions or applyOptions turns such a table into a widget or sprite.
// The tables live in the one builder of the fixture, so a table pointer holds good just until the
// next fromXml call. Readers and serializer are singletons, so what a test leaves in them reaches
// later code in the same process. The last two tests go round the tables: one feeds the widget
// reader old JSON and its binary form, the other converts whole scenes to bytes.
class WidgetReadersTest : public quillon::testing::FlatFrameTest {
protected:
    WidgetReadersTest() : FlatFrameTest(64, 64, 10.0) {}
    // The bundle roots are set before the FileUtils instance is dropped and made anew, so the
    // fresh instance starts with these roots in place. ASSERT_NO_FATAL_FAILURE is needed because a
    // fatal failure inside the base SetUp returns from that function alone and would let this one
    // run on.
    void SetUp() override {
        phone::AppFolders::setBundleRoots({std::string(ZESTREL_BINARY_DIR) + "/resources"});
        quillon::FileUtils::destroyInstance();
        quillon::FileUtils::getInstance();
        ASSERT_NO_FATAL_FAILURE(FlatFrameTest::SetUp());
    }
    // The base goes down first, while FileUtils still exists; dropping the instance afterwards
    // keeps this test's file state from reaching the next one.
    void TearDown() override {
        FlatFrameTest::TearDown();
        quillon::FileUtils::destroyInstance();
    }
    // The reader's table for the element, in a builder of the test's own.
    template <typename T>
    const T* fromXml(NodeReaderProtocol* reader, const char* xmlText) {
        document.Parse(xmlText);
        EXPECT_FALSE(document.Error()) << xmlText;
        // Clear makes the finished builder usable again, and with that the table returned by the
        // previous call is overwritten or gone.
        builder.Clear();
        builder.Finish(reader->buildOptionsFromXml(document.RootElement(), &builder));
        // GetRoot checks nothing: T has to be the table type that this reader builds, or the
        // accessors read the wrong fields.
        return flatbuffers::GetRoot<T>(builder.GetBufferPointer());
    }
    tinyxml2::XMLDocument document;
    flatbuffers::FlatBufferBuilder builder;
};

// An element with no attributes shows the starting values of a reader; the later snippets set a
// few attributes and show which of them count.
TEST_F(WidgetReadersTest, xmlPathsStartFromTheirDefaults) {
    const auto* button = fromXml<qwb::ButtonOptions>(ButtonReader::getInstance(), "<Button/>");
    EXPECT_EQ(button->fontSize(), 14);
    EXPECT_TRUE(button->displayState());
    EXPECT_EQ(button->outlineSize(), 1);
    EXPECT_EQ(button->shadowOffsetX(), 2);
    EXPECT_EQ(button->shadowOffsetY(), -2);
    EXPECT_EQ(button->textColor()->a(), 255);
    EXPECT_EQ(button->textColor()->r(), 255);
    EXPECT_EQ(button->outlineColor()->a(), 255);
    EXPECT_EQ(button->outlineColor()->r(), 0);
    // The file data table is written even without a NormalFileData element; otherwise this access
    // would go through a null pointer.
    EXPECT_EQ(button->normalFileData()->resourceType(), 0);
    EXPECT_EQ(button->commonOptions()->callBackType()->str(), "");  // the widget form writes both
    EXPECT_EQ(button->commonOptions()->callBackName()->str(), "");

    const auto* scaled = fromXml<qwb::ButtonOptions>(
        ButtonReader::getInstance(),
        R"(<Button Scale9Enable="True" DisplayState="true"><Size X="120" Y="40"/><TextColor A="9" R="1" G="2" B="3"/></Button>)");
    // The size reaches the scale9 fields because Scale9Enable is "True"; the same Size without
    // that attribute leaves them at 0 below.
    EXPECT_EQ(scaled->scale9Size()->x(), 120);
    // Leaving DisplayState out gives true, yet the lower-case "true" gives false: the spelling of
    // the value matters.
    EXPECT_FALSE(scaled->displayState());
    // The A="9" of the text colour is not taken over, alpha stays 255, while the blue value of the
    // same element is read.
    EXPECT_EQ(scaled->textColor()->a(), 255);
    EXPECT_EQ(scaled->textColor()->b(), 3);
    const auto* unscaled = fromXml<qwb::ButtonOptions>(ButtonReader::getInstance(), R"(<Button><Size X="120" Y="40"/></Button>)");
    EXPECT_EQ(unscaled->scale9Size()->x(), 0);

    const auto* box = fromXml<qwb::CheckBoxOptions>(CheckBoxReader::getInstance(), "<CheckBox/>");
    EXPECT_FALSE(box->checkedState());
    EXPECT_TRUE(box->displayState());
    const auto* bar = fromXml<qwb::LoadingBarOptions>(LoadingBarReader::getInstance(), "<LoadingBar/>");
    EXPECT_EQ(bar->percent(), 80);
    EXPECT_EQ(bar->direction(), 0);
    bar = fromXml<qwb::LoadingBarOptions>(LoadingBarReader::getInstance(),
                                          R"(<LoadingBar ProgressType="Right_To_Left" ProgressInfo="35"/>)");
    EXPECT_EQ(bar->percent(), 35);
    EXPECT_EQ(bar->direction(), 1);
    // The image view follows the button's rule: a Size without Scale9Enable is not a scale9 size.
    const auto* image = fromXml<qwb::ImageViewOptions>(ImageViewReader::getInstance(), R"(<ImageView><Size X="5" Y="6"/></ImageView>)");
    EXPECT_FALSE(image->scale9Enable());
    EXPECT_EQ(image->scale9Size()->x(), 0);
    const auto* sprite = fromXml<qwb::SpriteOptions>(SpriteReader::getInstance(), R"(<Sprite><BlendFunc Src="770"/></Sprite>)");
    EXPECT_EQ(sprite->blendFunc()->src(), 770);
    // Src and Dst are read one by one, so giving just Src leaves the destination factor at its
    // default.
    EXPECT_EQ(sprite->blendFunc()->dst(), 771);
    // Without a FileData element the path is still written as an empty string, so str() can be
    // called on it.
    EXPECT_EQ(sprite->fileData()->path()->str(), "");
}

TEST_F(WidgetReadersTest, resourceTypesAndTheSheetList) {
    // plain is the result expected from the sprite and check box readers, local the one from the
    // button reader while _isSimulator is set. The two part for "MarkedSubImage" alone, which the
    // button reader then counts as 0.
    struct Case {
        const char* type;
        int plain;
        int local;
    };
    // Names are matched exactly: "normal" in lower case and the empty name fall through to 1, as
    // "PlistSubImage" does.
    const Case cases[] = {{"Normal", 0, 0}, {"Default", 0, 0}, {"MarkedSubImage", 1, 0}, {"normal", 1, 1}, {"", 1, 1},
                          {"PlistSubImage", 1, 1}};
    QwbSerializer* serializer = QwbSerializer::getInstance();
    for (const Case& c : cases) {
        EXPECT_EQ(SpriteReader::getInstance()->getResourceType(c.type), c.plain) << c.type;
        EXPECT_EQ(CheckBoxReader::getInstance()->getResourceType(c.type), c.plain) << c.type;
        // The flag sits in the shared serializer, so it is on just for the button check and off
        // again before the next round.
        serializer->_isSimulator = true;
        EXPECT_EQ(ButtonReader::getInstance()->getResourceType(c.type), c.local) << c.type;
        serializer->_isSimulator = false;
    }
    // The sheet list belongs to the singleton and may hold entries from earlier work, which would
    // spoil the count below.
    serializer->clearSpriteSheets();
    fromXml<qwb::SpriteOptions>(SpriteReader::getInstance(), R"(<Sprite><FileData Type="PlistSubImage" Path="a" Plist="s.plist"/></Sprite>)");
    fromXml<qwb::SpriteOptions>(SpriteReader::getInstance(), R"(<Sprite><FileData Type="PlistSubImage" Path="b"/></Sprite>)");
    // "Normal" is resource type 0, so its Plist is not collected although the attribute is there.
    fromXml<qwb::SpriteOptions>(SpriteReader::getInstance(), R"(<Sprite><FileData Type="Normal" Path="c" Plist="t.plist"/></Sprite>)");
    // A font resource adds no sheet either, even with the type that makes a sprite's file data add
    // one.
    fromXml<qwb::ButtonOptions>(ButtonReader::getInstance(), R"(<Button><FontResource Type="PlistSubImage" Plist="f.plist"/></Button>)");
    EXPECT_EQ(serializer->_textures.size(), 2u);  // "s.plist" and the sheet left unnamed
    serializer->clearSpriteSheets();
}

TEST_F(WidgetReadersTest, tablesAppliedToWidgets) {
    // The table is used up inside createNodeFromOptions, before the next fromXml reuses the
    // builder. The dynamic_cast gives null for a node of another class, which the ASSERT below
    // catches before the pointer is used.
    auto* button = dynamic_cast<quillon::ui::Button*>(ButtonReader::getInstance()->createNodeFromOptions(asTable(
        fromXml<qwb::ButtonOptions>(ButtonReader::getInstance(), R"(<Button DisplayState="False" ButtonText="Go">
            <NormalFileData Type="Normal" Path="scenes/button.png"/><PressedFileData Type="Normal" Path="scenes/none.png"/>
            <Size X="70" Y="20"/></Button>)"))));
    ASSERT_NE(button, nullptr);
    // The single DisplayState attribute drives both the bright and the enabled state.
    EXPECT_FALSE(button->isBright());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->getTitleText(), "Go");
    // Scale9Enable is not set, so the scale9 size is 0 here; the 70 by 20 must come from the Size
    // element by way of the common options.
    EXPECT_TRUE(button->getContentSize().equals(quillon::Size(70, 20)));

    auto* widget = dynamic_cast<quillon::ui::Widget*>(WidgetReader::getInstance()->createNodeFromOptions(asTable(
        fromXml<qwb::NodeOptions>(WidgetReader::getInstance(), R"(<W Name="w" CallBackType="Touch" CallBackName="onTouch"
            ZOrder="0"><Size X="30" Y="10"/><CColor A="255" R="10" G="20" B="30"/></W>)"))));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getName(), "w");
    EXPECT_EQ(widget->getCallbackType(), "Touch");
    EXPECT_EQ(widget->getCallbackName(), "onTouch");
    // The Size in the XML goes together with switching off the adaptation to content, so the
    // widget reports 30 by 10 and not a size of its own.
    EXPECT_FALSE(widget->isIgnoreContentAdaptWithSize());
    EXPECT_TRUE(widget->getContentSize().equals(quillon::Size(30, 10)));
    EXPECT_EQ(widget->getColor(), quillon::Color3B(10, 20, 30));

    auto* box = dynamic_cast<quillon::ui::CheckBox*>(CheckBoxReader::getInstance()->createNodeFromOptions(
        asTable(fromXml<qwb::CheckBoxOptions>(CheckBoxReader::getInstance(), R"(<CheckBox CheckedState="True"/>)"))));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isSelected());
    auto* bar = dynamic_cast<quillon::ui::LoadingBar*>(LoadingBarReader::getInstance()->createNodeFromOptions(
        asTable(fromXml<qwb::LoadingBarOptions>(LoadingBarReader::getInstance(), R"(<LoadingBar ProgressInfo="35"/>)"))));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 35);
}

TEST_F(WidgetReadersTest, spriteColourAndFlipsOnlyWhenOffTheDefaults) {
    // An opacity of 200 or a colour of (1, 2, 3) in a row means that the XML gives none; the
    // checks below then expect 255 and white. Other values are expected as they stand.
    struct Case {
        const char* xml;
        uint8_t opacity;
        quillon::Color3B color;
        bool flipX, flipY;
    };
    const Case cases[] = {
        {R"(<Sprite/>)", 200, quillon::Color3B(1, 2, 3), true, false},
        {R"(<Sprite><CColor A="128"/></Sprite>)", 128, quillon::Color3B(1, 2, 3), true, false},
        {R"(<Sprite><CColor R="255" G="0" B="0"/></Sprite>)", 200, quillon::Color3B(255, 0, 0), true, false},
        {R"(<Sprite FlipY="True"/>)", 200, quillon::Color3B(1, 2, 3), true, true},
    };
    for (const Case& c : cases) {
        quillon::Sprite* sprite = quillon::Sprite::create();
        // No snippet names FlipX, so this flip has to survive in each row: a missing attribute
        // must not reset it to false.
        sprite->setFlippedX(true);
        const auto* options = fromXml<qwb::SpriteOptions>(SpriteReader::getInstance(), c.xml);
        // The common step sets the colour white; what this reader adds comes after it.
        auto* holder = quillon::Node::create();
        holder->addChild(sprite);
        SpriteReader::getInstance()->applyOptions(sprite, asTable(options));
        // The row with A="128" alone lands here as well: alpha without colour channels changes the
        // opacity to 128 and leaves the colour white.
        if (c.color == quillon::Color3B(1, 2, 3)) {
            EXPECT_EQ(sprite->getColor(), quillon::Color3B(255, 255, 255)) << c.xml;
        } else {
            EXPECT_EQ(sprite->getColor(), c.color) << c.xml;
        }
        EXPECT_EQ(sprite->getOpacity(), c.opacity == 200 ? 255 : c.opacity) << c.xml;
        EXPECT_EQ(sprite->isFlippedX(), c.flipX) << c.xml;
        EXPECT_EQ(sprite->isFlippedY(), c.flipY) << c.xml;
    }
}

TEST_F(WidgetReadersTest, oldJsonAndBinaryPathsOfTheWidgetBase) {
    WidgetReader* reader = WidgetReader::getInstance();
    rapidjson::Document empty;
    empty.Parse("{}");
    quillon::ui::Widget* widget = quillon::ui::Widget::create();
    widget->setName("before");
    // An empty object is not a no-op: missing keys are written as defaults, so the name "before"
    // becomes "default".
    reader->readJsonProperties(widget, empty);
    EXPECT_EQ(widget->getName(), "default");
    EXPECT_EQ(widget->getScaleX(), 1);
    EXPECT_EQ(widget->getTag(), 0);
    reader->readJsonColorProperties(widget, empty);
    EXPECT_EQ(widget->getColor(), quillon::Color3B(255, 255, 255));
    rapidjson::Document colours;
    colours.Parse(R"({"colorR": 300, "anchorPointX": 1, "layoutParameter": {"type": 3}})");
    // Taken before the next read, because the JSON gives just anchorPointX and the y part has to
    // stay as it was.
    const float anchorY = widget->getAnchorPoint().y;
    reader->readJsonColorProperties(widget, colours);
    // The channel is eight bits wide and the value wraps instead of stopping at 255: 300 - 256 =
    // 44.
    EXPECT_EQ(widget->getColor().r, 44);
    EXPECT_EQ(widget->getAnchorPoint(), quillon::Vec2(1, anchorY));
    reader->readJsonProperties(widget, colours);
    // A layout parameter of type 3 creates no object, so the widget is left with none.
    EXPECT_EQ(widget->getLayoutParameter(), nullptr);

    // Binary passes of one reader: what a pass does not read carries over to the next widget.
    auto pass = [&](const nlohmann::ordered_json& options) {
        // The bytes are declared before the loader and both live to the end of the lambda, so they
        // are still there while the reader walks the nodes.
        BinaryJsonWriter writer;
        const auto bytes = writer.write(options);
        BinaryJsonLoader loader;
        EXPECT_TRUE(loader.readBinary(bytes.data(), bytes.size()));
        quillon::ui::Widget* w = quillon::ui::Widget::create();
        reader->readBinaryProperties(w, &loader, loader.getRootNode());
        return w;
    };
    // The options are written as strings, numbers and flags included. This pass has to come first,
    // since it leaves the width and the percentage that the second one picks up.
    quillon::ui::Widget* first = pass({{"ignoreSize", "0"}, {"width", "50"}, {"sizePercentX", "0.5"}, {"touchAble", "1"}});
    EXPECT_EQ(first->getContentSize().width, 50);
    EXPECT_TRUE(first->isTouchEnabled());
    quillon::ui::Widget* second = pass({{"ignoreSize", "0"}, {"touchAble", "true"}, {"name", ""}});
    // The second pass gives neither width nor sizePercentX; 50 and 0.5 are still held in the
    // reader from the first.
    EXPECT_EQ(second->getContentSize().width, 50);
    EXPECT_FLOAT_EQ(second->getSizePercent().x, 0.5f);
    // "1" switched touch on in the first pass, but the word "true" does not count as on here.
    EXPECT_FALSE(second->isTouchEnabled());
    // An empty name is treated like a missing one.
    EXPECT_EQ(second->getName(), "default");
}

TEST_F(WidgetReadersTest, theConverterRefusesWhatItCannotConvert) {
    // error is a piece of text that the message must contain, not the whole message.
    struct Case {
        const char* xml;
        const char* error;
    };
    // The rows fail further and further in: unclosed XML, a wrong root, a scene with an animation
    // but no node, and an unknown element deep in the tree, which the message has to quote by
    // name.
    const Case cases[] = {
        {"<Scene><Node>", "does not parse"},
        {"<Root><Node/></Root>", "no <Scene> element"},
        {"<Scene><Animation/></Scene>", "holds no node"},
        {"<Scene><Node><Children><Mystery/></Children></Node></Scene>", "\"Mystery\""},
    };
    for (const Case& c : cases) {
        std::string error;
        // A refusal shows as an empty result together with a filled error string.
        EXPECT_TRUE(SceneXmlConverter::convert(c.xml, &error).empty()) << c.xml;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    // Both sprites name the same sheet, and the second has no Name; neither may cost a child node
    // or add a second sheet entry.
    const auto bytes = SceneXmlConverter::convert(
        R"(<Scene><Node Name="r"><Children><Sprite Name="s"><FileData Type="PlistSubImage" Path="f" Plist="sheet.plist"/></Sprite>
           <Sprite><FileData Type="PlistSubImage" Path="g" Plist="sheet.plist"/></Sprite></Children></Node></Scene>)",
        &error);
    ASSERT_FALSE(bytes.empty()) << error;
    // GetSceneFile just casts the bytes, so the verifier has to pass before any field is read.
    flatbuffers::Verifier verifier(bytes.data(), bytes.size());
    ASSERT_TRUE(qwb::VerifySceneFileBuffer(verifier));
    const qwb::SceneFile* scene = qwb::GetSceneFile(bytes.data());
    EXPECT_EQ(scene->version()->str(), "2.1.0.0");
    ASSERT_EQ(scene->textures()->size(), 1u);  // each sheet once
    EXPECT_EQ(scene->textures()->Get(0)->str(), "sheet.plist");
    EXPECT_EQ(scene->nodeTree()->children()->size(), 2u);
}

}  // namespace
}  // namespace quillwork::testing
