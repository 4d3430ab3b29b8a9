// The common node options: editor XML to the table with the XML defaults, and the table onto a
// node (calls only for values that differ from the node's defaults, one extension-data component);
// the single-node and project-node readers around it.
#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <string>
#include <vector>

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QLComExtensionData.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLProjectNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLSingleNodeReader.h"
#include "quillon/ui/UILayoutComponent.h"
#include "tests/quillon/editor-support/quillwork/SceneTestSupport.h"

namespace quillwork::testing {
namespace {

// Records the setter calls that the node reader makes only for values off the defaults.
class CallRecordingNode : public quillon::Node {
public:
    static CallRecordingNode* create() { return quillon::createAutoreleased<CallRecordingNode>(); }
    // Each override notes the call and then forwards to Node, so the value still takes effect and
    // the getters read it back as on a plain node.
    void setScaleX(float s) override {
        calls.push_back("scaleX");
        Node::setScaleX(s);
    }
    void setScaleY(float s) override {
        calls.push_back("scaleY");
        Node::setScaleY(s);
    }
    void setAnchorPoint(const quillon::Vec2& p) override {
        calls.push_back("anchor");
        Node::setAnchorPoint(p);
    }
    void setVisible(bool v) override {
        // The argument is folded into the word, so one list entry tells both that the setter ran
        // and what it was given.
        calls.push_back(v ? "visible" : "hidden");
        Node::setVisible(v);
    }
    // Entries stand in call order and are never dropped here, so a test clears the list before the
    // apply it wants to watch.
    std::vector<std::string> calls;
};

// The fixture owns both the parsed document and the builder, so a table returned by fromXml stays
// readable until the test ends. The builder is not cleared between calls, so fromXml fits once in
// a test; a second table needs a Builder of its own.
class NodeReaderTest : public quillon::testing::SceneTest {
protected:
    // The element's table, written by the reader into `builder` and finished there.
    template <typename T>
    const T* fromXml(NodeReaderProtocol* reader, const std::string& xmlText) {
        document.Parse(xmlText.c_str());
        // A non-fatal check, because the ASSERT macros can only be used in functions that return
        // void.
        EXPECT_FALSE(document.Error()) << xmlText;
        auto offset = reader->buildOptionsFromXml(document.RootElement(), &builder);
        builder.Finish(offset);
        // The root pointer leads into the builder's own buffer and copies nothing, so it dies with
        // the builder.
        return flatbuffers::GetRoot<T>(builder.GetBufferPointer());
    }
    const qwb::NodeOptions* nodeXml(const std::string& xmlText) {
        return fromXml<qwb::NodeOptions>(NodeReader::getInstance(), xmlText);
    }
    tinyxml2::XMLDocument document;
    Builder builder;
};

TEST_F(NodeReaderTest, bareElementGivesTheXmlDefaults) {
    const qwb::NodeOptions* o = nodeXml("<AbstractNodeData/>");
    // The strings of an empty element that are checked with str() here are present and empty, not
    // null.
    EXPECT_EQ(o->name()->str(), "");
    EXPECT_EQ(o->actionTag(), 0);
    EXPECT_EQ(o->rotationSkew()->x(), 0);
    EXPECT_EQ(o->position()->x(), 0);
    EXPECT_EQ(o->scale()->x(), 1);
    EXPECT_EQ(o->scale()->y(), 1);
    EXPECT_EQ(o->anchorPoint()->x(), 0);
    EXPECT_EQ(o->color()->a(), 255);
    EXPECT_EQ(o->color()->r(), 255);
    EXPECT_EQ(o->size()->y(), 0);
    EXPECT_TRUE(o->visible());
    EXPECT_EQ(o->alpha(), 255);
    EXPECT_EQ(o->frameEvent()->str(), "");
    EXPECT_EQ(o->customProperty()->str(), "");
    // These two strings differ from the others: when the element does not give them they are
    // absent, so code that reads them has to test for null first.
    EXPECT_EQ(o->callBackType(), nullptr);
    EXPECT_EQ(o->callBackName(), nullptr);
    // The layout table is written even when the element has no layout attribute, so finding it
    // tells nothing about whether the editor set one.
    ASSERT_NE(o->layoutComponent(), nullptr);
    EXPECT_EQ(o->layoutComponent()->horizontalEdge()->str(), "");
    EXPECT_FALSE(o->layoutComponent()->stretchWidthEnabled());
}

TEST_F(NodeReaderTest, attributesAndChildrenConvertAsTheEditorWritesThem) {
    const qwb::NodeOptions* o = nodeXml(
        R"(<N Name="hero" ActionTag="4294967297" Rotation="45" RotationSkewX="10" Alpha="300" Tag=" 12abc"
              VisibleForFrame="true" Visible="False" FlipX="True" UserData="u" FrameEvent="e" ZOrder="3"
              HorizontalEdge="BothEdge" LeftMargin="2.5" TouchEnable="True">
             <Position X="10.5" Y="-4"/><Scale ScaleX="2" ScaleY="3"/><AnchorPoint X="0.5" Y="0.5"/>
             <CColor A="128" R="300" G="20" B="30"/><Size X="40" Y="50"/><PreSize X="0.25" Y="0.5"/>
             <Unknown X="99"/>
           </N>)");
    EXPECT_EQ(o->name()->str(), "hero");
    // 4294967297 is 2^32 + 1, so cutting it to 32 bits leaves 1.
    EXPECT_EQ(o->actionTag(), 1);  // the low 32 bits
    EXPECT_EQ(o->rotationSkew()->x(), 10);
    EXPECT_EQ(o->rotationSkew()->y(), 0);  // "Rotation" is not read
    // Alpha wraps to one byte and is not clamped: 300 - 256 = 44.
    EXPECT_EQ(o->alpha(), 44);
    // The number is read past the leading blank and stops at the first letter, so " 12abc" gives
    // 12.
    EXPECT_EQ(o->tag(), 12);
    EXPECT_FALSE(o->visible());  // only "True" is true; "Visible" is not read
    EXPECT_TRUE(o->flipX());
    EXPECT_TRUE(o->touchEnabled());
    EXPECT_EQ(o->zOrder(), 3);
    EXPECT_EQ(o->position()->x(), 10.5f);
    EXPECT_EQ(o->scale()->y(), 3);
    EXPECT_EQ(o->anchorPoint()->x(), 0);  // the anchor is read from ScaleX and ScaleY only
    EXPECT_EQ(o->color()->a(), 128);
    // Colour channels wrap in the same way as Alpha, 300 to 44, while the 128 of A fits and stays.
    EXPECT_EQ(o->color()->r(), 44);
    // Size and PreSize are separate children: the 50 comes from Size, and the Y of PreSize goes to
    // percentHeight in the layout table.
    EXPECT_EQ(o->size()->y(), 50);
    EXPECT_EQ(o->layoutComponent()->percentHeight(), 0.5f);
    EXPECT_EQ(o->layoutComponent()->horizontalEdge()->str(), "BothEdge");
    EXPECT_EQ(o->layoutComponent()->leftMargin(), 2.5f);
}

TEST_F(NodeReaderTest, applyCallsOnlyForValuesOffTheDefaults) {
    const qwb::NodeOptions* o = nodeXml(R"(<N Name="n"><Scale ScaleX="1" ScaleY="2"/><AnchorPoint ScaleX="0.5" ScaleY="0.5"/></N>)");
    CallRecordingNode* node = CallRecordingNode::create();
    // Drops whatever creating the node may have recorded.
    node->calls.clear();
    NodeReader::getInstance()->applyOptions(node, asTable(o));
    // ScaleX 1 and the anchor (0.5, 0.5) cause no call. The anchor shows that the yardstick is the
    // node's default and not the XML default of (0, 0) that a missing AnchorPoint gives.
    EXPECT_EQ(node->calls, (std::vector<std::string>{"scaleY"}));
    EXPECT_EQ(node->getName(), "n");
    EXPECT_TRUE(node->isCascadeColorEnabled());

    // `builder` already holds a finished table, so the second element is written to a builder of
    // its own.
    Builder other;
    tinyxml2::XMLDocument doc;
    doc.Parse(R"(<N VisibleForFrame="False"><AnchorPoint ScaleX="0.5" ScaleY="0"/></N>)");
    other.Finish(NodeReader::writeCommonOptions(doc.RootElement(), &other, false));
    node->calls.clear();
    NodeReader::getInstance()->applyOptions(node, asTable(flatbuffers::GetRoot<qwb::NodeOptions>(other.GetBufferPointer())));
    // An anchor of (0.5, 0) is off the default in y alone, and that is enough for a call. This
    // table has scale 1, yet no scale call is expected although the first apply set scaleY to 2:
    // values are compared with fixed defaults and not with what the node holds, so applying does
    // not reset a used node. The comparison also fixes the order, anchor before visibility.
    EXPECT_EQ(node->calls, (std::vector<std::string>{"anchor", "hidden"}));
}

TEST_F(NodeReaderTest, applyingTwiceLeavesOneExtensionComponentWithTheSecondValues) {
    quillon::Node* node = quillon::Node::create();
    NodeReader::getInstance()->applyOptions(node, asTable(nodeXml(R"(<N ActionTag="5" UserData="first"/>)")));
    Builder second;
    tinyxml2::XMLDocument doc;
    doc.Parse(R"(<N ActionTag="6" UserData="second"/>)");
    second.Finish(NodeReader::writeCommonOptions(doc.RootElement(), &second, false));
    NodeReader::getInstance()->applyOptions(node, asTable(flatbuffers::GetRoot<qwb::NodeOptions>(second.GetBufferPointer())));
    int components = 0;
    // Removing the one component by name leaves none behind.
    auto* data = dynamic_cast<ComExtensionData*>(node->getComponent(ComExtensionData::COMPONENT_NAME));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getActionTag(), 6);
    // UserData in the XML arrives as the component's custom property.
    EXPECT_EQ(data->getCustomProperty(), "second");
    // The limit of 5 ends the loop even if removing by name had no effect, so such a failure shows
    // as a wrong count and not as a hang.
    while (node->getComponent(ComExtensionData::COMPONENT_NAME) && components < 5) {
        node->removeComponent(ComExtensionData::COMPONENT_NAME);
        ++components;
    }
    EXPECT_EQ(components, 1);
}

TEST_F(NodeReaderTest, layoutSettingsGoToTheLayoutComponentOnlyWhenPresent) {
    quillon::Node* with = quillon::Node::create();
    NodeReader::getInstance()->applyOptions(
        with, asTable(nodeXml(R"(<N HorizontalEdge="Center" VerticalEdge="BothEdge" PercentWidthEnabled="True"
                                   StretchWidthEnable="True" TopMargin="7"/>)")));
    auto* layout = dynamic_cast<quillon::ui::LayoutComponent*>(with->getComponent(quillon::ui::LayoutComponent::COMPONENT_NAME));
    ASSERT_NE(layout, nullptr);
    // The XML words and the enum names do not match one to one: "Center" comes out as None here,
    // and "BothEdge" below as Center.
    EXPECT_EQ(layout->getHorizontalEdge(), quillon::ui::LayoutComponent::HorizontalEdge::None);
    EXPECT_EQ(layout->getVerticalEdge(), quillon::ui::LayoutComponent::VerticalEdge::Center);
    EXPECT_TRUE(layout->isStretchWidthEnabled());
    // The flag stays off although the element says PercentWidthEnabled="True"; the stretch flag,
    // spelled StretchWidthEnable without a final d, is taken.
    EXPECT_FALSE(layout->isPercentWidthEnabled());
    EXPECT_EQ(layout->getTopMargin(), 7);

    // A table written without layout settings and without its structs: defaults, no component.
    Builder bare;
    // With no values passed, the structs, strings and layout table are left out and read as null,
    // and applyOptions has to cope with that.
    bare.Finish(qwb::CreateNodeOptions(bare));
    quillon::Node* without = quillon::Node::create();
    NodeReader::getInstance()->applyOptions(without, asTable(flatbuffers::GetRoot<qwb::NodeOptions>(bare.GetBufferPointer())));
    EXPECT_EQ(without->getComponent(quillon::ui::LayoutComponent::COMPONENT_NAME), nullptr);
    // Absent fields leave the node at scale 1, red 255 and an empty name, not at zeros.
    EXPECT_EQ(without->getScaleX(), 1);
    EXPECT_EQ(without->getColor().r, 255);
    EXPECT_EQ(without->getName(), "");
}

TEST_F(NodeReaderTest, readersAreSingletonsFoundByName) {
    // createInstance hands out the shared reader rather than a new object, so a lookup by name in
    // the factory yields the same one as getInstance.
    EXPECT_EQ(NodeReader::createInstance(), NodeReader::createInstance());
    EXPECT_EQ(NodeReader::createInstance(), NodeReader::getInstance());
    auto* factory = quillon::ObjectFactory::getInstance();
    EXPECT_EQ(factory->createObject("NodeReader"), NodeReader::getInstance());
    EXPECT_EQ(factory->createObject("SingleNodeReader"), SingleNodeReader::getInstance());
    // The project reader cannot be had from the factory under this name; the tests below reach it
    // through getInstance.
    EXPECT_EQ(factory->createObject("ProjectNodeReader"), nullptr);
}

TEST_F(NodeReaderTest, singleNodeWrapsTheCommonOptions) {
    // The common options sit in a nested table here, and making the node has to apply them, so
    // name, tag and position are checked on the node itself.
    const auto* o = fromXml<qwb::SingleNodeOptions>(SingleNodeReader::getInstance(),
                                                   R"(<N Name="single" Tag="9"><Position X="3" Y="4"/></N>)");
    quillon::Node* node = SingleNodeReader::getInstance()->createNodeFromOptions(asTable(o));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getName(), "single");
    EXPECT_EQ(node->getTag(), 9);
    EXPECT_EQ(node->getPosition().y, 4);
}

TEST_F(NodeReaderTest, projectNodeFileNameAndSpeed) {
    struct Case {
        const char* xml;
        const char* fileName;
        float speed;
    };
    // The extension from the last dot on is replaced, so "scenes/a.b.csd" keeps "a.b"; a path
    // without a dot just gets ".qwb" added. An empty Path still gives ".qwb", while an element
    // without FileData gives "". Of two FileData children the last one wins. A missing speed reads
    // as 1, and an explicit 0 is kept.
    const Case cases[] = {
        {R"(<N><FileData Path="scenes/a.b.csd"/></N>)", "scenes/a.b.qwb", 1.0f},
        {R"(<N><FileData Path="noext"/></N>)", "noext.qwb", 1.0f},
        {R"(<N><FileData Path=""/></N>)", ".qwb", 1.0f},
        {R"(<N InnerActionSpeed="0"/>)", "", 0.0f},
        {R"(<N InnerActionSpeed="2.5" Name="kept"><FileData Path="x.csd"/><FileData Path="y.csd"/></N>)", "y.qwb", 2.5f},
    };
    for (const Case& c : cases) {
        // A fresh builder for each case, since a finished one cannot take another table without
        // being cleared.
        Builder b;
        tinyxml2::XMLDocument doc;
        doc.Parse(c.xml);
        b.Finish(ProjectNodeReader::getInstance()->buildOptionsFromXml(doc.RootElement(), &b));
        const auto* o = flatbuffers::GetRoot<qwb::ProjectNodeOptions>(b.GetBufferPointer());
        EXPECT_EQ(o->fileName()->str(), c.fileName) << c.xml;
        EXPECT_EQ(o->innerActionSpeed(), c.speed) << c.xml;
        // The reader makes no node itself in any of these cases, with or without a file name, so a
        // caller has to expect null.
        EXPECT_EQ(ProjectNodeReader::getInstance()->createNodeFromOptions(asTable(o)), nullptr);
    }
    // The common part walks every attribute itself, past "InnerActionSpeed".
    Builder b;
    tinyxml2::XMLDocument doc;
    doc.Parse(R"(<N InnerActionSpeed="2" Name="after"/>)");
    b.Finish(ProjectNodeReader::getInstance()->buildOptionsFromXml(doc.RootElement(), &b));
    EXPECT_EQ(flatbuffers::GetRoot<qwb::ProjectNodeOptions>(b.GetBufferPointer())->commonOptions()->name()->str(), "after");
}

}  // namespace
}  // namespace quillwork::testing
