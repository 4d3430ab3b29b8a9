// The scene loader's JSON path: the common properties and their quirks, widgets through their
// readers with the old position fix, nested files (the outer file's folder and version restored,
// self-nesting stopped, names that climb out refused), components, the timeline kept in the
// cache, and unparsable files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimelineData.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"
#include "quillon/editor-support/quillwork/QLComAudio.h"
#include "quillon/editor-support/quillwork/QLGUIReader.h"
#include "quillon/ui/UIButton.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UIText.h"
#include "tests/quillon/2d/FrameSceneFixture.h"
#include "tests/quillon/editor-support/quillwork/SceneTestSupport.h"
#include "tests/quillon/editor-support/quillwork/WidgetReader/WidgetReaderFixture.h"

namespace quillwork::testing {
namespace {

using quillon::Node;
using quillon::QWLoader;

class QWLoaderJsonTest : public WidgetReaderFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WidgetReaderFixture::SetUp());
        mkdir(path("a").c_str(), 0755);
        mkdir(path("b").c_str(), 0755);
    }
    // A scene file whose root has the given options and children (JSON texts).
    static std::string scene(const std::string& options, const std::string& children = "", const char* version = "3.x") {
        return std::string(R"({"quillonVersion": ")") + version + R"(", "action": {"duration": 30, "speed": 1},
                 "nodeTree": {"classname": "Node", "options": )" +
               options + R"(, "children": [)" + children + "]}}";
    }
    static int actionTagOf(Node* node) {
        auto* data = dynamic_cast<timeline::ActionTimelineData*>(node ? node->getUserObject() : nullptr);
        return data ? data->getActionTag() : -1;
    }
};

TEST_F(QWLoaderJsonTest, commonPropertiesAsTheEditorWroteThem) {
    struct Case {
        const char* options;
        bool visible;
        uint8_t opacity;
        quillon::Color3B color;
        float anchorX;
    };
    const Case cases[] = {
        {"{}", false, 255, quillon::Color3B(255, 255, 255), 0},
        {R"({"visible": true, "opacity": 255, "colorR": 255, "colorG": 255, "colorB": 255})", true, 255,
         quillon::Color3B(255, 255, 255), 0},
        {R"({"visible": true, "colorR": 254, "opacity": 300})", true, 44, quillon::Color3B(254, 255, 255), 0},
        {R"({"visible": true, "anchorPointX": 0.25})", true, 255, quillon::Color3B(255, 255, 255), 0.25f},
    };
    for (const Case& c : cases) {
        write("a/n.json", scene(c.options));
        Node* node = QWLoader::createNode("a/n.json");
        ASSERT_NE(node, nullptr) << c.options;
        EXPECT_EQ(node->isVisible(), c.visible) << c.options;
        EXPECT_EQ(node->getOpacity(), c.opacity) << c.options;
        EXPECT_EQ(node->getColor(), c.color) << c.options;
        EXPECT_EQ(node->getAnchorPoint().x, c.anchorX) << c.options;
    }
    write("a/n.json", scene(R"({"x": 5, "tag": 7, "actionTag": 41, "width": 20, "ZOrder": 3, "scaleY": 2,
        "components": [{"componentType": "ComAudio", "componentName": "music", "comAudioFilePath": "t.ogg"},
                       {"componentType": "Mystery"}]})"));
    Node* node = QWLoader::createNode("a/n.json");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getPositionX(), 5);
    EXPECT_EQ(node->getTag(), 7);
    EXPECT_EQ(actionTagOf(node), 41);
    EXPECT_EQ(node->getContentSize().width, 20);
    EXPECT_EQ(node->getLocalZOrder(), 3);
    EXPECT_EQ(node->getScaleY(), 2);
    auto* audio = dynamic_cast<ComAudio*>(node->getComponent("music"));
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->isEnabled());  // no "componentEnabled": off
    EXPECT_EQ(audio->getFile(), "t.ogg");
    for (const char* outside : {"../t.ogg", "/etc/t.ogg", "a/../../t.ogg"}) {
        write("a/s.json", scene(std::string(R"({"components": [{"componentType": "ComAudio", "componentName": "music", "comAudioFilePath": ")") +
                                outside + R"("}]})"));
        Node* other = QWLoader::createNode("a/s.json");
        ASSERT_NE(other, nullptr) << outside;
        auto* sound = dynamic_cast<ComAudio*>(other->getComponent("music"));
        ASSERT_NE(sound, nullptr) << outside;
        EXPECT_EQ(sound->getFile(), "") << outside;
    }
    EXPECT_NE(QWLoader::createTimeline("a/n.json"), nullptr);  // the file's timeline is kept
}

TEST_F(QWLoaderJsonTest, widgetsTakeTheirReadersAndOldFilesShiftPlainWidgetsChildren) {
    const std::string children =
        R"({"classname": "Button", "options": {"classname": "Button", "name": "go", "width": 40, "height": 20, "x": 50,
              "y": 50, "ignoreSize": false, "anchorPointX": 0.5, "anchorPointY": 0.5, "actionTag": 9},
            "children": [{"classname": "Text", "options": {"classname": "Text", "name": "label", "x": 1, "y": 2, "text": "Go"}}]},
           {"classname": "Panel", "options": {"classname": "Panel", "name": "panel", "width": 40, "height": 20},
            "children": [{"classname": "Text", "options": {"classname": "Text", "name": "inner", "x": 1, "y": 2}}]},
           {"classname": "Mystery", "options": {"classname": "Mystery"}},
           {"classname": "Widget", "options": {"classname": "Widget"}})";
    struct Case {
        const char* version;
        quillon::Vec2 label;
    };
    for (const Case& c : {Case{"3.x", quillon::Vec2(1, 2)}, Case{"2.1", quillon::Vec2(21, 12)}, Case{"", quillon::Vec2(21, 12)}}) {
        write("a/w.json", scene(R"({"visible": true})", children, c.version));
        LogCapture log;
        Node* root = QWLoader::createNode("a/w.json");
        const std::string text = log.text();
        ASSERT_NE(root, nullptr) << c.version;
        EXPECT_EQ(root->getChildrenCount(), 2) << c.version;  // neither the unknown class nor "Widget"
        EXPECT_NE(text.find("Not supported NodeType: Mystery"), std::string::npos) << text;
        auto* button = dynamic_cast<quillon::ui::Button*>(root->getChildByName("go"));
        ASSERT_NE(button, nullptr) << c.version;
        EXPECT_EQ(actionTagOf(button), 9);
        EXPECT_TRUE(button->getContentSize().equals(quillon::Size(40, 20)));
        auto* label = dynamic_cast<quillon::ui::Text*>(button->getChildByName("label"));
        ASSERT_NE(label, nullptr) << c.version;
        EXPECT_EQ(label->getString(), "Go");
        EXPECT_EQ(label->getPosition(), c.label) << c.version;
        Node* inner = root->getChildByName("panel")->getChildByName("inner");
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->getPosition(), quillon::Vec2(1, 2)) << "a layout's children never move";
    }
}

// A widget class of the game's own gets its reader's properties, then its "customProperty" read
// as JSON for its parser: an absent one is no text and is not read, an empty one is read (and
// does not parse).
TEST_F(QWLoaderJsonTest, aCustomWidgetsCustomPropertyIsReadWhenThereEvenEmpty) {
    struct BadgeWidget : quillon::ui::Button {
        static quillon::Ref* createInstance() {
            auto* badge = new BadgeWidget();
            badge->init();
            badge->autorelease();
            return badge;
        }
    };
    quillon::ObjectFactory::TypeEntry badgeEntry("BadgeWidget", &BadgeWidget::createInstance);
    std::vector<std::string> seen;
    GUIReader::getInstance()->registerTypeAndCallBack(
        "BadgeWidget", GUIReader::getInstance(),
        [&](const std::string&, quillon::ui::Widget* w, const rapidjson::Value& custom) {
            seen.push_back(w->getName() + ":" + (custom.IsObject() && custom.HasMember("level") ? "level" : "-"));
        });
    const std::string children =
        R"({"classname": "Button", "options": {"classname": "BadgeWidget", "name": "a", "customProperty": "{\"level\": 3}"}},
           {"classname": "Button", "options": {"classname": "BadgeWidget", "name": "b", "customProperty": ""}},
           {"classname": "Button", "options": {"classname": "BadgeWidget", "name": "c"}})";
    write("a/custom.json", scene(R"({"visible": true})", children));
    LogCapture log;
    Node* root = QWLoader::createNode("a/custom.json");
    const std::string printed = log.text();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildrenCount(), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"a:level", "b:-", "c:-"}));
    EXPECT_EQ(countOf(printed, "custom property of a BadgeWidget: not JSON"), 1) << printed;
    EXPECT_EQ(countOf(printed, "GetParseError "), 1) << printed;
    GUIReader::getInstance()->registerTypeAndCallBack("BadgeWidget", nullptr, nullptr);
}

TEST_F(QWLoaderJsonTest, aNestedFileGivesTheOuterFileItsFolderBack) {
    quillon::testing::drawPng(path("a/hero.png"), 8, 6, "-fill red -draw 'rectangle 0,0 7,5'");
    write("b/inner.json", scene(R"({"visible": true})", "", "2.0"));
    // The outer file's sprite after the nested one resolves in the outer folder, and the outer
    // "3.x" keeps its widget children where they are.
    write("a/outer.json",
          scene(R"({"visible": true})",
                R"({"classname": "SubGraph", "options": {"fileName": "b/inner.json", "visible": true, "x": 3, "tag": 2}},
                   {"classname": "Sprite", "options": {"fileName": "hero.png", "visible": true, "tag": 5}},
                   {"classname": "Button", "options": {"classname": "Button", "width": 10, "height": 10},
                    "children": [{"classname": "Text", "options": {"classname": "Text", "x": 1, "tag": 6}}]})"));
    quillwork::GUIReader::getInstance()->setFilePath("before/");
    Node* root = QWLoader::createNode("a/outer.json");
    ASSERT_NE(root, nullptr);
    Node* nested = root->getChildByTag(2);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->getPositionX(), 3);
    auto* sprite = dynamic_cast<quillon::Sprite*>(root->getChildByTag(5));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getContentSize().equals(quillon::Size(8, 6)));
    Node* buttonLabel = root->getChildren().back()->getChildByTag(6);
    ASSERT_NE(buttonLabel, nullptr);
    EXPECT_EQ(buttonLabel->getPositionX(), 1);
    EXPECT_EQ(QWLoader::getInstance()->getJsonDirectory(), "");
    EXPECT_EQ(quillwork::GUIReader::getInstance()->getFilePath(), "before/");
}

TEST_F(QWLoaderJsonTest, nestingItselfOrClimbingOutLoadsNothing) {
    write("a/self.json", scene(R"({"visible": true})", R"({"classname": "SubGraph", "options": {"fileName": "a/self.json"}},
        {"classname": "SubGraph", "options": {"fileName": "../outside.json"}},
        {"classname": "SubGraph", "options": {"fileName": "scenes/editor_part.qwb", "tag": 8}},
        {"classname": "SubGraph", "options": {"tag": 9}},
        {"classname": "Sprite", "options": {"fileName": "../../a/hero.png", "tag": 10}})"));
    LogCapture log;
    Node* root = QWLoader::createNode("a/self.json");
    const std::string text = log.text();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(countOf(text, "nests itself"), 1) << text;
    EXPECT_EQ(root->getChildrenCount(), 3);
    EXPECT_NE(root->getChildByTag(8), nullptr);  // a binary file from a JSON one
    EXPECT_EQ(root->getChildByTag(9)->getChildrenCount(), 0);
    auto* sprite = dynamic_cast<quillon::Sprite*>(root->getChildByTag(10));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getContentSize().equals(quillon::Size(0, 0)));
    EXPECT_NE(text.find("filePath is empty. Create a sprite with no texture"), std::string::npos);

    // A tree as deep as a real scene loads whole; text nested past what the reader accepts is
    // refused before it can exhaust the stack, with one line by each of the two that read the
    // file: the nodes' loader and the timeline cache.
    auto tree = [](int levels) {
        std::string deep = "{\"classname\": \"Node\", \"options\": {}}";
        for (int i = 1; i < levels; ++i) deep = "{\"classname\": \"Node\", \"options\": {}, \"children\": [" + deep + "]}";
        return "{\"nodeTree\": " + deep + "}";
    };
    write("a/deep.json", tree(120));
    Node* top = QWLoader::createNode("a/deep.json");
    ASSERT_NE(top, nullptr);
    int levels = 1;
    for (Node* n = top; n->getChildrenCount() == 1; n = n->getChildren().front()) ++levels;
    EXPECT_EQ(levels, 120);

    write("a/deeper.json", tree(300));
    write("a/brackets.json", "{\"nodeTree\": " + std::string(200000, '['));
    write("a/broken.json", "{\"nodeTree\": ");
    LogCapture brokenLog;
    EXPECT_EQ(QWLoader::createNode("a/deeper.json"), nullptr);
    EXPECT_EQ(QWLoader::createNode("a/brackets.json"), nullptr);
    EXPECT_EQ(QWLoader::createNode("a/broken.json"), nullptr);
    const std::string printed = brokenLog.text();
    EXPECT_EQ(countOf(printed, "deeper.json: refused, nested deeper"), 2) << printed;
    EXPECT_EQ(countOf(printed, "brackets.json: refused, nested deeper"), 2) << printed;
    EXPECT_EQ(countOf(printed, "broken.json: not JSON"), 2) << printed;
    EXPECT_EQ(countOf(printed, "GetParseError 16\n"), 4) << printed;
    EXPECT_EQ(countOf(printed, "GetParseError 3\n"), 2) << printed;
}

// Files that each name the next several times multiply: one load gets a budget of nested files
// and of nodes far past any real scene's, and past either the whole load is refused with one
// line naming the outermost file. A scene well inside both loads whole.
TEST_F(QWLoaderJsonTest, filesThatNameTheNextManyTimesAreRefusedPastTheLoadsBudget) {
    // "stem0" names "stem1" `fanOut` times, and so on down to "stem<files - 1>", which holds
    // `leafNodes` plain nodes.
    auto fan = [this](const std::string& stem, int files, int fanOut, int leafNodes) {
        for (int i = 0; i < files; ++i) {
            std::string children;
            const bool leaf = i + 1 == files;
            for (int k = 0; k < (leaf ? leafNodes : fanOut); ++k) {
                if (k) children += ",";
                children += leaf ? R"({"classname": "Node", "options": {}})"
                                 : R"({"classname": "SubGraph", "options": {"fileName": "a/)" + stem +
                                       std::to_string(i + 1) + R"(.json"}})";
            }
            write("a/" + stem + std::to_string(i) + ".json", scene("{}", children));
        }
        return "a/" + stem + "0.json";
    };
    auto nodesIn = [](Node* root) {
        int count = 0;
        std::vector<Node*> open{root};
        while (!open.empty()) {
            Node* n = open.back();
            open.pop_back();
            ++count;
            for (Node* child : n->getChildren()) open.push_back(child);
        }
        return count;
    };
    // 8 + 64 nested files, 1 + 8 + 64 + 512 nodes.
    const std::string real = fan("real", 4, 8, 0);
    // Thirteen files naming the next eight times: 8^12 files were it followed.
    const std::string files = fan("files", 13, 8, 0);
    // 300 nested files of 300 nodes each: within the files' budget, past the nodes'.
    const std::string nodes = fan("nodes", 2, 300, 300);
    LogCapture log;
    Node* whole = QWLoader::createNode(real);
    EXPECT_EQ(QWLoader::createNode(files), nullptr);
    EXPECT_EQ(QWLoader::createNode(nodes), nullptr);
    const std::string text = log.text();
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(nodesIn(whole), 1 + 8 + 64 + 512);
    EXPECT_EQ(countOf(text, "loads more than 1024 nested files"), 1) << text;
    EXPECT_EQ(countOf(text, "files0.json (in "), 1) << text;
    EXPECT_EQ(countOf(text, "builds more than 65536 nodes"), 1) << text;
    EXPECT_EQ(countOf(text, "nodes0.json (in "), 1) << text;
    EXPECT_EQ(countOf(text, "refused"), 2) << text;
    EXPECT_EQ(countOf(text, "Not supported NodeType"), 0) << text;
    // The next load has a budget of its own.
    EXPECT_NE(QWLoader::createNode(real), nullptr);
}

}  // namespace
}  // namespace quillwork::testing
