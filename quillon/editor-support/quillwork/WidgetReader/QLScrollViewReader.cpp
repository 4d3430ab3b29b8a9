/*
 * Fills a scroll view from three sources, JSON properties, a binary JSON tree and an options
 * table, and also writes that table from editor XML. Each route leaves the background and common
 * properties to the shared layout and widget code and adds the inner container size, the direction
 * and the bounce flag. Direction numbers from all three sources pass through scrollDirectionOf
 * before they reach the view. The defaults differ by route, so a value left out does not mean the
 * same in each.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLScrollViewReader.h"

#include <tinyxml2.h>

#include "quillon/base/QLObjectFactory.h"
#include "quillon/base/QLUtils.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonNode.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"
#include "quillon/ui/UIScrollView.h"

namespace quillwork {

namespace {

using ScrollView = quillon::ui::ScrollView;

}  // namespace

// Turns a stored number into a direction. The range is tested before the cast, so a number from a
// file cannot become an enum value outside 0 to 3: 2 is cast as it is, while -1 and 7 both give
// NONE.
ScrollView::Direction scrollDirectionOf(int value) {
    return value >= 0 && value <= 3 ? static_cast<ScrollView::Direction>(value) : ScrollView::Direction::NONE;
}

QUILLWORK_REGISTER_READER(ScrollViewReader)

void ScrollViewReader::readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) {
    // This runs before the cast, so a widget that is not a scroll view still gets its layout
    // properties. The binary route below tests the type first and leaves such a widget untouched.
    LayoutReader::readJsonProperties(widget, options);
    auto* view = dynamic_cast<ScrollView*>(widget);
    if (!view) return;
    JsonValueHelper* json = JsonValueHelper::getInstance();
    view->setInnerContainerSize(
        quillon::Size(json->getFloatMember(options, "innerWidth", 200), json->getFloatMember(options, "innerHeight", 200)));
    // The number arrives as a float and is clamped to the int range before the direction check;
    // converting an out-of-range float directly would be undefined behaviour. A missing member
    // counts as 1, and a value of 5 ends as NONE.
    view->setDirection(scrollDirectionOf(quillon::utils::clampToInt(json->getFloatMember(options, "direction", 1))));
    view->setBounceEnabled(json->getBoolMember(options, "bounceEnable"));
    WidgetReader::readJsonColorProperties(widget, options);
}

void ScrollViewReader::readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) {
    auto* view = dynamic_cast<ScrollView*>(widget);
    if (!view || !loader || !node) return;
    LayoutReader::readBinaryProperties(widget, loader, node);
    // Width and height are separate children that may come in any order, so they are collected and
    // set together after the loop; a side that is missing stays 200. Direction and bounce are set
    // as they are met, and without their child the view keeps what it had.
    float innerWidth = 200, innerHeight = 200;
    BinaryJsonNode* children = node->getChildren(loader);
    // The null test sits in the loop condition, so a node without a child list still reaches the
    // inner size call with 200 by 200.
    for (int i = 0; children && i < node->getChildCount(); ++i) {
        const std::string key = children[i].getName(loader) ? children[i].getName(loader) : "";
        const char* value = children[i].getValue(loader);
        if (key == "innerWidth") innerWidth = textToFloat(value);
        else if (key == "innerHeight") innerHeight = textToFloat(value);
        else if (key == "direction") view->setDirection(scrollDirectionOf(textToInt(value)));
        else if (key == "bounceEnable") view->setBounceEnabled(textToBool(value));
    }
    view->setInnerContainerSize(quillon::Size(innerWidth, innerHeight));
}

flatbuffers::Offset<flatbuffers::Table> ScrollViewReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                                flatbuffers::FlatBufferBuilder* builder) {
    // The common options become a nested table of their own, while the background values wait in
    // the block until addTo puts them into the scroll view's table.
    auto common = WidgetReader::getInstance()->buildOptionsFromXml(element, builder);
    LayoutBackgroundXml block;
    // These stand for what the XML omits: an InnerNodeSize with only Width="500" is stored as 500
    // by 300. The height starts at 300 here, but at 200 in the two JSON routes.
    float innerWidth = 200, innerHeight = 300;
    int direction = 0;
    bool bounce = false;
    walkXml(
        element, builder, block,
        [&](const char* name, const char* value) {
            if (xml::is(name, "ScrollDirectionType")) {
                // The numbers are those scrollDirectionOf lets through; an unknown text leaves the
                // direction at 0.
                if (xml::is(value, "Vertical")) direction = 1;
                else if (xml::is(value, "Horizontal")) direction = 2;
                else if (xml::is(value, "Vertical_Horizontal")) direction = 3;
            } else if (xml::is(name, "IsBounceEnabled")) {
                bounce = xml::toFlag(value);
            }
        },
        [&](const tinyxml2::XMLElement* child) {
            // Answers true just for the child it has read itself, and false for the rest.
            if (!xml::is(child->Name(), "InnerNodeSize")) return false;
            for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
                if (xml::is(a->Name(), "Width")) innerWidth = xml::toFloat(a->Value());
                else if (xml::is(a->Name(), "Height")) innerHeight = xml::toFloat(a->Value());
            }
            return true;
        });
    // The image reference has to be written before the table builder below is constructed: it
    // creates strings and a table, which FlatBuffers does not allow while another table is open.
    // From there on, only finished offsets, structs and scalars are added.
    auto imageData = block.image.write(builder);
    const qwb::Float2Struct inner(innerWidth, innerHeight);
    qwb::ScrollViewOptionsBuilder table(*builder);
    block.addTo(table, flatbuffers::Offset<qwb::NodeOptions>(common.o), imageData);
    table.add_innerNodeSize(&inner);
    table.add_direction(direction);
    table.add_bounceEnable(bounce);
    return flatbuffers::Offset<flatbuffers::Table>(table.Finish().o);
}

void ScrollViewReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    auto* view = dynamic_cast<ScrollView*>(node);
    if (!view || !table) return;
    const auto* options = optionsAs<qwb::ScrollViewOptions>(table);
    // The same table is read a second time as layout options, so that the shared layout helpers
    // can work on it. This holds only while the fields they use have the same positions in both
    // table types; a change to one schema must keep the other in step.
    const auto* block = optionsAs<qwb::LayoutOptions>(table);
    applyBackground(view, block);
    // A table without the inner size keeps the view's own.
    if (const qwb::Float2Struct* inner = options->innerNodeSize()) view->setInnerContainerSize(quillon::Size(inner->x(), inner->y()));
    view->setDirection(scrollDirectionOf(options->direction()));
    view->setBounceEnabled(options->bounceEnable());
    applyCommonAndSize(view, block);
}

quillon::Node* ScrollViewReader::createNodeFromOptions(const flatbuffers::Table* options) {
    ScrollView* view = ScrollView::create();
    // With a null table applyOptions returns at once, and the view comes back as it was created.
    if (view) applyOptions(view, options);
    return view;
}

bool ScrollViewReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    // Verified as the full scroll view type, because applyOptions reads the inner size, direction
    // and bounce flag as well as the layout fields.
    return verifyOptionsAs<qwb::ScrollViewOptions>(verifier, options);
}

}  // namespace quillwork
