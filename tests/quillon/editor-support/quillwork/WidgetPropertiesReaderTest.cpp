// The old UI property reader over whole JSON and binary JSON-like documents: the design size and
// the root layout's size, children attached by the parent's kind, unknown classes skipped with
// their message, custom widget classes with their parsers, and the binary document's order rules.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLGUIReader.h"
#include "quillon/editor-support/quillwork/QLWidgetPropertiesReader.h"
#include "quillon/ui/UIButton.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UIListView.h"
#include "quillon/ui/UIPageView.h"
#include "quillon/ui/UITextAtlas.h"
#include "tests/quillon/editor-support/quillwork/BinaryJsonTestSupport.h"
#include "tests/quillon/editor-support/quillwork/SceneTestSupport.h"
#include "tests/quillon/editor-support/quillwork/WidgetReader/WidgetReaderFixture.h"

namespace quillwork::testing {
namespace {

using Json = nlohmann::ordered_json;
using quillon::ui::Widget;

// A custom widget class with a parser of its own.
class BadgeWidget : public quillon::ui::Button {
public:
    // The function the object factory calls: init runs before the widget is used, and autorelease
    // gives up the reference from new, so a caller that keeps the badge must retain it.
    static quillon::Ref* createInstance() {
        auto* badge = new BadgeWidget();
        badge->init();
        badge->autorelease();
        return badge;
    }
};

// Runs documents through both forms of the reader. fromJson and fromBinary make a new reader for a
// call, so no reader state passes from one document to the next; the design size is looked up in
// GUIReader under the file name.
class WidgetPropertiesReaderTest : public WidgetReaderFixture {
protected:
    Widget* fromJson(const Json& document, const std::string& fileName = "ui.json") {
        rapidjson::Document parsed;
        parsed.Parse(document.dump().c_str());
        // Made and deleted by its user, as the loader does.
        std::unique_ptr<WidgetPropertiesReader0300> reader(new WidgetPropertiesReader0300());
        return reader->createWidgetFromJson(parsed, dir + "/", fileName);
    }
    Widget* fromBinary(const Json& document, const std::string& fileName = "ui.qwb") {
        BinaryJsonWriter writer;
        // Bytes and loader are members and not locals, so they live on after the call; the next
        // call replaces both.
        bytes = writer.write(document);
        loader = std::make_unique<BinaryJsonLoader>();
        EXPECT_TRUE(loader->readBinary(bytes.data(), bytes.size()));
        std::unique_ptr<WidgetPropertiesReader0300> reader(new WidgetPropertiesReader0300());
        return reader->createWidgetFromBinary(loader.get(), loader->getRootNode(), fileName);
    }
    static Json widget(const char* className, Json options, Json children = Json::array()) {
        // The class name stands in the options and on the entry itself. Options given as {} are
        // null and become an object with this write.
        options["classname"] = className;
        return Json{{"classname", className}, {"options", options}, {"children", children}};
    }
    std::vector<unsigned char> bytes;
    std::unique_ptr<BinaryJsonLoader> loader;
};

TEST_F(WidgetPropertiesReaderTest, childrenAreAttachedByTheParentsKind) {
    // The root holds a page view, a list view, a button, an unknown class and a panel, so one read
    // shows how these parents treat their children.
    const Json tree = widget("Panel", {{"name", "root"}},
        {widget("PageView", {{"name", "pages"}}, {widget("Panel", {{"name", "p1"}}), widget("Button", {{"name", "notAPage"}})}),
         widget("ListView", {{"name", "list"}}, {widget("Button", {{"name", "i1"}}), widget("Button", {{"name", "i2"}})}),
         widget("Button", {{"name", "button"}, {"width", 40}, {"height", 20}, {"ignoreSize", false}, {"anchorPointX", 0.5},
                           {"anchorPointY", 0.5}},
                {widget("Text", {{"name", "shifted"}, {"x", 1}, {"y", 2}})}),
         widget("Mystery", {{"name", "unknown"}}, {widget("Button", {{"name", "orphan"}})}),
         widget("Panel", {{"name", "kept"}}, {widget("Text", {{"name", "still"}, {"x", 1}, {"y", 2}})})});
    LogCapture log;
    // The document has no designHeight, so the design size does not read.
    Widget* root = fromJson({{"designWidth", 320}, {"widgetTree", tree}});
    // Taken before the checks: GoogleTest prints failures to standard output, which is captured
    // until here.
    const std::string text = log.text();
    ASSERT_NE(root, nullptr);
    // Counts Mystery alone; its child is dropped with it and gives no message of its own.
    EXPECT_EQ(countOf(text, "Widget or WidgetReader doesn't exists!!!  Please check your json file."), 1) << text;
    EXPECT_EQ(countOf(text, "Read design size error!"), 1);
    EXPECT_TRUE(root->getContentSize().equals(quillon::Size(320, 0)));  // the rejected size still sizes the root
    // The recorded design size is not the rejected 320 x 0.
    EXPECT_TRUE(GUIReader::getInstance()->getFileDesignSize("ui.json").equals(quillon::Size(96, 96)));
    EXPECT_EQ(root->getChildrenCount(), 4);
    auto* pages = dynamic_cast<quillon::ui::PageView*>(root->getChildByName("pages"));
    ASSERT_NE(pages, nullptr);
    // The page view takes the Panel as a page and leaves out the Button.
    EXPECT_EQ(pages->getItems().size(), 1);
    auto* list = dynamic_cast<quillon::ui::ListView*>(root->getChildByName("list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItems().size(), 2);
    // A button's children are placed from its anchor: 40 * 0.5 + 1 = 21 and 20 * 0.5 + 2 = 12.
    // Under the panel "kept" the same child position stays (1, 2).
    EXPECT_EQ(root->getChildByName("button")->getChildByName("shifted")->getPosition(), quillon::Vec2(21, 12));
    EXPECT_EQ(root->getChildByName("kept")->getChildByName("still")->getPosition(), quillon::Vec2(1, 2));
}

TEST_F(WidgetPropertiesReaderTest, customClassesGetTheirPropertiesEvenWhenTheyDoNotParse) {
    quillon::ObjectFactory::TypeEntry badgeEntry("BadgeWidget", &BadgeWidget::createInstance);
    std::vector<std::string> seen;
    GUIReader::getInstance()->registerTypeAndCallBack(
        "BadgeWidget", GUIReader::getInstance(), [&](const std::string& type, Widget* w, const rapidjson::Value& custom) {
            // HasMember needs an object, and the value need not be one when the text did not
            // parse, so IsObject comes first.
            seen.push_back(type + ":" + w->getName() + ":" + (custom.IsObject() && custom.HasMember("level") ? "level" : "-"));
        });
    LogCapture log;
    // Four properties: an object with "level", a text that is not JSON, 200000 open brackets and
    // none at all. A parser that recurses for a bracket could run out of stack on the third.
    Widget* root = fromJson({{"designWidth", 100}, {"designHeight", 50},
        {"widgetTree", widget("Panel", {}, {widget("BadgeWidget", {{"name", "a"}, {"customProperty", R"({"level": 3})"}}),
                                            widget("BadgeWidget", {{"name", "b"}, {"customProperty", "not json"}}),
                                            widget("BadgeWidget", {{"name", "c"}, {"customProperty", std::string(200000, '[')}}),
                                            widget("BadgeWidget", {{"name", "d"}})})}});
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->getContentSize().equals(quillon::Size(100, 50)));
    // The callback runs for all four, in the order of the children; a property that fails costs
    // the widget just that value.
    EXPECT_EQ(seen, (std::vector<std::string>{"BadgeWidget:a:level", "BadgeWidget:b:-", "BadgeWidget:c:-", "BadgeWidget:d:-"}));
    // One code for each property that does not read, the absent one (an empty text) included.
    const std::string printed = log.text();
    // These are "b" and the absent one of "d", as an empty text is not JSON either.
    EXPECT_EQ(countOf(printed, "custom property of a BadgeWidget: not JSON"), 2) << printed;
    EXPECT_EQ(countOf(printed, "custom property of a BadgeWidget: refused, nested deeper"), 1) << printed;
    EXPECT_EQ(countOf(printed, "GetParseError "), 3) << printed;
    // RapidJSON's code 1 means an empty document, which is "d". The line end keeps codes from 10
    // on out of the count.
    EXPECT_EQ(countOf(printed, "GetParseError 1\n"), 1) << printed;
    EXPECT_TRUE(GUIReader::getInstance()->getFileDesignSize("ui.json").equals(quillon::Size(100, 50)));
    // GUIReader is shared and the callback holds seen by reference, so it is taken out before seen
    // goes.
    GUIReader::getInstance()->registerTypeAndCallBack("BadgeWidget", nullptr, nullptr);
}

// A character map without a usable file still gives the label its text and cells.
TEST_F(WidgetPropertiesReaderTest, anAtlasLabelWithoutAMapFileKeepsItsText) {
    const Json tree = widget("Panel", {{"name", "root"}},
                             {widget("TextAtlas", {{"name", "plain"}, {"stringValue", "42"}, {"charMapFileData", {{"resourceType", 0}}}}),
                              widget("TextAtlas", {{"name", "out"}, {"stringValue", "7"},
                                                   {"charMapFileData", {{"path", "../../digits.png"}, {"resourceType", 0}}}})});
    Widget* json = fromJson({{"designWidth", 100}, {"designHeight", 50}, {"widgetTree", tree}});
    ASSERT_NE(json, nullptr);
    for (const auto& [name, text] : {std::pair<const char*, const char*>{"plain", "42"}, {"out", "7"}}) {
        auto* atlas = dynamic_cast<quillon::ui::TextAtlas*>(json->getChildByName(name));
        ASSERT_NE(atlas, nullptr) << name;
        EXPECT_EQ(atlas->getString(), text) << name;
    }
    // The binary form carries its numbers as texts, and here the path is present but empty.
    Widget* binary = fromBinary({{"designWidth", "100"}, {"designHeight", "50"},
                                 {"widgetTree", widget("Panel", {{"name", "root"}},
                                                       {widget("TextAtlas", {{"name", "bin"}, {"stringValue", "9"},
                                                                             {"charMapFileData", {{"path", ""}}}})})}});
    ASSERT_NE(binary, nullptr);
    auto* atlas = dynamic_cast<quillon::ui::TextAtlas*>(binary->getChildByName("bin"));
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getString(), "9");
}

TEST_F(WidgetPropertiesReaderTest, binaryDocumentsReadTheDesignSizeOnlyBeforeTheTree) {
    const Json tree = widget("Panel", {{"name", "root"}, {"width", "0"}},
                             {widget("Button", {{"name", "b"}}), widget("", {{"name", "nameless"}})});
    LogCapture log;
    // ordered_json keeps the members as written, and the order matters here: the tree comes before
    // the sizes. A JSON type that sorts its keys would put designWidth first and make this
    // document equal to the early one below.
    Widget* late = fromBinary({{"widgetTree", tree}, {"designWidth", "320"}, {"designHeight", "200"}});
    std::string text = log.text();
    ASSERT_NE(late, nullptr);
    // Reaching the tree with no size read so far is the error, though both sizes follow.
    EXPECT_EQ(countOf(text, "Read design size error!"), 1) << text;
    EXPECT_EQ(countOf(text, "Warning!!! classname not found!"), 1) << text;
    EXPECT_EQ(countOf(text, "Please check your qwb file."), 1) << text;
    EXPECT_EQ(late->getName(), "root");
    EXPECT_EQ(late->getChildrenCount(), 1);

    Widget* early = fromBinary({{"designWidth", "320"}, {"designHeight", "200"}, {"widgetTree", tree}});
    ASSERT_NE(early, nullptr);
    // The root takes the design size although its options give a width of 0.
    EXPECT_TRUE(early->getContentSize().equals(quillon::Size(320, 200)));

    // A children node that is an object, and entries that are texts, give no children.
    Json odd = widget("Panel", {{"name", "odd"}});
    // One member whose value is a widget entry: an object where an array is expected.
    odd["children"] = Json{{"x", widget("Button", {})}};
    EXPECT_EQ(fromBinary({{"widgetTree", odd}})->getChildrenCount(), 0);
    odd["children"] = Json::array({"Button"});
    EXPECT_EQ(fromBinary({{"widgetTree", odd}})->getChildrenCount(), 0);
    // Without a widgetTree there is no widget to return.
    EXPECT_EQ(fromBinary({{"designWidth", "1"}}), nullptr);
}

}  // namespace
}  // namespace quillwork::testing
