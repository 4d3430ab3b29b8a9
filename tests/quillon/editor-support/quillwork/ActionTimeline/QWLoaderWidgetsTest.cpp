// The scene loader with widgets: callbacks bound by name against the nearest handler above, and
// children of page and list views attached as pages and items only when they are of that kind.
#include <gtest/gtest.h>

#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLWidgetCallBackHandlerProtocol.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLButtonReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLWidgetReader.h"
#include "quillon/ui/UIButton.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UIPageView.h"
#include "tests/quillon/2d/FrameSceneFixture.h"
#include "tests/quillon/editor-support/quillwork/SceneTestSupport.h"

namespace quillwork::testing {
namespace {

using quillon::QWLoader;

// A handler that knows one click callback, "onPlay".
class ClickHandlerNode : public quillon::Node, public WidgetCallBackHandlerProtocol {
public:
    static ClickHandlerNode* create() { return quillon::createAutoreleased<ClickHandlerNode>(); }
    quillon::ui::Widget::WidgetClickCallback findClickCallback(const std::string& name) override {
        // Null is how a handler says that it does not know a name; the loader then logs that the
        // callback cannot be found.
        if (name != "onPlay") return nullptr;
        // The callback captures a plain pointer to this node and does not keep it alive, so it
        // must not be called after the node is gone.
        return [this](quillon::Ref*) { ++clicks; };
    }
    int clicks = 0;
};

// Makes the test's own kinds from common options: "ClickHandler", "TestPageView", "TestLayout".
class WidgetsTestReader : public quillon::Ref, public NodeReaderProtocol {
public:
    // `kind` is 0 for the click handler and 1 for the page view; any other value makes a layout.
    explicit WidgetsTestReader(int kind) : _kind(kind) {}
    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement*,
                                                                  flatbuffers::FlatBufferBuilder*) override {
        return 0;
    }
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override {
        // Widgets go through WidgetReader, the handler node through NodeReader. The choice follows
        // the node's real type and not `_kind`, so it holds for whatever node is passed in.
        if (dynamic_cast<quillon::ui::Widget*>(node)) {
            WidgetReader::getInstance()->applyOptions(node, options);
        } else {
            NodeReader::getInstance()->applyOptions(node, options);
        }
    }
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override {
        quillon::Node* node = nullptr;
        if (_kind == 0) node = ClickHandlerNode::create();
        else if (_kind == 1) node = quillon::ui::PageView::create();
        else node = quillon::ui::Layout::create();
        applyOptions(node, options);
        return node;
    }
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override {
        // The entries of these kinds carry the bare common options, so NodeReader's check fits
        // them, widgets included.
        return NodeReader::getInstance()->verifyOptions(verifier, options);
    }

private:
    int _kind;
};

// The factory calls a function without arguments, so the kind cannot be passed in: each kind needs
// its own function and its own static reader.
quillon::Ref* clickHandlerReaderInstance() {
    static auto* reader = new WidgetsTestReader(0);
    return reader;
}
quillon::Ref* testPageViewReaderInstance() {
    static auto* reader = new WidgetsTestReader(1);
    return reader;
}
quillon::Ref* testLayoutReaderInstance() {
    static auto* reader = new WidgetsTestReader(2);
    return reader;
}
// The names are the class names used in the entries plus "Reader", so "ClickHandler" in a scene
// leads to the reader of kind 0.
const quillon::ObjectFactory::TypeEntry clickHandlerEntry("ClickHandlerReader", &clickHandlerReaderInstance);
const quillon::ObjectFactory::TypeEntry testPageViewEntry("TestPageViewReader", &testPageViewReaderInstance);
const quillon::ObjectFactory::TypeEntry testLayoutEntry("TestLayoutReader", &testLayoutReaderInstance);

class QWLoaderWidgetsTest : public quillon::testing::FlatFrameTest {
protected:
    QWLoaderWidgetsTest() : FlatFrameTest(64, 64, 10.0) {}
    // A widget entry with a callback in its common options.
    static flatbuffers::Offset<qwb::NodeTree> button(Builder& b, const char* name, const char* type, const char* callback) {
        // The three strings are written before the table builder is opened: flatbuffers does not
        // allow a string to be created while a table is under construction.
        auto nameText = b.CreateString(name);
        auto typeText = b.CreateString(type);
        auto callbackText = b.CreateString(callback);
        qwb::NodeOptionsBuilder common(b);
        common.add_name(nameText);
        common.add_callBackType(typeText);
        common.add_callBackName(callbackText);
        auto commonTable = common.Finish();
        return writeEntry(b, "Button", anyTable(qwb::CreateButtonOptions(b, commonTable)));
    }
};

TEST_F(QWLoaderWidgetsTest, callbacksBindAgainstTheCurrentHandlerUntilItsFileEnds) {
    Builder b;
    auto inside = button(b, "inside", "Click", "onPlay");
    auto unknown = button(b, "unknown", "Click", "onStop");
    auto handler = writeEntry(b, "ClickHandler", anyTable(writeCommon(b, {"handler"})), {inside, unknown});
    // This button lies beside the handler, not under it, and is written after it in the root's
    // list. The order matters: the handler has to be met first to be current when this button is
    // bound.
    auto outside = button(b, "outside", "Click", "onPlay");
    // Widgets that name no callback, with a handler or without, are reported with the empty name.
    auto unnamed = button(b, "unnamed", "Click", "");
    // Unlike "unnamed", this button has neither a callback type nor a callback name in its table.
    auto bare = writeEntry(b, "Button", anyTable(qwb::CreateButtonOptions(b, writeCommon(b, {"bare"}))));
    auto root = writeEntry(b, "Node", anyTable(writeCommon(b, {"root"})), {handler, outside, unnamed, bare});
    const Bytes bytes = finishScene(b, root);
    quillon::Data data;
    data.copy(bytes.data(), static_cast<ssize_t>(bytes.size()));

    LogCapture log;
    // The scene comes from memory, without a file name and without a load callback.
    quillon::Node* loaded = QWLoader::createNode(data, nullptr);
    const std::string printed = log.text();
    ASSERT_NE(loaded, nullptr);
    // A handler met in a file stays current for the rest of that file: the later button binds too.
    EXPECT_EQ(printed.find("callBackName onPlay cannot be found"), std::string::npos);
    EXPECT_NE(printed.find("callBackName onStop cannot be found"), std::string::npos);
    // The two spaces stand around an empty name: one line comes from "unnamed" and one from
    // "bare".
    EXPECT_EQ(countOf(printed, "callBackName  cannot be found"), 2) << printed;
    // With the line for "onStop" that makes three, so "inside" and "outside" were both bound
    // without complaint.
    EXPECT_EQ(countOf(printed, "cannot be found"), 3) << printed;
    // The handler was current up to the end of the data and is popped there, so it cannot bind
    // widgets of a later load.
    EXPECT_TRUE(QWLoader::getInstance()->getCallbackHandlerStack().empty());

    auto* handlerNode = dynamic_cast<ClickHandlerNode*>(loaded->getChildByName("handler"));
    ASSERT_NE(handlerNode, nullptr);
    auto* widget = dynamic_cast<quillon::ui::Widget*>(handlerNode->getChildByName("inside"));
    ASSERT_NE(widget, nullptr);
    // Binding needs a known name, a known type and a handler. The next two calls take away the
    // type and then the handler, and each gives false.
    EXPECT_TRUE(QWLoader::getInstance()->bindCallback("onPlay", "Click", widget, handlerNode));
    EXPECT_FALSE(QWLoader::getInstance()->bindCallback("onPlay", "Tap", widget, handlerNode));
    EXPECT_FALSE(QWLoader::getInstance()->bindCallback("onPlay", "Click", widget, nullptr));
}

TEST_F(QWLoaderWidgetsTest, pageViewsTakeLayoutsAsPagesOnly) {
    Builder b;
    auto page = writeEntry(b, "TestLayout", anyTable(writeCommon(b, {"page"})));
    auto stray = writeEntry(b, "Sprite", anyTable(qwb::CreateSpriteOptions(b, writeCommon(b, {"stray"}))));
    // The page view is the root of the scene, so it is not reported itself, and its two children
    // go through the attaching step under test.
    auto pages = writeEntry(b, "TestPageView", anyTable(writeCommon(b, {"pages"})), {page, stray});
    const Bytes bytes = finishScene(b, pages);
    quillon::Data data;
    data.copy(bytes.data(), static_cast<ssize_t>(bytes.size()));
    std::vector<std::string> reported;
    quillon::Node* loaded = QWLoader::createNode(
        data, [&](quillon::Ref* child) { reported.push_back(static_cast<quillon::Node*>(child)->getName()); });
    // The cast also gives null for a null root, so the check below catches a failed load as well
    // as a root of the wrong kind.
    auto* pageView = dynamic_cast<quillon::ui::PageView*>(loaded);
    ASSERT_NE(pageView, nullptr);
    // The sprite is no layout and so does not become a page, which would otherwise make two items
    // here.
    ASSERT_EQ(pageView->getItems().size(), 1);
    EXPECT_EQ(pageView->getItems().at(0)->getName(), "page");
    // Reporting does not depend on becoming a page: the load callback is called for "stray" too,
    // in stored order.
    EXPECT_EQ(reported, (std::vector<std::string>{"page", "stray"}));
}

}  // namespace
}  // namespace quillwork::testing
