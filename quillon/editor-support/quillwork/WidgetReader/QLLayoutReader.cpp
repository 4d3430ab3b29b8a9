/*
 * Fills layouts, meaning panels with a background colour, gradient or image, from JSON, from
 * binary JSON and from flatbuffer tables, and writes those tables from XML. LayoutBackgroundXml
 * collects the background's attributes and children, and LayoutReader turns the result into a
 * table. Applying a table runs in two steps, applyBackground and then applyCommonAndSize, so that
 * the size is settled last. The binary path uses value fields inherited from WidgetReader as
 * scratch space, so a single reader cannot handle two widgets at once.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLLayoutReader.h"

#include <tinyxml2.h>

#include "quillon/base/QLDirector.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonNode.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"
#include "quillon/editor-support/quillwork/QLQwbSerializer.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UIListView.h"
#include "quillon/ui/UIPageView.h"
#include "quillon/ui/UIScrollView.h"

namespace quillwork {

namespace {

using Layout = quillon::ui::Layout;

// Fills three bytes in the order R, G, B. A channel the element lacks keeps what the array held,
// and other attributes are ignored.
void readRgb(const tinyxml2::XMLElement* child, unsigned char* rgb) {
    for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
        if (xml::is(a->Name(), "R")) rgb[0] = xml::toByte(a->Value());
        else if (xml::is(a->Name(), "G")) rgb[1] = xml::toByte(a->Value());
        else if (xml::is(a->Name(), "B")) rgb[2] = xml::toByte(a->Value());
    }
}

// An absent colour struct reads as null and becomes black.
quillon::Color3B rgbOf(const qwb::Byte4Struct* color) {
    return color ? quillon::Color3B(color->r(), color->g(), color->b()) : quillon::Color3B(0, 0, 0);
}

Layout::BackGroundColorType colorTypeOf(int type) {
    // Numbers beyond the three kinds draw no colour.
    return type == 1 || type == 2 ? static_cast<Layout::BackGroundColorType>(type) : Layout::BackGroundColorType::NONE;
}

// The range is tested before the cast so the enum never holds an unknown number: 3 is passed on,
// while 4 or -1 becomes ABSOLUTE.
Layout::Type layoutTypeOf(int type) {
    return type >= 0 && type <= 3 ? static_cast<Layout::Type>(type) : Layout::Type::ABSOLUTE;
}

}  // namespace

// Returns whether the attribute belongs to the background, so that a caller can deal with the
// rest. Scale9Enable can only turn the flag on: a false value leaves it as it was.
bool LayoutBackgroundXml::readAttribute(const char* name, const char* value) {
    if (xml::is(name, "ClipAble")) clipAble = xml::toFlag(value);
    else if (xml::is(name, "ComboBoxIndex")) colorType = xml::toInt(value);
    else if (xml::is(name, "BackColorAlpha")) opacity = xml::toByte(value);
    else if (xml::is(name, "Scale9Enable")) { if (xml::toFlag(value)) scale9 = true; }
    else if (xml::is(name, "Scale9OriginX")) capX = xml::toFloat(value);
    else if (xml::is(name, "Scale9OriginY")) capY = xml::toFloat(value);
    else if (xml::is(name, "Scale9Width")) capWidth = xml::toFloat(value);
    else if (xml::is(name, "Scale9Height")) capHeight = xml::toFloat(value);
    else return false;
    return true;
}

// The same contract for child elements: true means recognised, even if nothing was stored. The
// image is only read here; its table is written later, by whoever calls image.write.
bool LayoutBackgroundXml::readChild(const tinyxml2::XMLElement* child, flatbuffers::FlatBufferBuilder* builder) {
    const char* name = child->Name();
    if (xml::is(name, "Size")) {
        // Relies on the attributes having been read first. With nine-slice off the element is
        // still claimed, but its size is dropped, as the common options then supply the size.
        if (!scale9) return true;
        for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
            if (xml::is(a->Name(), "X")) scale9Width = xml::toFloat(a->Value());
            else if (xml::is(a->Name(), "Y")) scale9Height = xml::toFloat(a->Value());
        }
    } else if (xml::is(name, "SingleColor")) readRgb(child, solid);
    else if (xml::is(name, "EndColor")) readRgb(child, end);
    else if (xml::is(name, "FirstColor")) readRgb(child, start);
    else if (xml::is(name, "ColorVector")) {
        for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
            if (xml::is(a->Name(), "ScaleX")) vectorX = xml::toFloat(a->Value());
            else if (xml::is(a->Name(), "ScaleY")) vectorY = xml::toFloat(a->Value());
        }
    } else if (xml::is(name, "FileData")) {
        image.read(child, builder, true);
    } else {
        return false;
    }
    return true;
}

QUILLWORK_REGISTER_READER(LayoutReader)

int LayoutReader::getResourceType(const std::string& key) {
    return QwbSerializer::getResourceType(key);
}

// Runs on defaults for missing members, and those depend on the kind of widget. A widget that is
// no layout gets only the shared properties.
void LayoutReader::readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::readJsonProperties(widget, options);
    auto* layout = dynamic_cast<Layout*>(widget);
    if (!layout) return;
    JsonValueHelper* json = JsonValueHelper::getInstance();
    // Filling the screen takes precedence: the stated width and height are then not read.
    if (json->hasMember(options, "adaptScreen") && json->getBoolMember(options, "adaptScreen")) {
        layout->setContentSize(quillon::Director::getInstance()->getWinSize());
    } else {
        layout->setContentSize(quillon::Size(json->getFloatMember(options, "width"), json->getFloatMember(options, "height")));
    }
    layout->setClippingEnabled(json->getBoolMember(options, "clipAble"));
    const bool scale9 = json->getBoolMember(options, "backGroundScale9Enable");
    layout->setBackGroundImageScale9Enabled(scale9);

    // Colour defaults by kind, most derived first.
    struct Defaults {
        int solid[3], start[3], end[3];
    };
    // The first match wins, and a widget of none of the three kinds keeps these values. A list
    // view without colour members thus gets 150, 150, 255 as its solid and end colours and a white
    // start.
    Defaults d{{150, 200, 255}, {255, 255, 255}, {150, 200, 255}};
    if (dynamic_cast<quillon::ui::PageView*>(widget)) d = {{150, 150, 100}, {255, 255, 255}, {255, 150, 100}};
    else if (dynamic_cast<quillon::ui::ListView*>(widget)) d = {{150, 150, 255}, {255, 255, 255}, {150, 150, 255}};
    else if (dynamic_cast<quillon::ui::ScrollView*>(widget)) d = {{255, 150, 100}, {255, 255, 255}, {255, 150, 100}};
    // Falls back channel by channel, not as a whole: a plain layout that gives just bgColorR = 10
    // gets 10, 200, 255.
    auto colour = [&](const char* r, const char* g, const char* b, const int* fallback) {
        return quillon::Color3B(static_cast<uint8_t>(json->getIntMember(options, r, fallback[0])),
                                static_cast<uint8_t>(json->getIntMember(options, g, fallback[1])),
                                static_cast<uint8_t>(json->getIntMember(options, b, fallback[2])));
    };
    const quillon::Color3B solid = colour("bgColorR", "bgColorG", "bgColorB", d.solid);
    const quillon::Color3B start = colour("bgStartColorR", "bgStartColorG", "bgStartColorB", d.start);
    const quillon::Color3B end = colour("bgEndColorR", "bgEndColorG", "bgEndColorB", d.end);
    // Without a stated vector y is -0.5, the same default that applyBackground uses for a table
    // without one.
    layout->setBackGroundColorVector(
        quillon::Vec2(json->getFloatMember(options, "vectorX"), json->getFloatMember(options, "vectorY", -0.5f)));
    const int opacity = json->getIntMember(options, "bgColorOpacity", 100);
    layout->setBackGroundColorType(colorTypeOf(json->getIntMember(options, "colorType", 1)));
    // The two-argument overload sets the gradient's ends, the other the solid colour. Both are set
    // whatever the type is, so the type alone decides which one shows.
    layout->setBackGroundColor(start, end);
    layout->setBackGroundColor(solid);
    // Only the low eight bits count: 256 becomes 0 and 300 becomes 44.
    layout->setBackGroundColorOpacity(static_cast<uint8_t>(opacity & 0xFF));

    const rapidjson::Value& image = json->getMemberValue(options, "backGroundImageData");
    const int type = json->getIntMember(image, "resourceType");
    const std::string path = getResourcePath(image, "path", type);
    // Type 1 is kept and every other number is treated as 0, so the enum gets a known value. An
    // empty path leaves the background image unset.
    if (!path.empty()) layout->setBackGroundImage(path, static_cast<quillon::ui::Widget::TextureResType>(type == 1 ? 1 : 0));
    if (scale9) {
        layout->setBackGroundImageCapInsets(quillon::Rect(
            json->getFloatMember(options, "capInsetsX"), json->getFloatMember(options, "capInsetsY"),
            json->getFloatMember(options, "capInsetsWidth", 1), json->getFloatMember(options, "capInsetsHeight", 1)));
    }
    // A missing layoutType leaves the layout's present arrangement, whereas the binary path then
    // sets type 0.
    if (json->hasMember(options, "layoutType")) layout->setLayoutType(layoutTypeOf(json->getIntMember(options, "layoutType")));
    // Tints the image, not the colour behind it; missing members give white at full opacity, which
    // leaves the image unchanged.
    layout->setBackGroundImageColor(quillon::Color3B(static_cast<uint8_t>(json->getIntMember(options, "colorR", 255)),
                                                     static_cast<uint8_t>(json->getIntMember(options, "colorG", 255)),
                                                     static_cast<uint8_t>(json->getIntMember(options, "colorB", 255))));
    layout->setBackGroundImageOpacity(static_cast<uint8_t>(json->getIntMember(options, "opacity", 255) & 0xFF));
    WidgetReader::readJsonColorProperties(widget, options);
}

// Switches, the colour type and the image are applied as their keys appear. Colours, vector,
// insets and layout type are gathered and applied after the loop, because they are spread over
// several keys or must follow another setting.
void LayoutReader::readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) {
    auto* layout = dynamic_cast<Layout*>(widget);
    if (!layout || !loader || !node) return;
    WidgetReader::readBinaryProperties(widget, loader, node);
    captureBasicProperties(widget);
    // Missing colour keys mean black here, without the defaults per widget kind that the JSON path
    // has.
    quillon::Color3B solid(0, 0, 0), start(0, 0, 0), end(0, 0, 0);
    quillon::Vec2 vector(0, 0);
    float capX = 0, capY = 0, capWidth = 0, capHeight = 0;
    int layoutType = 0;
    // Starts from the layout's own value, so a node without bgColorOpacity leaves it unchanged.
    int opacity = layout->getBackGroundColorOpacity();
    BinaryJsonNode* children = node->getChildren(loader);
    for (int i = 0; children && i < node->getChildCount(); ++i) {
        BinaryJsonNode* child = &children[i];
        const std::string key = child->getName(loader) ? child->getName(loader) : "";
        const char* value = child->getValue(loader);
        // Each key is handled once: what the shared helpers accept never reaches the chain below.
        if (readBinaryCommonKey(widget, loader, child) || readBinaryColorKey(widget, key, value)) continue;
        if (key == "adaptScreen") _adaptScreen = textToBool(value);
        else if (key == "clipAble") layout->setClippingEnabled(textToBool(value));
        else if (key == "backGroundScale9Enable") layout->setBackGroundImageScale9Enabled(textToBool(value));
        else if (key == "bgColorR") solid.r = static_cast<uint8_t>(textToInt(value));
        else if (key == "bgColorG") solid.g = static_cast<uint8_t>(textToInt(value));
        else if (key == "bgColorB") solid.b = static_cast<uint8_t>(textToInt(value));
        else if (key == "bgStartColorR") start.r = static_cast<uint8_t>(textToInt(value));
        else if (key == "bgStartColorG") start.g = static_cast<uint8_t>(textToInt(value));
        else if (key == "bgStartColorB") start.b = static_cast<uint8_t>(textToInt(value));
        else if (key == "bgEndColorR") end.r = static_cast<uint8_t>(textToInt(value));
        else if (key == "bgEndColorG") end.g = static_cast<uint8_t>(textToInt(value));
        else if (key == "bgEndColorB") end.b = static_cast<uint8_t>(textToInt(value));
        else if (key == "vectorX") vector.x = textToFloat(value);
        else if (key == "vectorY") vector.y = textToFloat(value);
        else if (key == "bgColorOpacity") opacity = textToInt(value);
        else if (key == "colorType") layout->setBackGroundColorType(colorTypeOf(textToInt(value)));
        else if (key == "backGroundImageData") {
            BinaryJsonNode* items = child->getChildren(loader);
            // An image entry without items has neither path nor type to read, so it is passed
            // over.
            if (!items || child->getChildCount() == 0) continue;
            const int type = child->getChildCount() > 2 ? textToInt(items[2].getValue(loader)) : 0;
            const std::string path = getResourcePath(loader, child, type);
            if (!path.empty()) layout->setBackGroundImage(path, static_cast<quillon::ui::Widget::TextureResType>(type == 1 ? 1 : 0));
        } else if (key == "capInsetsX") capX = textToFloat(value);
        else if (key == "capInsetsY") capY = textToFloat(value);
        else if (key == "capInsetsWidth") capWidth = textToFloat(value);
        else if (key == "capInsetsHeight") capHeight = textToFloat(value);
        else if (key == "layoutType") layoutType = textToInt(value);
    }
    // By now colorType has been applied wherever it stood in the file, so the colours follow the
    // type, as applyBackground also requires.
    layout->setBackGroundColor(start, end);
    layout->setBackGroundColor(solid);
    layout->setBackGroundColorVector(vector);
    layout->setBackGroundColorOpacity(static_cast<uint8_t>(opacity & 0xFF));
    // The inherited _color and _opacity serve the background image here, and the same fields are
    // still in place for applyBasicProperties at the end.
    layout->setBackGroundImageColor(_color);
    layout->setBackGroundImageOpacity(static_cast<uint8_t>(_opacity & 0xFF));
    // Tested after the loop, so it does not matter whether the nine-slice switch came before or
    // after the insets.
    if (layout->isBackGroundImageScale9Enabled()) layout->setBackGroundImageCapInsets(quillon::Rect(capX, capY, capWidth, capHeight));
    layout->setLayoutType(layoutTypeOf(layoutType));
    applyBasicProperties(widget);
}

flatbuffers::Offset<flatbuffers::Table> LayoutReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                            flatbuffers::FlatBufferBuilder* builder) {
    auto common = WidgetReader::getInstance()->buildOptionsFromXml(element, builder);
    LayoutBackgroundXml block;
    // The block takes in the background's attributes and children; the two lambdas are empty, as a
    // plain layout has nothing of its own to add.
    walkXml(element, builder, block, [](const char*, const char*) {}, [](const tinyxml2::XMLElement*) { return false; });
    // Must come before the table builder is constructed: that opens the table, and flatbuffers
    // forbids writing another object until Finish closes it.
    auto imageData = block.image.write(builder);
    qwb::LayoutOptionsBuilder table(*builder);
    block.addTo(table, flatbuffers::Offset<qwb::NodeOptions>(common.o), imageData);
    return flatbuffers::Offset<flatbuffers::Table>(table.Finish().o);
}

// Sets everything that needs no size. Missing structs get fixed values, black for a colour and (0,
// -0.5) for the vector, so applying a second table leaves none of the first one's colours behind.
void LayoutReader::applyBackground(Layout* layout, const qwb::LayoutOptions* options) {
    layout->setClippingEnabled(options->clipAble());
    layout->setBackGroundImageScale9Enabled(options->backGroundScale9Enable());
    const quillon::Color3B solid = rgbOf(options->bgColor());
    const quillon::Color3B start = rgbOf(options->bgStartColor());
    const quillon::Color3B end = rgbOf(options->bgEndColor());
    const qwb::Float2Struct vector = options->colorVector() ? *options->colorVector() : qwb::Float2Struct(0, -0.5f);
    layout->setBackGroundColorVector(quillon::Vec2(vector.x(), vector.y()));
    // The type first: the colour layer it makes takes the colours.
    layout->setBackGroundColorType(colorTypeOf(options->colorType()));
    layout->setBackGroundColor(start, end);
    layout->setBackGroundColor(solid);
    layout->setBackGroundColorOpacity(options->bgColorOpacity());
    // A resource that is not usable is skipped, and the layout keeps the background image it had,
    // if any.
    if (isResourceUsable(options->backGroundImageData())) {
        layout->setBackGroundImage(resourcePath(options->backGroundImageData()),
                                   static_cast<quillon::ui::Widget::TextureResType>(options->backGroundImageData()->resourceType()));
    }
    if (const qwb::NodeOptions* common = options->nodeOptions()) {
        // The colour is set only when the table has one, while the opacity is a plain number with
        // a default and is set whenever there are common options.
        if (common->color()) layout->setColor(rgbOf(common->color()));
        layout->setOpacity(common->alpha());
    }
}

// Runs the common options first and sets the size afterwards, so the size chosen here is the final
// one.
void LayoutReader::applyCommonAndSize(Layout* layout, const qwb::LayoutOptions* options) {
    WidgetReader::getInstance()->applyOptions(layout, asTable(options->nodeOptions()));
    if (options->backGroundScale9Enable()) {
        const qwb::Float4Struct caps = options->capInsets() ? *options->capInsets() : qwb::Float4Struct(0, 0, 0, 0);
        layout->setBackGroundImageCapInsets(quillon::Rect(caps.x(), caps.y(), caps.width(), caps.height()));
        // With nine-slice on, the size comes from scale9Size alone: a table without it gives 0 by
        // 0, even if the common options hold a size.
        const qwb::Float2Struct size = options->scale9Size() ? *options->scale9Size() : qwb::Float2Struct(0, 0);
        layout->setContentSize(quillon::Size(size.x(), size.y()));
    } else if (!layout->isIgnoreContentAdaptWithSize()) {
        // Without nine-slice, the common size is used only if the layout does not size itself by
        // its content. When it is missing the present size stays, unlike ImageViewReader, which
        // would set 0 by 0.
        const qwb::NodeOptions* common = options->nodeOptions();
        if (common && common->size()) layout->setContentSize(quillon::Size(common->size()->x(), common->size()->y()));
    }
}

// Does nothing for a node that is no layout. Layout's subclasses pass the cast too and get the
// same treatment.
void LayoutReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    auto* layout = dynamic_cast<Layout*>(node);
    if (!layout || !table) return;
    const auto* options = optionsAs<qwb::LayoutOptions>(table);
    applyBackground(layout, options);
    applyCommonAndSize(layout, options);
}

quillon::Node* LayoutReader::createNodeFromOptions(const flatbuffers::Table* options) {
    Layout* layout = Layout::create();
    // Null options leave the new layout with its own defaults, and it is still returned.
    if (layout) applyOptions(layout, options);
    return layout;
}

bool LayoutReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    return verifyOptionsAs<qwb::LayoutOptions>(verifier, options);
}

}  // namespace quillwork
