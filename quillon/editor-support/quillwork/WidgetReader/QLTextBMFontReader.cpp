/*
 * Fills a bitmap-font label from three stored forms. JSON and binary scene data are written
 * straight onto an existing widget, while XML is first packed into a FlatBuffers table that
 * applyOptions later unpacks onto a node. createNodeFromOptions makes the label and hands it to
 * applyOptions, and verifyOptions checks a table of the same type. Properties shared by all
 * widgets are left to WidgetReader, so the code here deals with the font file and the text.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLTextBMFontReader.h"

#include <tinyxml2.h>

#include "quillon/2d/QLFontAtlasCache.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonNode.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderResources.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"
#include "quillon/ui/UITextBMFont.h"

namespace quillwork {

QUILLWORK_REGISTER_READER(TextBMFontReader)

void TextBMFontReader::readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) {
    // The common properties are read before the cast, so a widget of another type still receives
    // them and merely skips the font, text and colour steps. The binary path differs: it returns
    // before touching such a widget.
    WidgetReader::readJsonProperties(widget, options);
    auto* label = dynamic_cast<quillon::ui::TextBMFont*>(widget);
    if (!label) return;
    JsonValueHelper* json = JsonValueHelper::getInstance();
    const rapidjson::Value& file = json->getMemberValue(options, "fileNameData");
    const int type = json->getIntMember(file, "resourceType");
    if (type == 0) label->setFntFile(getResourcePath(file, "path", 0));
    else if (type == 1) quillon::log("Wrong res type of LabelAtlas!");
    label->setString(json->getStringMember(options, "text", "Text Label"));
    WidgetReader::readJsonColorProperties(widget, options);
}

void TextBMFontReader::readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) {
    auto* label = dynamic_cast<quillon::ui::TextBMFont*>(widget);
    if (!label || !loader || !node) return;
    // Pairs with applyBasicProperties after the loop. The early return stands above both, so
    // neither runs without the other.
    captureBasicProperties(widget);
    BinaryJsonNode* children = node->getChildren(loader);
    for (int i = 0; children && i < node->getChildCount(); ++i) {
        BinaryJsonNode* child = &children[i];
        const std::string key = child->getName(loader) ? child->getName(loader) : "";
        const char* value = child->getValue(loader);
        if (readBinaryCommonKey(widget, loader, child) || readBinaryColorKey(widget, key, value)) continue;
        if (key == "fileNameData") {
            BinaryJsonNode* items = child->getChildren(loader);
            // The type sits in the third item, hence the count must exceed 2 before items[2] is
            // read. With two items or fewer, or no item array, the type falls back to 0 and the
            // entry is treated as a local file.
            const int type = items && child->getChildCount() > 2 ? textToInt(items[2].getValue(loader)) : 0;
            if (type == 0) label->setFntFile(getResourcePath(loader, child, 0));
        } else if (key == "text") {
            label->setString(value ? value : "");
        }
    }
    applyBasicProperties(widget);
}

flatbuffers::Offset<flatbuffers::Table> TextBMFontReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                                flatbuffers::FlatBufferBuilder* builder) {
    auto common = WidgetReader::getInstance()->buildOptionsFromXml(element, builder);
    std::string text = "Fnt Text Label";
    XmlResource file;
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
        if (xml::is(a->Name(), "LabelText")) text = a->Value();
    }
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (xml::is(child->Name(), "LabelBMFontFile_CNB")) {
            file.read(child, builder, false);
            file.type = 0;  // a font is always a file
        }
    }
    // FlatBuffers cannot build a string or table while another table is open, so the common
    // options, the file data and the text are all finished before CreateTextBMFontOptions starts.
    auto fileData = file.write(builder);
    auto textString = builder->CreateString(text);
    auto table = qwb::CreateTextBMFontOptions(*builder, flatbuffers::Offset<qwb::NodeOptions>(common.o), fileData, textString);
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

void TextBMFontReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    auto* label = dynamic_cast<quillon::ui::TextBMFont*>(node);
    if (!label || !table) return;
    const auto* options = optionsAs<qwb::TextBMFontOptions>(table);
    const qwb::ResourceData* file = options->fileNameData();
    const std::string path = resourcePath(file);
    // Set only when the font is a local file that loads: a damaged font leaves the label without one.
    if (file && file->resourceType() == 0 && isLocalFileUsable(path)) {
        // The atlas is loaded here purely as a test, and a null result skips setFntFile. The
        // release comes after setFntFile, so the atlas stays referenced while the label takes it
        // up.
        if (quillon::FontAtlas* probe = quillon::FontAtlasCache::getFontAtlasFNT(path, quillon::Vec2::ZERO)) {
            label->setFntFile(path);
            quillon::FontAtlasCache::releaseFontAtlas(probe);  // the label holds its own reference
        }
    }
    // A table without text gives an empty label; the "Fnt Text Label" default is put in earlier,
    // when the table is built from XML.
    label->setString(options->text() ? options->text()->str() : std::string());
    WidgetReader::getInstance()->applyOptions(label, asTable(options->nodeOptions()));
    // Runs after the common options so that they cannot override this setting.
    label->ignoreContentAdaptWithSize(true);
}

quillon::Node* TextBMFontReader::createNodeFromOptions(const flatbuffers::Table* options) {
    quillon::ui::TextBMFont* label = quillon::ui::TextBMFont::create();
    if (label) applyOptions(label, options);
    return label;
}

bool TextBMFontReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    // The type named here must stay the one applyOptions casts to, or the check would cover a
    // different layout from the one being read.
    return verifyOptionsAs<qwb::TextBMFontOptions>(verifier, options);
}

}  // namespace quillwork
