// The widget scene of resources/scenes (widgets.xml, converted at build time): loaded by the scene
// loader and checked field by field, drawn on the headless context, and the same widgets written
// as an old UI file (JSON and binary JSON-like) and as a JSON scene, each read back to the same
// tree.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "phone/gl/GLContext.h"
#include "phone/graphics/Image.h"
#include "quillon/2d/QLScene.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLWidgetPropertiesReader.h"
#include "quillon/ui/UIImageView.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UIListView.h"
#include "quillon/ui/UIPageView.h"
#include "quillon/ui/UIScrollView.h"
#include "quillon/ui/UISlider.h"
#include "quillon/ui/UIText.h"
#include "quillon/ui/UITextAtlas.h"
#include "quillon/ui/UITextField.h"
#include "tests/quillon/editor-support/quillwork/BinaryJsonTestSupport.h"
#include "tests/quillon/editor-support/quillwork/WidgetReader/WidgetReaderFixture.h"

namespace quillwork::testing {
namespace {

using Json = nlohmann::ordered_json;
using quillon::QWLoader;
namespace ui = quillon::ui;

// Builds one widget tree by four routes and checks that they agree: the converted binary scene, an
// old UI file as JSON, the same as binary, and a JSON scene. describe() turns a widget tree into a
// map from name to a line of its properties, and widgetTree() writes the scene by hand in the old
// format. The binary scene is the reference: it is checked field by field and drawn in tests of
// its own, and its description is what the other three must equal.
class WidgetSceneTest : public WidgetReaderFixture {
protected:
    WidgetSceneTest() : WidgetReaderFixture(320, 240) {}

    // What the routes must agree on for one widget and its subtree, by name.
    static void describe(quillon::Node* node, std::map<std::string, std::string>& out) {
        // Anything that is not a widget, null included, ends the walk there and adds nothing, its
        // children neither. A route that fails to load therefore gives an empty map.
        auto* widget = dynamic_cast<ui::Widget*>(node);
        if (!widget) return;
        std::ostringstream s;
        // The stream writes floats with six significant digits, so the routes have to agree to
        // that precision and not bit for bit.
        s << widget->getDescription() << " tag " << widget->getTag() << " at " << widget->getPositionX() << ","
          << widget->getPositionY() << " anchor " << widget->getAnchorPoint().x << "," << widget->getAnchorPoint().y
          << " visible " << widget->isVisible();
        // A text's size results from its string and font, not from a stored size, so it is left
        // out here. The atlas writes its size further down, next to its string.
        const bool followsContent = dynamic_cast<ui::Text*>(widget) || dynamic_cast<ui::TextAtlas*>(widget);
        if (!followsContent) s << " size " << widget->getContentSize().width << "x" << widget->getContentSize().height;
        if (auto* layout = dynamic_cast<ui::Layout*>(widget)) {
            const quillon::Color3B c = layout->getBackGroundColor(), start = layout->getBackGroundStartColor();
            // The colour parts are bytes, which a stream would write as characters; the casts make
            // them numbers.
            s << " clip " << layout->isClippingEnabled() << " colours " << static_cast<int>(layout->getBackGroundColorType())
              << " " << int(c.r) << "," << int(c.g) << "," << int(c.b) << " from " << int(start.r) << "," << int(start.g)
              << "," << int(start.b) << " opacity " << int(layout->getBackGroundColorOpacity());
        }
        // A list view is a scroll view too, so it must be asked for first, or the scroll branch
        // would take it and its items, margin and gravity would never be written. The direction is
        // written for both after this.
        if (auto* list = dynamic_cast<ui::ListView*>(widget)) {
            s << " items " << list->getItems().size() << " margin " << list->getItemsMargin() << " gravity "
              << static_cast<int>(list->getGravity());
        } else if (auto* scroll = dynamic_cast<ui::ScrollView*>(widget)) {
            s << " inner " << scroll->getInnerContainerSize().width << "x" << scroll->getInnerContainerSize().height
              << " bounce " << scroll->isBounceEnabled();
        }
        if (auto* scroll = dynamic_cast<ui::ScrollView*>(widget)) s << " direction " << static_cast<int>(scroll->getDirection());
        if (auto* text = dynamic_cast<ui::Text*>(widget)) s << " text " << text->getString() << " " << text->getFontSize();
        if (auto* atlas = dynamic_cast<ui::TextAtlas*>(widget)) {
            s << " atlas " << atlas->getString() << " " << atlas->getContentSize().width << "x" << atlas->getContentSize().height;
        }
        if (auto* field = dynamic_cast<ui::TextField*>(widget)) {
            s << " field " << field->getString() << " " << field->getPlaceHolder() << " " << field->getMaxLength();
        }
        if (auto* slider = dynamic_cast<ui::Slider*>(widget)) s << " percent " << slider->getPercent();
        // The name is the key, so two widgets of one name would leave a single entry; names in the
        // scene have to stay unique.
        out[widget->getName()] = s.str();
        for (quillon::Node* child : widget->getChildren()) describe(child, out);
    }

    // The scene's widgets as an old UI widget tree.
    static Json widget(const char* className, Json options, Json children = Json::array()) {
        // Works on its own copy of the options, so the caller's are untouched. The class name is
        // written both inside the options and beside them.
        options["classname"] = className;
        // Only the x anchor is looked for: a caller that gives it must give y as well, as the
        // title does with 0.5 and 0.5. All others get the lower left corner.
        if (!options.contains("anchorPointX")) {
            options["anchorPointX"] = 0;
            options["anchorPointY"] = 0;
        }
        options["visible"] = true;
        return Json{{"classname", className}, {"options", options}, {"children", children}};
    }
    static Json image(const char* name) { return Json{{"path", name}, {"plistFile", ""}, {"resourceType", 0}}; }
    static Json imageView(const char* name, int tag, float x, float y, const char* file) {
        // Size is written together with ignoreSize false, as describe() compares the 24 by 24 of
        // an image view.
        return widget("ImageView", {{"name", name}, {"tag", tag}, {"x", x}, {"y", y}, {"width", 24}, {"height", 24},
                                    {"ignoreSize", false}, {"fileNameData", image(file)}});
    }
    // Serves the widgets with a background: the optional "kind" entry picks ScrollView, ListView
    // or PageView, and without it the class is Panel.
    static Json panel(const char* name, int tag, Json options, Json children = Json::array()) {
        options["name"] = name;
        options["tag"] = tag;
        options["ignoreSize"] = false;
        options["bgColorOpacity"] = 255;
        // The old formats' defaults differ from the editor XML's: written out, as the editor does.
        for (const char* key : {"bgColorR", "bgColorG", "bgColorB", "bgStartColorR", "bgStartColorG", "bgStartColorB",
                                "bgEndColorR", "bgEndColorG", "bgEndColorB"}) {
            // Only missing entries are filled in. The coins list gives its three background parts,
            // for example, and gets 0 for its start and end colours.
            if (!options.contains(key)) options[key] = 0;
        }
        if (!options.contains("clipAble")) options["clipAble"] = false;
        // The string that value() returns lives until the end of this whole statement, so the
        // pointer is good for as long as widget() runs.
        return widget(options.value("kind", "Panel").c_str(), options, children);
    }
    // Must tell the same scene as the converted one: names, tags 100 to 113, places, sizes and
    // colours all end up in the compared descriptions. A change to the scene has to be repeated
    // here.
    static Json widgetTree() {
        return panel("widgets", 100,
            {{"width", 320}, {"height", 240}, {"clipAble", true}, {"colorType", 1}, {"bgColorR", 36}, {"bgColorG", 52}, {"bgColorB", 84}},
            {widget("Text", {{"name", "title"}, {"tag", 101}, {"x", 160}, {"y", 222}, {"anchorPointX", 0.5}, {"anchorPointY", 0.5},
                             {"text", "Widgets"}, {"fontSize", 20}, {"hAlignment", 1}}),
             panel("scroll", 102,
                   {{"kind", "ScrollView"}, {"x", 12}, {"y", 110}, {"width", 120}, {"height", 80}, {"clipAble", true},
                    {"colorType", 1}, {"bgColorR", 140}, {"bgColorG", 40}, {"bgColorB", 40}, {"innerWidth", 120},
                    {"innerHeight", 160}, {"direction", 1}, {"bounceEnable", true}},
                   {imageView("badgeInScroll", 103, 44, 120, "badge.png")}),
             panel("coins", 104,
                   {{"kind", "ListView"}, {"x", 150}, {"y", 150}, {"width", 160}, {"height", 40}, {"colorType", 1},
                    {"bgColorR", 40}, {"bgColorG", 120}, {"bgColorB", 60}, {"direction", 2}, {"gravity", 5}, {"itemMargin", 6}},
                   {imageView("coin1", 105, 0, 0, "coin.png"), imageView("coin2", 106, 0, 0, "coin.png"),
                    imageView("coin3", 107, 0, 0, "coin.png")}),
             widget("Slider", {{"name", "volume"}, {"tag", 108}, {"x", 150}, {"y", 110}, {"width", 120}, {"height", 12},
                               {"ignoreSize", false}, {"percent", 40}, {"barFileNameData", image("slider_bar.png")},
                               {"ballNormalData", image("slider_ball.png")}, {"progressBarData", image("slider_progress.png")}}),
             widget("TextAtlas", {{"name", "score"}, {"tag", 109}, {"x", 150}, {"y", 70}, {"stringValue", "2048"},
                                  {"charMapFileData", image("digits.png")}, {"itemWidth", 12}, {"itemHeight", 16},
                                  {"startCharMap", "0"}}),
             widget("TextField", {{"name", "runner"}, {"tag", 110}, {"x", 12}, {"y", 70}, {"width", 120}, {"height", 20},
                                  {"ignoreSize", false}, {"placeHolder", "Your name"}, {"text", "Runner of the week"},
                                  {"fontSize", 14}, {"maxLengthEnable", true}, {"maxLength", 6}}),
             panel("pages", 111,
                   {{"kind", "PageView"}, {"clipAble", true}, {"x", 12}, {"y", 12}, {"width", 296}, {"height", 44}, {"colorType", 2},
                    {"bgStartColorR", 80}, {"bgStartColorG", 80}, {"bgStartColorB", 200}, {"bgEndColorR", 20},
                    {"bgEndColorG", 20}, {"bgEndColorB", 60}, {"vectorX", 0}, {"vectorY", 1}},
                   {panel("page1", 112, {{"width", 296}, {"height", 44}, {"colorType", 1}, {"bgColorR", 220}, {"bgColorG", 120},
                                         {"bgColorB", 40}}),
                    panel("page2", 113, {{"width", 296}, {"height", 44}, {"colorType", 1}, {"bgColorR", 40}, {"bgColorG", 160},
                                         {"bgColorB", 220}})})});
    }
};

TEST_F(WidgetSceneTest, theConvertedSceneLoadsFieldByField) {
    quillon::Node* root = QWLoader::createNode("scenes/widgets.qwb");
    auto* panel = dynamic_cast<ui::Layout*>(root);
    // The panel is the root that the loader returns, with no plain node around it.
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getName(), "widgets");
    EXPECT_TRUE(panel->getContentSize().equals(quillon::Size(320, 240)));
    EXPECT_EQ(panel->getBackGroundColor(), quillon::Color3B(36, 52, 84));
    // Title, scroll, coins, volume, score, runner and pages; what lies inside the scroll, list and
    // page views is not counted.
    ASSERT_EQ(panel->getChildrenCount(), 7);

    auto* title = dynamic_cast<ui::Text*>(panel->getChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Widgets");
    EXPECT_EQ(title->getTextColor(), quillon::Color4B(255, 220, 0, 255));
    // The yellow is the text's own colour; the widget's colour stays white.
    EXPECT_EQ(title->getColor(), quillon::Color3B(255, 255, 255));
    EXPECT_EQ(title->getTextHorizontalAlignment(), quillon::TextHAlignment::CENTER);
    EXPECT_EQ(title->getLabelEffectType(), quillon::LabelEffect::OUTLINE);

    auto* scroll = dynamic_cast<ui::ScrollView*>(panel->getChildByName("scroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getDirection(), ui::ScrollView::Direction::VERTICAL);
    EXPECT_TRUE(scroll->isBounceEnabled());
    // The view is 80 high and its inside 160, so there is as much again to scroll to.
    EXPECT_TRUE(scroll->getInnerContainerSize().equals(quillon::Size(120, 160)));
    // The badge is asked of the scroll view itself, not of its inner container.
    ASSERT_NE(dynamic_cast<ui::ImageView*>(scroll->getChildByName("badgeInScroll")), nullptr);

    auto* coins = dynamic_cast<ui::ListView*>(panel->getChildByName("coins"));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getItems().size(), 3);
    EXPECT_EQ(coins->getDirection(), ui::ScrollView::Direction::HORIZONTAL);
    EXPECT_EQ(coins->getGravity(), ui::ListView::Gravity::CENTER_VERTICAL);
    EXPECT_EQ(coins->getItemsMargin(), 6);

    auto* volume = dynamic_cast<ui::Slider*>(panel->getChildByName("volume"));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->getPercent(), 40);
    EXPECT_TRUE(volume->isEnabled());
    auto* score = dynamic_cast<ui::TextAtlas*>(panel->getChildByName("score"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "2048");
    // Four digits of 12 by 16 make 48 by 16.
    EXPECT_TRUE(score->getContentSize().equals(quillon::Size(48, 16)));
    auto* runner = dynamic_cast<ui::TextField*>(panel->getChildByName("runner"));
    ASSERT_NE(runner, nullptr);
    // The tree written by hand holds "Runner of the week" with a greatest length of 6, so the text
    // must be cut to its first six letters on every route.
    EXPECT_EQ(runner->getString(), "Runner");
    EXPECT_EQ(runner->getPlaceHolder(), "Your name");
    auto* pages = dynamic_cast<ui::PageView*>(panel->getChildByName("pages"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getItems().size(), 2);
    EXPECT_EQ(pages->getBackGroundColorType(), ui::Layout::BackGroundColorType::GRADIENT);
}

TEST_F(WidgetSceneTest, theSceneDraws) {
    quillon::Node* root = QWLoader::createNode("scenes/widgets.qwb");
    ASSERT_NE(root, nullptr);
    quillon::Scene* scene = quillon::Scene::create();
    scene->addChild(root);
    show(scene);
    const std::string captures = std::string(ZESTREL_BINARY_DIR) + "/test-captures";
    // The result is not looked at, since the folder may well be there from an earlier run.
    mkdir(captures.c_str(), 0755);
    frame->bind();
    phone::GLContext::readFramebuffer(320, 240)->writeToFile(captures + "/widget-scene.png");

    // The expected values are the scene's own colours in hexadecimal: 36, 52, 84 is 0x243454. The
    // point lies right of the slider, which ends at x 270, and above the pages, which end at y 56.
    EXPECT_TRUE(pixelIs(300, 80, 0x243454FF, 3));   // the panel
    // The view begins at x 12 and its badge only at 44 further in, so x 20 shows bare background:
    // 140, 40, 40.
    EXPECT_TRUE(pixelIs(20, 180, 0x8C2828FF, 3));   // the scroll view's background
    // Three coins of 24 with two gaps of 6 take 84, so they end at x 234, well before 305.
    EXPECT_TRUE(pixelIs(305, 186, 0x28783CFF, 3));  // the list view's, beyond its coins
    EXPECT_TRUE(pixelIs(200, 30, 0xDC7828FF, 3));   // the first page
    // The bar runs from x 150 to 270, and 40 percent of its 120 is 48. The filled part thus ends
    // near 198, with 155 inside it and 260 beyond.
    EXPECT_TRUE(pixelIs(155, 116, 0x38C060FF, 6));  // the slider's filled part
    EXPECT_TRUE(pixelIs(260, 116, 0x5A5A6EFF, 6));  // and the rest of its bar
}

TEST_F(WidgetSceneTest, oldUiFilesAndTheJsonSceneBuildTheSameWidgets) {
    std::map<std::string, std::string> expected;
    describe(QWLoader::createNode("scenes/widgets.qwb"), expected);
    // All fourteen widgets must be there before anything is compared. Without this, routes that
    // all failed would give empty maps, and those would count as equal.
    ASSERT_EQ(expected.size(), 14u);

    const Json tree = widgetTree();
    // The tree names its pictures by bare file names such as badge.png, so the folder is given
    // before the reader builds from it.
    GUIReader::getInstance()->setFilePath("scenes/");
    rapidjson::Document document;
    const std::string text = Json{{"designWidth", 320}, {"designHeight", 240}, {"widgetTree", tree}}.dump();
    document.Parse(text.c_str());
    std::unique_ptr<WidgetPropertiesReader0300> reader(new WidgetPropertiesReader0300());
    std::map<std::string, std::string> fromJson;
    describe(reader->createWidgetFromJson(document, "scenes/", "widgets.json"), fromJson);
    // Compares the names as well as the lines, so a widget that is missing or extra fails just as
    // a differing property does.
    EXPECT_EQ(fromJson, expected);

    BinaryJsonWriter writer;
    // The same document as the JSON text above, so a difference that shows only here comes from
    // the binary form or its reading.
    const auto bytes = writer.write(Json{{"designWidth", 320}, {"designHeight", 240}, {"widgetTree", tree}});
    BinaryJsonLoader loader;
    // Stops the test on failure, because the root node used next comes from what was read. The
    // bytes and the loader both stay alive until the widgets are described.
    ASSERT_TRUE(loader.readBinary(bytes.data(), bytes.size()));
    std::map<std::string, std::string> fromBinary;
    describe(reader->createWidgetFromBinary(&loader, loader.getRootNode(), "widgets.qwb"), fromBinary);
    EXPECT_EQ(fromBinary, expected);

    mkdir(path("scenes").c_str(), 0755);
    // Here the tree sits under nodeTree instead of widgetTree, and the file goes through the same
    // createNode call as the binary scene, only with a .json name.
    write("scenes/widgets.json", Json{{"quillonVersion", "3.x"}, {"nodeTree", tree}}.dump());
    std::map<std::string, std::string> fromScene;
    describe(QWLoader::createNode("scenes/widgets.json"), fromScene);
    EXPECT_EQ(fromScene, expected);
}

}  // namespace
}  // namespace quillwork::testing
