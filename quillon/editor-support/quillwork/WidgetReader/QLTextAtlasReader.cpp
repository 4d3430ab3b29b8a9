/*
 * Reads digit-style labels, drawn from a character map image cut into equal cells, out of JSON, a
 * binary tree or a flatbuffer table, and builds the table from XML. Text, map path, cell size and
 * first character reach the widget together in one setProperty call, so each reader gathers them
 * all before making it. Only maps of resource type 0, plain files, are accepted. Defaults differ
 * by format, so the same missing key can give different results.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLTextAtlasReader.h"

#include <tinyxml2.h>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonNode.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderResources.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"
#include "quillon/ui/UITextAtlas.h"

namespace quillwork {

namespace {

// Shared by the JSON and table readers; the binary reader passes over a wrong type without
// logging.
const char* const kWrongResType = "Wrong res type of LabelAtlas!";

}  // namespace

QUILLWORK_REGISTER_READER(TextAtlasReader)

void TextAtlasReader::readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) {
    // Runs before the cast, so a widget of another kind still receives the common properties.
    WidgetReader::readJsonProperties(widget, options);
    auto* atlas = dynamic_cast<quillon::ui::TextAtlas*>(widget);
    if (!atlas) return;
    JsonValueHelper* json = JsonValueHelper::getInstance();
    const rapidjson::Value& file = json->getMemberValue(options, "charMapFileData");
    const int type = json->getIntMember(file, "resourceType");
    if (type == 0) {
        // A name that climbs out of the UI file's folder gives the empty path: the text and
        // cells are set all the same, with no map to draw them from.
        const std::string path = getResourcePath(file, "path", 0);
        // Missing keys give the text "12345678" and cells of 24 by 32.
        atlas->setProperty(json->getStringMember(options, "stringValue", "12345678"), path,
                           json->getIntMember(options, "itemWidth", 24), json->getIntMember(options, "itemHeight", 32),
                           json->getStringMember(options, "startCharMap", ""));
    } else if (type == 1) {
        quillon::log("%s", kWrongResType);
    }
    // Colours are read after setProperty, and also when the map was refused.
    WidgetReader::readJsonColorProperties(widget, options);
}

void TextAtlasReader::readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) {
    auto* atlas = dynamic_cast<quillon::ui::TextAtlas*>(widget);
    // All three are needed below; returning here leaves the widget wholly untouched.
    if (!atlas || !loader || !node) return;
    captureBasicProperties(widget);
    std::string text, path, startChar;
    // A node without "charMapFileData" sets no map; cells without sizes are 0.
    int type = -1;
    float cellWidth = 0, cellHeight = 0;
    BinaryJsonNode* children = node->getChildren(loader);
    for (int i = 0; children && i < node->getChildCount(); ++i) {
        BinaryJsonNode* child = &children[i];
        const std::string key = child->getName(loader) ? child->getName(loader) : "";
        const char* value = child->getValue(loader);
        // Keys common to all widgets are used up here, so the tests below see only what remains.
        if (readBinaryCommonKey(widget, loader, child) || readBinaryColorKey(widget, key, value)) continue;
        if (key == "stringValue") text = value ? value : "";
        else if (key == "charMapFileData") {
            BinaryJsonNode* items = child->getChildren(loader);
            // The type is the third item. With two items or fewer it becomes 0, a local file,
            // which differs from the -1 kept when the key is absent.
            type = items && child->getChildCount() > 2 ? textToInt(items[2].getValue(loader)) : 0;
            if (type == 0) path = getResourcePath(loader, child, 0);
        } else if (key == "itemWidth") cellWidth = textToFloat(value);
        else if (key == "itemHeight") cellHeight = textToFloat(value);
        else if (key == "startCharMap") startChar = value ? value : "";
    }
    // The call waits for the end of the loop because the keys may arrive in any order. Types -1
    // and 1 both skip it, and then the text is not set either.
    if (type == 0) {
        // Sizes are parsed as floats and cut to whole pixels, so 24.7 becomes 24.
        atlas->setProperty(text, path, static_cast<int>(cellWidth), static_cast<int>(cellHeight), startChar);
    }
    applyBasicProperties(widget);
}

flatbuffers::Offset<flatbuffers::Table> TextAtlasReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                               flatbuffers::FlatBufferBuilder* builder) {
    auto common = WidgetReader::getInstance()->buildOptionsFromXml(element, builder);
    // An entry without "LabelText" shows the ten digits, while its cell sizes stay 0 unless given.
    std::string text = "0123456789", startChar;
    int cellWidth = 0, cellHeight = 0;
    XmlResource file;
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
        if (xml::is(a->Name(), "LabelText")) text = a->Value();
        else if (xml::is(a->Name(), "StartChar")) startChar = a->Value();
        else if (xml::is(a->Name(), "CharWidth")) cellWidth = xml::toInt(a->Value());
        else if (xml::is(a->Name(), "CharHeight")) cellHeight = xml::toInt(a->Value());
    }
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (xml::is(child->Name(), "LabelAtlasFileImage_CNB")) {
            file.read(child, builder, false);
            file.type = 0;  // a character map is always a file
        }
    }
    // The resource and both strings are written first, since nothing else may be created in the
    // builder while the options table is open.
    auto fileData = file.write(builder);
    auto textString = builder->CreateString(text);
    auto startString = builder->CreateString(startChar);
    auto table = qwb::CreateTextAtlasOptions(*builder, flatbuffers::Offset<qwb::NodeOptions>(common.o), fileData,
                                             textString, startString, cellWidth, cellHeight);
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

void TextAtlasReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    auto* atlas = dynamic_cast<quillon::ui::TextAtlas*>(node);
    if (!atlas || !table) return;
    const auto* options = optionsAs<qwb::TextAtlasOptions>(table);
    // Without a map entry the text and cell sizes in the table are not applied, though the common
    // options still are.
    if (const qwb::ResourceData* file = options->charMapFileData()) {
        const std::string path = resourcePath(file);
        if (file->resourceType() == 0) {
            // An unusable file skips the whole call, so the atlas keeps its former text too,
            // unlike the JSON reader, which sets the text with an empty path.
            if (isLocalFileUsable(path)) {
                atlas->setProperty(options->stringValue() ? options->stringValue()->str() : std::string(), path,
                                   options->itemWidth(), options->itemHeight(),
                                   options->startCharMap() ? options->startCharMap()->str() : std::string());
            }
        } else if (file->resourceType() == 1) {
            quillon::log("%s", kWrongResType);
        }
    }
    WidgetReader::getInstance()->applyOptions(atlas, asTable(options->nodeOptions()));
    // Follows the common options so that it overrides a setting of this flag made there; the label
    // then takes its size from its content.
    atlas->ignoreContentAdaptWithSize(true);
}

quillon::Node* TextAtlasReader::createNodeFromOptions(const flatbuffers::Table* options) {
    quillon::ui::TextAtlas* atlas = quillon::ui::TextAtlas::create();
    // The result is an atlas even when the options are null or the map is unusable; it is null
    // only if creation fails.
    if (atlas) applyOptions(atlas, options);
    return atlas;
}

bool TextAtlasReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    return verifyOptionsAs<qwb::TextAtlasOptions>(verifier, options);
}

}  // namespace quillwork
