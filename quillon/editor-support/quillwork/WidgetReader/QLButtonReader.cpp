/*
 * Fills a button from three sources: JSON options, a binary JSON tree, and a FlatBuffers table
 * made from scene XML. The JSON and binary paths set the widget directly. The XML path takes two
 * steps: buildOptionsFromXml writes the table, and applyOptions later puts it on a button, which
 * createNodeFromOptions can create. The common widget properties go through WidgetReader code on
 * each path, while the images, nine-slice data and title are handled here. Order matters: the
 * binary path holds values back until its loop is done, and applyOptions sets the content size and
 * bright state after the common options.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLButtonReader.h"

#include <tinyxml2.h>

#include "quillon/2d/QLLabel.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/base/QLUtils.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonNode.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"
#include "quillon/editor-support/quillwork/QLQwbSerializer.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderResources.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/ui/UIButton.h"

namespace quillwork {

namespace {

using TexType = quillon::ui::Widget::TextureResType;

}  // namespace

QUILLWORK_REGISTER_READER(ButtonReader)

int ButtonReader::getResourceType(const std::string& key) {
    return QwbSerializer::getResourceType(key);
}

// The base class reads its properties before the cast, so a widget that is not a button still
// receives those and then skips the rest.
void ButtonReader::readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::readJsonProperties(widget, options);
    auto* button = dynamic_cast<quillon::ui::Button*>(widget);
    if (!button) return;
    JsonValueHelper* json = JsonValueHelper::getInstance();
    const bool scale9 = json->getBoolMember(options, "scale9Enable");
    button->setScale9Enabled(scale9);
    const char* keys[] = {"normalData", "pressedData", "disabledData"};
    // The index ties each key to its loader: 0 is normal, 1 is pressed and 2 is disabled.
    for (int state = 0; state < 3; ++state) {
        const rapidjson::Value& data = json->getMemberValue(options, keys[state]);
        // The type is used twice: it decides how the path is resolved and which kind of texture
        // the button is told to load.
        const int type = json->getIntMember(data, "resourceType");
        const std::string path = getResourcePath(data, "path", type);
        const auto texType = static_cast<TexType>(type);
        if (state == 0) button->loadTextureNormal(path, texType);
        else if (state == 1) button->loadTexturePressed(path, texType);
        else button->loadTextureDisabled(path, texType);
    }
    if (scale9) {
        button->setCapInsets(quillon::Rect(json->getFloatMember(options, "capInsetsX"), json->getFloatMember(options, "capInsetsY"),
                                           json->getFloatMember(options, "capInsetsWidth"),
                                           json->getFloatMember(options, "capInsetsHeight")));
        // Both members must be present. With just one of them the content size is left as it was,
        // rather than mixing a given side with a default.
        if (json->hasMember(options, "scale9Width") && json->hasMember(options, "scale9Height")) {
            button->setContentSize(
                quillon::Size(json->getFloatMember(options, "scale9Width"), json->getFloatMember(options, "scale9Height")));
        }
    }
    // A null result means there is no text to set, and the title is left alone.
    if (const char* text = json->getStringMember(options, "text")) button->setTitleText(text);
    // A missing channel counts as 255, so a button without colour members gets a white title. The
    // cast keeps the low eight bits, so 256 would become 0.
    button->setTitleColor(quillon::Color3B(static_cast<uint8_t>(json->getIntMember(options, "textColorR", 255)),
                                           static_cast<uint8_t>(json->getIntMember(options, "textColorG", 255)),
                                           static_cast<uint8_t>(json->getIntMember(options, "textColorB", 255))));
    button->setTitleFontSize(static_cast<float>(json->getIntMember(options, "fontSize", 14)));
    button->setTitleFontName(sceneFontName(json->getStringMember(options, "fontName", "")));
    WidgetReader::readJsonColorProperties(widget, options);
}

// The children arrive one key at a time and in no order this code relies on. Simple settings go
// straight to the button, while those made of several keys, such as a rectangle or a colour, are
// gathered first and applied after the loop.
void ButtonReader::readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) {
    auto* button = dynamic_cast<quillon::ui::Button*>(widget);
    if (!button || !loader || !node) return;
    WidgetReader::readBinaryProperties(widget, loader, node);
    // Must come before the loop, which overwrites members such as _opacity, _color and
    // _savedAnchorPoint with the values it finds. applyBasicProperties is the matching call after
    // the loop.
    captureBasicProperties(widget);
    // These wait for the end of the loop because each key brings a single number. A key that never
    // appears counts as 0 here, or as 255 for the title colour below.
    float capX = 0, capY = 0, capWidth = 0, capHeight = 0, scale9Width = 0, scale9Height = 0;
    int red = 255, green = 255, blue = 255;
    BinaryJsonNode* children = node->getChildren(loader);
    // A null child array ends the loop at once, and the steps after it still run.
    for (int i = 0; children && i < node->getChildCount(); ++i) {
        BinaryJsonNode* child = &children[i];
        // A std::string must not be built from a null pointer, so a nameless child gets an empty
        // key, which matches none of the names compared below.
        const std::string key = child->getName(loader) ? child->getName(loader) : "";
        const char* value = child->getValue(loader);
        // The shared keys get the first chance. The chain below sees just the children that this
        // call did not claim, so adding a name there has no effect if it is already handled as a
        // common key.
        if (readBinaryCommonKey(widget, loader, child)) continue;
        if (key == "opacity") _opacity = textToInt(value);
        else if (key == "colorR") _color.r = static_cast<uint8_t>(textToInt(value));
        else if (key == "colorG") _color.g = static_cast<uint8_t>(textToInt(value));
        else if (key == "colorB") _color.b = static_cast<uint8_t>(textToInt(value));
        else if (key == "flipX") widget->setFlippedX(textToBool(value));
        else if (key == "flipY") widget->setFlippedY(textToBool(value));
        else if (key == "anchorPointX") _savedAnchorPoint.x = textToFloat(value);
        else if (key == "anchorPointY") _savedAnchorPoint.y = textToFloat(value);
        else if (key == "scale9Enable") button->setScale9Enabled(textToBool(value));
        else if (key == "normalData" || key == "pressedData" || key == "disabledData") {
            BinaryJsonNode* items = child->getChildren(loader);
            // The resource type is taken from the third item by position, not by name. A child
            // with two items, or with no item array, therefore gets type 0.
            const int type = items && child->getChildCount() > 2 ? textToInt(items[2].getValue(loader)) : 0;
            const std::string path = getResourcePath(loader, child, type);
            const auto texType = static_cast<TexType>(type);
            if (key == "normalData") button->loadTextureNormal(path, texType);
            else if (key == "pressedData") button->loadTexturePressed(path, texType);
            else button->loadTextureDisabled(path, texType);
        } else if (key == "text") button->setTitleText(value ? value : "");
        else if (key == "capInsetsX") capX = textToFloat(value);
        else if (key == "capInsetsY") capY = textToFloat(value);
        else if (key == "capInsetsWidth") capWidth = textToFloat(value);
        else if (key == "capInsetsHeight") capHeight = textToFloat(value);
        else if (key == "scale9Width") scale9Width = textToFloat(value);
        else if (key == "scale9Height") scale9Height = textToFloat(value);
        else if (key == "textColorR") red = textToInt(value);
        else if (key == "textColorG") green = textToInt(value);
        else if (key == "textColorB") blue = textToInt(value);
        else if (key == "fontSize") button->setTitleFontSize(textToFloat(value));
        else if (key == "fontName") button->setTitleFontName(sceneFontName(value ? value : ""));
    }
    applyBasicProperties(widget);
    // Asking the button instead of testing the key inside the loop makes the result independent of
    // where scale9Enable stood among the children.
    if (button->isScale9Enabled()) {
        button->setCapInsets(quillon::Rect(capX, capY, capWidth, capHeight));
        button->setContentSize(quillon::Size(scale9Width, scale9Height));
    }
    // Set once with all three channels, since the button takes a whole colour and the keys bring
    // red, green and blue separately.
    button->setTitleColor(quillon::Color3B(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)));
}

// Attributes are read first, then child elements, and the table is written last. A null element
// skips both loops, so the fields gathered here keep the defaults declared at the top.
flatbuffers::Offset<flatbuffers::Table> ButtonReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                            flatbuffers::FlatBufferBuilder* builder) {
    auto common = WidgetReader::getInstance()->buildOptionsFromXml(element, builder);
    bool scale9 = false, displayState = true, outline = false, shadow = false;
    float capX = 0, capY = 0, capWidth = 0, capHeight = 0, scale9Width = 0, scale9Height = 0;
    float shadowX = 2, shadowY = -2;
    int fontSize = 14, outlineSize = 1, blur = 0;
    std::string text, fontName;
    unsigned char textColor[3] = {255, 255, 255};
    // Both colours start as opaque black: alpha 255 and the other three channels 0.
    unsigned char outlineColor[4] = {255, 0, 0, 0}, shadowColor[4] = {255, 0, 0, 0};  // a, r, g, b
    XmlResource normal, pressed, disabled, font;

    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
        const char* key = a->Name();
        const char* value = a->Value();
        if (xml::is(key, "Scale9Enable")) { if (xml::toFlag(value)) scale9 = true; }
        else if (xml::is(key, "Scale9OriginX")) capX = xml::toFloat(value);
        else if (xml::is(key, "Scale9OriginY")) capY = xml::toFloat(value);
        else if (xml::is(key, "Scale9Width")) capWidth = xml::toFloat(value);
        else if (xml::is(key, "Scale9Height")) capHeight = xml::toFloat(value);
        else if (xml::is(key, "ButtonText")) text = value;
        else if (xml::is(key, "FontSize")) fontSize = xml::toInt(value);
        else if (xml::is(key, "FontName")) fontName = value;
        else if (xml::is(key, "DisplayState")) displayState = xml::toFlag(value);
        else if (xml::is(key, "OutlineEnabled")) outline = xml::toFlag(value);
        else if (xml::is(key, "OutlineSize")) outlineSize = xml::toInt(value);
        else if (xml::is(key, "ShadowEnabled")) shadow = xml::toFlag(value);
        else if (xml::is(key, "ShadowOffsetX")) shadowX = xml::toFloat(value);
        else if (xml::is(key, "ShadowOffsetY")) shadowY = xml::toFloat(value);
        else if (xml::is(key, "ShadowBlurRadius")) blur = xml::toInt(value);
    }
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        const char* name = child->Name();
        if (xml::is(name, "Size")) {
            // The attribute loop has already finished, so scale9 has its final value here. Without
            // nine-slice scaling the stored scale9 size stays 0 by 0, and applyOptions takes the
            // size from the common options.
            if (!scale9) continue;
            if (const char* x = child->Attribute("X")) scale9Width = xml::toFloat(x);
            if (const char* y = child->Attribute("Y")) scale9Height = xml::toFloat(y);
        } else if (xml::is(name, "TextColor")) {
            if (const char* r = child->Attribute("R")) textColor[0] = xml::toByte(r);
            if (const char* g = child->Attribute("G")) textColor[1] = xml::toByte(g);
            if (const char* b = child->Attribute("B")) textColor[2] = xml::toByte(b);
        } else if (xml::is(name, "NormalFileData")) normal.read(child, builder, true);
        else if (xml::is(name, "PressedFileData")) pressed.read(child, builder, true);
        else if (xml::is(name, "DisabledFileData")) disabled.read(child, builder, true);
        else if (xml::is(name, "FontResource")) font.read(child, builder, false);
        else if (xml::is(name, "OutlineColor") || xml::is(name, "ShadowColor")) {
            // One block serves both colours by choosing the array to write to. Absent attributes
            // keep their defaults: an OutlineColor with just R="10" gives alpha 255, red 10, green
            // 0 and blue 0.
            unsigned char* target = xml::is(name, "OutlineColor") ? outlineColor : shadowColor;
            if (const char* v = child->Attribute("A")) target[0] = xml::toByte(v);
            if (const char* v = child->Attribute("R")) target[1] = xml::toByte(v);
            if (const char* v = child->Attribute("G")) target[2] = xml::toByte(v);
            if (const char* v = child->Attribute("B")) target[3] = xml::toByte(v);
        }
    }
    // Resources and strings are separate objects in the buffer, so they have to be complete before
    // CreateButtonOptions starts the table that refers to them.
    auto normalData = normal.write(builder);
    auto pressedData = pressed.write(builder);
    auto disabledData = disabled.write(builder);
    auto fontData = font.write(builder);
    auto textString = builder->CreateString(text);
    auto fontNameString = builder->CreateString(fontName);
    // Alpha comes first in this struct. It is fixed at 255 because the title colour is read
    // without an alpha attribute.
    const qwb::Byte4Struct textColorStruct(255, textColor[0], textColor[1], textColor[2]);
    const qwb::Float4Struct caps(capX, capY, capWidth, capHeight);
    const qwb::Float2Struct scale9Size(scale9Width, scale9Height);
    const qwb::Byte4Struct outlineStruct(outlineColor[0], outlineColor[1], outlineColor[2], outlineColor[3]);
    const qwb::Byte4Struct shadowStruct(shadowColor[0], shadowColor[1], shadowColor[2], shadowColor[3]);
    // The structs are passed by pointer and copied inline into the table, so locals are enough.
    // The argument order is fixed by the schema, and several neighbours share a type, so a swapped
    // pair would still compile.
    auto table = qwb::CreateButtonOptions(*builder, flatbuffers::Offset<qwb::NodeOptions>(common.o), normalData,
                                          pressedData, disabledData, fontData, textString, fontNameString, fontSize,
                                          &textColorStruct, &caps, &scale9Size, scale9, displayState, outline,
                                          &outlineStruct, outlineSize, shadow, &shadowStruct, shadowX, shadowY, blur);
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

// The images and title are set first, then the common options, then the size. Moving the common
// options to the end would let them act after the size and bright state chosen here.
void ButtonReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    auto* button = dynamic_cast<quillon::ui::Button*>(node);
    if (!button || !table) return;
    const auto* options = optionsAs<qwb::ButtonOptions>(table);
    const bool scale9 = options->scale9Enable();
    button->setScale9Enabled(scale9);

    const qwb::ResourceData* states[] = {options->normalFileData(), options->pressedFileData(), options->disabledFileData()};
    for (int state = 0; state < 3; ++state) {
        // A state whose resource cannot be used is skipped, so its loader is not called and the
        // button keeps what it already has for that state.
        if (!isResourceUsable(states[state])) continue;
        const std::string path = resourcePath(states[state]);
        const auto texType = static_cast<TexType>(states[state]->resourceType());
        if (state == 0) button->loadTextureNormal(path, texType);
        else if (state == 1) button->loadTexturePressed(path, texType);
        else button->loadTextureDisabled(path, texType);
    }
    // Unset strings and structs read back as null from the table. An absent text therefore clears
    // the title, and an absent colour becomes white.
    button->setTitleText(options->buttonText() ? options->buttonText()->str() : std::string());
    const qwb::Byte4Struct textColor = options->textColor() ? *options->textColor() : qwb::Byte4Struct(255, 255, 255, 255);
    button->setTitleColor(quillon::Color3B(textColor.r(), textColor.g(), textColor.b()));
    button->setTitleFontSize(static_cast<float>(options->fontSize()));
    button->setTitleFontName(sceneFontName(options->fontName() ? options->fontName()->str() : std::string()));
    const std::string fontPath = resourcePath(options->fontResource());
    // A font file takes precedence over the font name set just before. It must have a non-empty
    // path, pass the relative path check and exist; if one of these fails, the named font stays in
    // effect.
    if (!fontPath.empty() && quillon::utils::isSafeRelativePath(fontPath) &&
        quillon::FileUtils::getInstance()->isFileExist(fontPath)) {
        button->setTitleFontName(fontPath);
    }
    button->setBright(options->displayState());
    button->setEnabled(options->displayState());
    // Outline and shadow belong to the label, so they are skipped when the button has none. Each
    // also needs its colour in the table, not just its enabled flag.
    if (quillon::Label* title = button->getTitleLabel()) {
        if (options->outlineEnabled() && options->outlineColor()) {
            // The stored struct has alpha first, whereas Color4B takes it last. Reading the
            // channels by name keeps the two orders from being mixed up.
            const qwb::Byte4Struct* c = options->outlineColor();
            title->enableOutline(quillon::Color4B(c->r(), c->g(), c->b(), c->a()), options->outlineSize());
        }
        if (options->shadowEnabled() && options->shadowColor()) {
            const qwb::Byte4Struct* c = options->shadowColor();
            title->enableShadow(quillon::Color4B(c->r(), c->g(), c->b(), c->a()),
                                quillon::Size(options->shadowOffsetX(), options->shadowOffsetY()), options->shadowBlurRadius());
        }
    }
    WidgetReader::getInstance()->applyOptions(node, asTable(options->commonOptions()));
    if (scale9) {
        // Both automatic sizing modes are switched off before the content size is set, so that the
        // explicit scale9 size is the one in use.
        button->setUnifiedSizeEnabled(false);
        button->ignoreContentAdaptWithSize(false);
        const qwb::Float4Struct caps = options->capInsets() ? *options->capInsets() : qwb::Float4Struct(0, 0, 0, 0);
        button->setCapInsets(quillon::Rect(caps.x(), caps.y(), caps.width(), caps.height()));
        const qwb::Float2Struct size = options->scale9Size() ? *options->scale9Size() : qwb::Float2Struct(0, 0);
        button->setContentSize(quillon::Size(size.x(), size.y()));
    } else {
        // A button without nine-slice scaling gets the size from its common options. If those or
        // their size are absent, the result is 0 by 0.
        const qwb::NodeOptions* common = options->commonOptions();
        const qwb::Float2Struct size = common && common->size() ? *common->size() : qwb::Float2Struct(0, 0);
        button->setContentSize(quillon::Size(size.x(), size.y()));
    }
    // Repeated after the common options and the resizing, so displayState has the final say on the
    // bright state.
    button->setBright(options->displayState());
}

quillon::Node* ButtonReader::createNodeFromOptions(const flatbuffers::Table* options) {
    quillon::ui::Button* button = quillon::ui::Button::create();
    // With null options applyOptions returns early, and the caller gets the button as create()
    // made it. If creation fails, the result is null.
    if (button) applyOptions(button, options);
    return button;
}

bool ButtonReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    // Checks the table as ButtonOptions, the same type applyOptions reads it as; the two must stay
    // in step.
    return verifyOptionsAs<qwb::ButtonOptions>(verifier, options);
}

}  // namespace quillwork
