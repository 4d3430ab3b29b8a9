/*
 * Sets up text input fields from JSON, binary scene data or FlatBuffers tables, and builds those
 * tables from XML. The first two set the field's properties directly as they are read; XML
 * attributes are collected into locals with defaults, packed into a table, and reach the field
 * through applyOptions. That last step depends on its order: text before the length limit, font
 * name before font file, and common options before the final size. WidgetReader supplies the
 * handling of properties that are not specific to text fields.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLTextFieldReader.h"

#include <tinyxml2.h>

#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonNode.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderResources.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLTextReader.h"
#include "quillon/ui/UITextField.h"

namespace quillwork {

namespace {

// FlatBuffers returns a null pointer for a string that was left out of the table, so it is turned
// into an empty string here and callers need no test of their own.
std::string textOf(const flatbuffers::String* text) {
    return text ? text->str() : std::string();
}
}  // namespace

QUILLWORK_REGISTER_READER(TextFieldReader)

void TextFieldReader::readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::readJsonProperties(widget, options);
    auto* field = dynamic_cast<quillon::ui::TextField*>(widget);
    if (!field) return;
    JsonValueHelper* json = JsonValueHelper::getInstance();
    // A missing key leaves the field's current placeholder alone. The text below is treated
    // differently: it is set even without a key, from its default.
    if (json->hasMember(options, "placeHolder")) {
        field->setPlaceHolder(json->getStringMember(options, "placeHolder", "input words here"));
    }
    // The old editor's default text, spelt as it wrote it.
    field->setString(json->getStringMember(options, "text", "Text Tield"));
    field->setFontSize(json->getIntMember(options, "fontSize", 20));
    field->setFontName(oldFormatFontName(json->getStringMember(options, "fontName", "")));
    // A touch size needs both keys; one alone is ignored and the field keeps the size it has.
    if (json->hasMember(options, "touchSizeWidth") && json->hasMember(options, "touchSizeHeight")) {
        field->setTouchSize(
            quillon::Size(json->getFloatMember(options, "touchSizeWidth"), json->getFloatMember(options, "touchSizeHeight")));
    }
    // The switch is set either way, but the number is read only when the limit is on. An enabled
    // limit without a "maxLength" key becomes 10, and a "maxLength" stored with the switch off is
    // not applied.
    const bool maxLength = json->getBoolMember(options, "maxLengthEnable");
    field->setMaxLengthEnabled(maxLength);
    if (maxLength) field->setMaxLength(json->getIntMember(options, "maxLength", 10));
    const bool password = json->getBoolMember(options, "passwordEnable");
    field->setPasswordEnabled(password);
    if (password) field->setPasswordStyleText(json->getStringMember(options, "passwordStyleText", "*"));
    WidgetReader::readJsonColorProperties(widget, options);
}

void TextFieldReader::readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) {
    auto* field = dynamic_cast<quillon::ui::TextField*>(widget);
    if (!field || !loader || !node) return;
    captureBasicProperties(widget);
    BinaryJsonNode* children = node->getChildren(loader);
    for (int i = 0; children && i < node->getChildCount(); ++i) {
        BinaryJsonNode* child = &children[i];
        const std::string key = child->getName(loader) ? child->getName(loader) : "";
        const char* value = child->getValue(loader);
        // A null value becomes an empty string for the text keys, since std::string cannot be
        // built from null. The numeric and flag keys below pass the raw pointer to their
        // converters instead.
        const std::string text = value ? value : "";
        // Common and colour keys are tried first, and a key that either helper accepts never
        // reaches the comparisons below.
        if (readBinaryCommonKey(widget, loader, child) || readBinaryColorKey(widget, key, value)) continue;
        // Properties are applied in the order the file stores them. Touch width and height arrive
        // as separate keys, so each one keeps the other dimension from the field: starting at 0 by
        // 0, a width of 120 gives 120 by 0, and a later height of 40 gives 120 by 40. Keys that
        // match nothing are skipped.
        if (key == "placeHolder") field->setPlaceHolder(text);
        else if (key == "text") field->setString(text);
        else if (key == "fontSize") field->setFontSize(textToInt(value));
        else if (key == "fontName") field->setFontName(sceneFontName(text));
        else if (key == "touchSizeWidth") field->setTouchSize(quillon::Size(textToFloat(value), field->getTouchSize().height));
        else if (key == "touchSizeHeight") field->setTouchSize(quillon::Size(field->getTouchSize().width, textToFloat(value)));
        else if (key == "maxLengthEnable") field->setMaxLengthEnabled(textToBool(value));
        else if (key == "maxLength") field->setMaxLength(textToInt(value));
        else if (key == "passwordEnable") field->setPasswordEnabled(textToBool(value));
        else if (key == "passwordStyleText") field->setPasswordStyleText(text.c_str());
    }
    applyBasicProperties(widget);
}

flatbuffers::Offset<flatbuffers::Table> TextFieldReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                               flatbuffers::FlatBufferBuilder* builder) {
    auto common = WidgetReader::getInstance()->buildOptionsFromXml(element, builder);
    // These are the values stored when an attribute is absent, or when element is null and both
    // loops are skipped.
    std::string placeHolder = "Text Field", text, fontName, passwordStyle = "*";
    int fontSize = 20, maxLength = 10;
    bool maxLengthEnable = false, password = false, customSize = false;
    XmlResource font;
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
        const char* key = a->Name();
        const char* value = a->Value();
        if (xml::is(key, "PlaceHolderText")) placeHolder = value;
        else if (xml::is(key, "LabelText")) text = value;
        else if (xml::is(key, "FontName")) fontName = value;
        else if (xml::is(key, "PasswordStyleText")) passwordStyle = value;
        else if (xml::is(key, "FontSize")) fontSize = xml::toInt(value);
        else if (xml::is(key, "MaxLengthText")) maxLength = xml::toInt(value);
        else if (xml::is(key, "MaxLengthEnable")) maxLengthEnable = xml::toFlag(value);
        else if (xml::is(key, "PasswordEnable")) password = xml::toFlag(value);
        else if (xml::is(key, "IsCustomSize")) customSize = xml::toFlag(value);
    }
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (xml::is(child->Name(), "FontResource")) {
            font.read(child, builder, false);
            font.type = 0;  // a font is always a file
        }
    }
    // The font data and the four strings must be complete before the table is begun, because
    // FlatBuffers does not allow nested construction.
    auto fontData = font.write(builder);
    auto fontNameString = builder->CreateString(fontName);
    auto textString = builder->CreateString(text);
    auto placeHolderString = builder->CreateString(placeHolder);
    auto passwordString = builder->CreateString(passwordStyle);
    // Arguments go by position, and bool and int convert to each other silently, so a swapped flag
    // and number would still compile. The two literal zeros fill fields that no attribute read
    // here supplies.
    auto table = qwb::CreateTextFieldOptions(*builder, flatbuffers::Offset<qwb::NodeOptions>(common.o), fontData,
                                             fontNameString, fontSize, textString, placeHolderString, password,
                                             passwordString, maxLengthEnable, maxLength, 0, 0, customSize);
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

void TextFieldReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    auto* field = dynamic_cast<quillon::ui::TextField*>(node);
    if (!field || !table) return;
    const auto* options = optionsAs<qwb::TextFieldOptions>(table);
    field->setPlaceHolder(textOf(options->placeHolder()));
    field->setString(textOf(options->text()));
    field->setFontSize(options->fontSize());
    field->setFontName(sceneFontName(textOf(options->fontName())));
    // The limit comes after the text, so it cuts what is there.
    field->setMaxLengthEnabled(options->maxLengthEnable());
    // With a limit of 10, a text of twelve characters is cut to ten here.
    if (options->maxLengthEnable()) field->setMaxLength(options->maxLength());
    field->setPasswordEnabled(options->passwordEnable());
    // The temporary string lives until the end of this statement, so the pointer from c_str() is
    // good for this call but must not be stored in a variable for later use.
    if (options->passwordEnable()) field->setPasswordStyleText(textOf(options->passwordStyleText()).c_str());
    const std::string fontFile = resourcePath(options->fontResource());
    // A usable font file replaces the name set above; otherwise that name stays as the fallback.
    // Swapping the two calls would let the name win.
    if (isLocalFileUsable(fontFile)) field->setFontName(fontFile);
    WidgetReader::getInstance()->applyOptions(field, asTable(options->nodeOptions()));
    field->setUnifiedSizeEnabled(false);
    // Content adaptation is switched off before the stored size is set below, so that the field
    // keeps that size instead of following its text. Both steps come after the common options so
    // that these settings are the final ones.
    field->ignoreContentAdaptWithSize(false);
    if (quillon::Label* label = field->getTextFieldRenderer()) label->setWrapByCharacter(true);
    const qwb::NodeOptions* common = options->nodeOptions();
    if (common && common->size()) field->setContentSize(quillon::Size(common->size()->x(), common->size()->y()));
}

quillon::Node* TextFieldReader::createNodeFromOptions(const flatbuffers::Table* options) {
    quillon::ui::TextField* field = quillon::ui::TextField::create();
    // Passing null options is allowed: applyOptions returns at once and the field is handed back
    // as created.
    if (field) applyOptions(field, options);
    return field;
}

bool TextFieldReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    // Must name the same table type that applyOptions reads.
    return verifyOptionsAs<qwb::TextFieldOptions>(verifier, options);
}

}  // namespace quillwork
