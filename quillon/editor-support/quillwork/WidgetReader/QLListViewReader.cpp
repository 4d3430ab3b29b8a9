/*
 * Fills list views from three sources. The JSON and binary JSON readers set the widget directly
 * from numbers, after ScrollViewReader has read the scroll view's part. Editor XML instead becomes
 * a table that keeps direction and alignment as texts, and applyOptions later turns these into the
 * list's enums. That table path skips ScrollViewReader and uses the background helpers inherited
 * from LayoutReader.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLListViewReader.h"

#include <tinyxml2.h>

#include "quillon/base/QLObjectFactory.h"
#include "quillon/base/QLUtils.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonNode.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"
#include "quillon/ui/UIListView.h"

namespace quillwork {

namespace {

using ListView = quillon::ui::ListView;

// Numbers beyond the six gravities keep the list's own.
void setGravityOf(ListView* list, int value) {
    if (value >= 0 && value <= 5) list->setGravity(static_cast<ListView::Gravity>(value));
}

}  // namespace

QUILLWORK_REGISTER_READER(ListViewReader)

void ListViewReader::readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) {
    // Runs before the cast, so a widget that is no list still gets its scroll view properties; the
    // binary reader checks first and leaves such a widget untouched.
    ScrollViewReader::readJsonProperties(widget, options);
    auto* list = dynamic_cast<ListView*>(widget);
    if (!list) return;
    JsonValueHelper* json = JsonValueHelper::getInstance();
    // Missing keys are given defaults here, direction 2 and gravity 3, whereas the binary reader
    // leaves the list's current value when a key is absent.
    list->setDirection(scrollDirectionOf(quillon::utils::clampToInt(json->getFloatMember(options, "direction", 2))));
    setGravityOf(list, json->getIntMember(options, "gravity", 3));
    list->setItemsMargin(json->getFloatMember(options, "itemMargin"));
}

void ListViewReader::readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) {
    auto* list = dynamic_cast<ListView*>(widget);
    if (!list || !loader || !node) return;
    ScrollViewReader::readBinaryProperties(widget, loader, node);
    BinaryJsonNode* children = node->getChildren(loader);
    for (int i = 0; children && i < node->getChildCount(); ++i) {
        // Building a std::string from a null pointer is undefined, so a nameless child gets an
        // empty key, which matches no branch.
        const std::string key = children[i].getName(loader) ? children[i].getName(loader) : "";
        const char* value = children[i].getValue(loader);
        if (key == "direction") list->setDirection(scrollDirectionOf(textToInt(value)));
        else if (key == "gravity") setGravityOf(list, textToInt(value));
        else if (key == "itemMargin") list->setItemsMargin(textToFloat(value));
    }
}

flatbuffers::Offset<flatbuffers::Table> ListViewReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                              flatbuffers::FlatBufferBuilder* builder) {
    // The plain widget reader is called because field 0 of the table takes the common node
    // options.
    auto common = WidgetReader::getInstance()->buildOptionsFromXml(element, builder);
    LayoutBackgroundXml block;
    // Each side keeps its default separately: an InnerNodeSize with only Width="400" gives 400 by
    // 300.
    float innerWidth = 200, innerHeight = 300;
    bool bounce = false;
    int itemMargin = 0;
    // Texts left empty are still written, and applyOptions gives them a meaning: a horizontal
    // list, aligned to the top, or to the left when vertical.
    std::string directionType, horizontalType, verticalType;
    // The two callbacks are asked in different order: an attribute arrives here only if the block
    // declined it, while a child is offered here first and goes to the block when the callback
    // returns false.
    walkXml(
        element, builder, block,
        [&](const char* name, const char* value) {
            if (xml::is(name, "DirectionType")) directionType = value;
            else if (xml::is(name, "HorizontalType")) horizontalType = value;
            else if (xml::is(name, "VerticalType")) verticalType = value;
            else if (xml::is(name, "IsBounceEnabled")) bounce = xml::toFlag(value);
            else if (xml::is(name, "ItemMargin")) itemMargin = xml::toInt(value);
        },
        [&](const tinyxml2::XMLElement* child) {
            if (!xml::is(child->Name(), "InnerNodeSize")) return false;
            for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
                if (xml::is(a->Name(), "Width")) innerWidth = xml::toFloat(a->Value());
                else if (xml::is(a->Name(), "Height")) innerHeight = xml::toFloat(a->Value());
            }
            return true;
        });
    // The image table and the strings need offsets of their own, so they are written before the
    // table builder starts; creating them while it is open would break FlatBuffers' nesting rule.
    // Structs such as the inner size are stored inline and can be added directly.
    auto imageData = block.image.write(builder);
    auto directionText = builder->CreateString(directionType);
    auto horizontalText = builder->CreateString(horizontalType);
    auto verticalText = builder->CreateString(verticalType);
    const qwb::Float2Struct inner(innerWidth, innerHeight);
    qwb::ListViewOptionsBuilder table(*builder);
    block.addTo(table, flatbuffers::Offset<qwb::NodeOptions>(common.o), imageData);
    table.add_innerNodeSize(&inner);
    // applyOptions takes the direction from directionType, not from this number.
    table.add_direction(0);
    table.add_bounceEnable(bounce);
    table.add_itemMargin(itemMargin);
    table.add_directionType(directionText);
    table.add_horizontalType(horizontalText);
    table.add_verticalType(verticalText);
    return flatbuffers::Offset<flatbuffers::Table>(table.Finish().o);
}

void ListViewReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    auto* list = dynamic_cast<ListView*>(node);
    if (!list || !table) return;
    const auto* options = optionsAs<qwb::ListViewOptions>(table);
    // A second view of the same table: `options` reaches the list's own fields, `block` the twelve
    // shared leading ones.
    const auto* block = optionsAs<qwb::LayoutOptions>(table);
    applyBackground(list, block);
    // A struct field that was not stored reads as null, and the list then keeps its inner size.
    if (const qwb::Float2Struct* inner = options->innerNodeSize()) list->setInnerContainerSize(quillon::Size(inner->x(), inner->y()));
    list->setBounceEnabled(options->bounceEnable());
    // An absent text reads as the empty one, the editor's default.
    auto text = [](const flatbuffers::String* s) { return s ? s->str() : std::string(); };
    const std::string direction = text(options->directionType());
    // Only the alignment across the list's run is consulted: "Vertical" with a horizontalType of
    // "Align_Right" gives a vertical list with gravity RIGHT, and verticalType is ignored. A
    // direction text other than empty or "Vertical" changes neither direction nor gravity, and an
    // unknown alignment text keeps the current gravity.
    if (direction.empty()) {
        list->setDirection(quillon::ui::ScrollView::Direction::HORIZONTAL);
        const std::string vertical = text(options->verticalType());
        if (vertical.empty()) list->setGravity(ListView::Gravity::TOP);
        else if (vertical == "Align_Bottom") list->setGravity(ListView::Gravity::BOTTOM);
        else if (vertical == "Align_VerticalCenter") list->setGravity(ListView::Gravity::CENTER_VERTICAL);
    } else if (direction == "Vertical") {
        list->setDirection(quillon::ui::ScrollView::Direction::VERTICAL);
        const std::string horizontal = text(options->horizontalType());
        if (horizontal.empty()) list->setGravity(ListView::Gravity::LEFT);
        else if (horizontal == "Align_Right") list->setGravity(ListView::Gravity::RIGHT);
        else if (horizontal == "Align_HorizontalCenter") list->setGravity(ListView::Gravity::CENTER_HORIZONTAL);
    }
    // The XML reader parses this gap as an integer, so fractional gaps come only from the JSON and
    // binary readers, which pass floats.
    list->setItemsMargin(static_cast<float>(options->itemMargin()));
    applyCommonAndSize(list, block);
}

quillon::Node* ListViewReader::createNodeFromOptions(const flatbuffers::Table* options) {
    ListView* list = ListView::create();
    // With null options applyOptions returns at once, and the caller gets a list with its creation
    // defaults.
    if (list) applyOptions(list, options);
    return list;
}

bool ListViewReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    return verifyOptionsAs<qwb::ListViewOptions>(verifier, options);
}

}  // namespace quillwork
