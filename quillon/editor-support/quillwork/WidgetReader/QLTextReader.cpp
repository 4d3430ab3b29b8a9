/*
 * Loads text labels from JSON, binary scene data or FlatBuffers tables, and converts XML into such
 * tables. Alignment numbers from all the loading paths go through the same two range checks, and
 * fonts of the older formats are resolved by oldFormatFontName, which the text field reader also
 * uses. On the table path buildOptionsFromXml stores the values and applyOptions turns them into
 * label calls, including outline and shadow, which the other two paths do not read. applyOptions
 * also saves and restores the node colour around the shared WidgetReader step, so its order
 * matters.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLTextReader.h"

#include <tinyxml2.h>

#include "quillon/base/QLObjectFactory.h"
#include "quillon/base/QLUtils.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonNode.h"
#include "quillon/editor-support/quillwork/QLGUIReader.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderResources.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/ui/UIText.h"

namespace quillwork {

namespace {

// The label's own alignment numbers; others (not written by the editor) align left and top.
quillon::TextHAlignment hAlignmentOf(int value) {
    // The range is tested before the cast, because a cast alone would produce an enum value that
    // names no alignment. So 2 is passed on as it is, while 3 or -1 becomes LEFT.
    return value >= 0 && value <= 2 ? static_cast<quillon::TextHAlignment>(value) : quillon::TextHAlignment::LEFT;
}
quillon::TextVAlignment vAlignmentOf(int value) {
    return value >= 0 && value <= 2 ? static_cast<quillon::TextVAlignment>(value) : quillon::TextVAlignment::TOP;
}

}  // namespace

std::string oldFormatFontName(const std::string& name) {
    // A rejected name returns empty before the folder is joined or the disk is asked.
    if (!quillon::utils::isSafeRelativePath(name)) return std::string();
    // This is plain concatenation, so the folder has to end in its own separator. With folder
    // "ui/menu/" and name "fonts/a.ttf" the file looked for is "ui/menu/fonts/a.ttf"; if it does
    // not exist, "fonts/a.ttf" is returned unchanged for use as a font name.
    const std::string joined = GUIReader::getInstance()->getFilePath() + name;
    return quillon::FileUtils::getInstance()->isFileExist(joined) ? joined : name;
}

QUILLWORK_REGISTER_READER(TextReader)

void TextReader::readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::readJsonProperties(widget, options);
    auto* text = dynamic_cast<quillon::ui::Text*>(widget);
    if (!text) return;
    JsonValueHelper* json = JsonValueHelper::getInstance();
    text->setTouchScaleChangeEnabled(json->getBoolMember(options, "touchScaleEnable"));
    text->setString(json->getStringMember(options, "text", "Text Label"));
    text->setFontSize(static_cast<float>(json->getIntMember(options, "fontSize", 20)));
    text->setFontName(oldFormatFontName(json->getStringMember(options, "fontName", "")));
    // Both dimensions must be present, since a single one would leave the other to be guessed;
    // otherwise the label's area is not touched.
    if (json->hasMember(options, "areaWidth") && json->hasMember(options, "areaHeight")) {
        text->setTextAreaSize(quillon::Size(json->getFloatMember(options, "areaWidth"), json->getFloatMember(options, "areaHeight")));
    }
    // Without the key the label keeps its current alignment, whereas a key with an unknown number
    // resets it to left.
    if (json->hasMember(options, "hAlignment")) text->setTextHorizontalAlignment(hAlignmentOf(json->getIntMember(options, "hAlignment")));
    if (json->hasMember(options, "vAlignment")) text->setTextVerticalAlignment(vAlignmentOf(json->getIntMember(options, "vAlignment")));
    WidgetReader::readJsonColorProperties(widget, options);
}

void TextReader::readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) {
    auto* text = dynamic_cast<quillon::ui::Text*>(widget);
    if (!text || !loader || !node) return;
    // Has to be matched by applyBasicProperties once the loop is done, so do not add a return in
    // between.
    captureBasicProperties(widget);
    // The child array can be null, which the loop condition tests on each pass before indexing it.
    BinaryJsonNode* children = node->getChildren(loader);
    for (int i = 0; children && i < node->getChildCount(); ++i) {
        BinaryJsonNode* child = &children[i];
        const std::string key = child->getName(loader) ? child->getName(loader) : "";
        const char* value = child->getValue(loader);
        if (readBinaryCommonKey(widget, loader, child) || readBinaryColorKey(widget, key, value)) continue;
        // Area width and height are separate keys that may come in either order, so each setter
        // reads the current area back and replaces one side. A width of 200 on a 0 by 0 area gives
        // 200 by 0, and a height of 50 then gives 200 by 50.
        if (key == "touchScaleEnable") text->setTouchScaleChangeEnabled(textToBool(value));
        else if (key == "text") text->setString(value ? value : "");
        else if (key == "fontSize") text->setFontSize(static_cast<float>(textToInt(value)));
        else if (key == "fontName") text->setFontName(oldFormatFontName(value ? value : ""));
        else if (key == "areaWidth") text->setTextAreaSize(quillon::Size(textToFloat(value), text->getTextAreaSize().height));
        else if (key == "areaHeight") text->setTextAreaSize(quillon::Size(text->getTextAreaSize().width, textToFloat(value)));
        else if (key == "hAlignment") text->setTextHorizontalAlignment(hAlignmentOf(textToInt(value)));
        else if (key == "vAlignment") text->setTextVerticalAlignment(vAlignmentOf(textToInt(value)));
    }
    applyBasicProperties(widget);
}

flatbuffers::Offset<flatbuffers::Table> TextReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                          flatbuffers::FlatBufferBuilder* builder) {
    // The common options form a table of their own and are finished first, as FlatBuffers cannot
    // build one table inside another.
    auto common = WidgetReader::getInstance()->buildOptionsFromXml(element, builder);
    std::string fontName, text = "Text Label";
    int fontSize = 20, areaWidth = 0, areaHeight = 0, hAlignment = 0, vAlignment = 0, outlineSize = 1, blur = 0;
    bool touchScale = false, customSize = false, outline = false, shadow = false;
    float shadowX = 2, shadowY = -2;
    // The default for both colours is opaque black, and it holds for any channel the XML leaves
    // out.
    unsigned char outlineColor[4] = {255, 0, 0, 0}, shadowColor[4] = {255, 0, 0, 0};  // a, r, g, b
    XmlResource font;

    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
        const char* key = a->Name();
        const char* value = a->Value();
        if (xml::is(key, "LabelText")) text = value;
        else if (xml::is(key, "FontName")) fontName = value;
        else if (xml::is(key, "FontSize")) fontSize = xml::toInt(value);
        else if (xml::is(key, "AreaWidth")) areaWidth = xml::toInt(value);
        else if (xml::is(key, "AreaHeight")) areaHeight = xml::toInt(value);
        else if (xml::is(key, "OutlineSize")) outlineSize = xml::toInt(value);
        else if (xml::is(key, "ShadowBlurRadius")) blur = xml::toInt(value);
        else if (xml::is(key, "ShadowOffsetX")) shadowX = xml::toFloat(value);
        else if (xml::is(key, "ShadowOffsetY")) shadowY = xml::toFloat(value);
        else if (xml::is(key, "TouchScaleChangeAble")) touchScale = xml::toFlag(value);
        else if (xml::is(key, "IsCustomSize")) customSize = xml::toFlag(value);
        else if (xml::is(key, "OutlineEnabled")) outline = xml::toFlag(value);
        else if (xml::is(key, "ShadowEnabled")) shadow = xml::toFlag(value);
        else if (xml::is(key, "HorizontalAlignmentType")) {
            // The numbers match the range that hAlignmentOf accepts. A name that is none of these
            // leaves the value at 0, which means left.
            if (xml::is(value, "HT_Left")) hAlignment = 0;
            else if (xml::is(value, "HT_Center")) hAlignment = 1;
            else if (xml::is(value, "HT_Right")) hAlignment = 2;
        } else if (xml::is(key, "VerticalAlignmentType")) {
            if (xml::is(value, "VT_Top")) vAlignment = 0;
            else if (xml::is(value, "VT_Center")) vAlignment = 1;
            else if (xml::is(value, "VT_Bottom")) vAlignment = 2;
        }
    }
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        const char* name = child->Name();
        if (xml::is(name, "FontResource")) {
            font.read(child, builder, false);
            font.type = 0;  // a font is always a file
        } else if (xml::is(name, "OutlineColor") || xml::is(name, "ShadowColor")) {
            // Both colour elements share one loop, and the pointer selects the array it writes to.
            // An OutlineColor with only R="200" ends as {255, 200, 0, 0}, and shadowColor is
            // unaffected.
            unsigned char* target = xml::is(name, "OutlineColor") ? outlineColor : shadowColor;
            for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
                if (xml::is(a->Name(), "A")) target[0] = xml::toByte(a->Value());
                else if (xml::is(a->Name(), "R")) target[1] = xml::toByte(a->Value());
                else if (xml::is(a->Name(), "G")) target[2] = xml::toByte(a->Value());
                else if (xml::is(a->Name(), "B")) target[3] = xml::toByte(a->Value());
            }
        }
    }
    auto fontData = font.write(builder);
    auto fontNameText = builder->CreateString(fontName);
    auto textText = builder->CreateString(text);
    // Alpha goes first in this struct, while Color4B in applyOptions takes it last. Stored {255,
    // 10, 20, 30} therefore comes back as Color4B(10, 20, 30, 255).
    const qwb::Byte4Struct outlineStruct(outlineColor[0], outlineColor[1], outlineColor[2], outlineColor[3]);
    const qwb::Byte4Struct shadowStruct(shadowColor[0], shadowColor[1], shadowColor[2], shadowColor[3]);
    // The structs are copied into the table during this call, so pointers to locals are enough.
    // Both colours are stored even when outline and shadow are off; the flags decide whether they
    // are used.
    auto table = qwb::CreateTextOptions(*builder, flatbuffers::Offset<qwb::NodeOptions>(common.o), fontData, fontNameText,
                                        fontSize, textText, areaWidth, areaHeight, hAlignment, vAlignment, touchScale,
                                        customSize, outline, &outlineStruct, outlineSize, shadow, &shadowStruct, shadowX,
                                        shadowY, blur);
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

void TextReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    auto* text = dynamic_cast<quillon::ui::Text*>(node);
    if (!text || !table) return;
    const auto* options = optionsAs<qwb::TextOptions>(table);
    text->setTouchScaleChangeEnabled(options->touchScaleEnable());
    text->setFontSize(static_cast<float>(options->fontSize()));
    // One non-zero side is enough here: 200 by 0 is applied, and only 0 by 0 leaves the label's
    // own area in place.
    if (options->areaWidth() != 0 || options->areaHeight() != 0) {
        text->setTextAreaSize(quillon::Size(static_cast<float>(options->areaWidth()), static_cast<float>(options->areaHeight())));
    }
    const std::string fontFile = resourcePath(options->fontResource());
    // A usable font file takes precedence, and the stored name is consulted only when there is
    // none.
    text->setFontName(isLocalFileUsable(fontFile) ? fontFile
                                                  : sceneFontName(options->fontName() ? options->fontName()->str() : ""));
    text->setTextHorizontalAlignment(hAlignmentOf(options->hAlignment()));
    text->setTextVerticalAlignment(vAlignmentOf(options->vAlignment()));
    // A struct field that was left out of the table reads as null, so the flag alone is not enough
    // to take the colour from it. The shadow below follows the same rule.
    if (options->outlineEnabled() && options->outlineColor()) {
        const qwb::Byte4Struct* c = options->outlineColor();
        text->enableOutline(quillon::Color4B(c->r(), c->g(), c->b(), c->a()), options->outlineSize());
    }
    if (options->shadowEnabled() && options->shadowColor()) {
        const qwb::Byte4Struct* c = options->shadowColor();
        text->enableShadow(quillon::Color4B(c->r(), c->g(), c->b(), c->a()),
                           quillon::Size(options->shadowOffsetX(), options->shadowOffsetY()), options->shadowBlurRadius());
    }
    text->setString(options->text() ? options->text()->str() : std::string());

    // The common colour is the text's colour, not a tint of the node.
    const quillon::Color3B nodeColor = text->getColor();
    // The shared step may set the node's colour from the common options. The colour is therefore
    // read before this call and put back after it; otherwise the stored colour would tint the node
    // as well as colour the text.
    WidgetReader::getInstance()->applyOptions(text, asTable(options->nodeOptions()));
    text->setColor(nodeColor);
    const qwb::NodeOptions* common = options->nodeOptions();
    // Without a common colour the label keeps the text colour it already has.
    if (common && common->color()) {
        const qwb::Byte4Struct* c = common->color();
        text->setTextColor(quillon::Color4B(c->r(), c->g(), c->b(), c->a()));
    }
    text->setUnifiedSizeEnabled(false);
    // A label without a custom size follows its content, so the stored size must not be forced on
    // it.
    text->ignoreContentAdaptWithSize(!options->isCustomSize());
    // The label itself is asked, not the option, so the size is set according to the mode that
    // actually took effect. The common options or their size may be absent, in which case the
    // current size stays.
    if (!text->isIgnoreContentAdaptWithSize() && common && common->size()) {
        text->setContentSize(quillon::Size(common->size()->x(), common->size()->y()));
    }
}

quillon::Node* TextReader::createNodeFromOptions(const flatbuffers::Table* options) {
    quillon::ui::Text* text = quillon::ui::Text::create();
    // If creation fails, null is returned and no options are applied.
    if (text) applyOptions(text, options);
    return text;
}

bool TextReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    // Keep this type in step with the cast in applyOptions, which reads the fields without
    // checking them again.
    return verifyOptionsAs<qwb::TextOptions>(verifier, options);
}

}  // namespace quillwork
