#include "quillon/editor-support/quillwork/WidgetReader/QLLoadingBarReader.h"

#include <tinyxml2.h>

#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonNode.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"
#include "quillon/editor-support/quillwork/QLQwbSerializer.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderResources.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"
#include "quillon/ui/UILoadingBar.h"

namespace quillwork {

namespace {

using TexType = quillon::ui::Widget::TextureResType;
using Direction = quillon::ui::LoadingBar::Direction;

}  // namespace

QUILLWORK_REGISTER_READER(LoadingBarReader)

int LoadingBarReader::getResourceType(const std::string& key) {
    return QwbSerializer::getResourceType(key);
}

void LoadingBarReader::readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::readJsonProperties(widget, options);
    auto* bar = dynamic_cast<quillon::ui::LoadingBar*>(widget);
    if (!bar) return;
    JsonValueHelper* json = JsonValueHelper::getInstance();
    const rapidjson::Value& data = json->getMemberValue(options, "textureData");
    const int type = json->getIntMember(data, "resourceType");
    bar->loadTexture(getResourcePath(data, "path", type), static_cast<TexType>(type));
    const bool scale9 = json->getBoolMember(options, "scale9Enable");
    bar->setScale9Enabled(scale9);
    const quillon::Rect insets(json->getFloatMember(options, "capInsetsX"), json->getFloatMember(options, "capInsetsY"),
                               json->getFloatMember(options, "capInsetsWidth", 1),
                               json->getFloatMember(options, "capInsetsHeight", 1));
    if (scale9) bar->setCapInsets(insets);
    bar->setContentSize(quillon::Size(json->getFloatMember(options, "width"), json->getFloatMember(options, "height")));
    bar->setDirection(static_cast<Direction>(json->getIntMember(options, "direction")));
    bar->setPercent(static_cast<float>(json->getIntMember(options, "percent", 100)));
    WidgetReader::readJsonColorProperties(widget, options);
}

void LoadingBarReader::readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) {
    auto* bar = dynamic_cast<quillon::ui::LoadingBar*>(widget);
    if (!bar || !loader || !node) return;
    WidgetReader::readBinaryProperties(widget, loader, node);
    captureBasicProperties(widget);
    float capX = 0, capY = 0, capWidth = 0, capHeight = 0;
    int percent = static_cast<int>(bar->getPercent());
    BinaryJsonNode* children = node->getChildren(loader);
    for (int i = 0; children && i < node->getChildCount(); ++i) {
        BinaryJsonNode* child = &children[i];
        const std::string key = child->getName(loader) ? child->getName(loader) : "";
        const char* value = child->getValue(loader);
        if (readBinaryCommonKey(widget, loader, child)) continue;
        if (key == "opacity") _opacity = textToInt(value);
        else if (key == "colorR") _color.r = static_cast<uint8_t>(textToInt(value));
        else if (key == "colorG") _color.g = static_cast<uint8_t>(textToInt(value));
        else if (key == "colorB") _color.b = static_cast<uint8_t>(textToInt(value));
        else if (key == "flipX") widget->setFlippedX(textToBool(value));
        else if (key == "flipY") widget->setFlippedY(textToBool(value));
        else if (key == "anchorPointX") _savedAnchorPoint.x = textToFloat(value);
        else if (key == "anchorPointY") _savedAnchorPoint.y = textToFloat(value);
        else if (key == "scale9Enable") bar->setScale9Enabled(textToBool(value));
        else if (key == "textureData") {
            BinaryJsonNode* items = child->getChildren(loader);
            const int type = items && child->getChildCount() > 2 ? textToInt(items[2].getValue(loader)) : 0;
            bar->loadTexture(getResourcePath(loader, child, type), static_cast<TexType>(type));
        } else if (key == "capInsetsX") capX = textToFloat(value);
        else if (key == "capInsetsY") capY = textToFloat(value);
        else if (key == "capInsetsWidth") capWidth = textToFloat(value);
        else if (key == "capInsetsHeight") capHeight = textToFloat(value);
        else if (key == "direction") bar->setDirection(static_cast<Direction>(textToInt(value)));
        else if (key == "percent") percent = textToInt(value);
    }
    if (bar->isScale9Enabled()) bar->setCapInsets(quillon::Rect(capX, capY, capWidth, capHeight));
    bar->setPercent(static_cast<float>(percent));
    applyBasicProperties(widget);
}

flatbuffers::Offset<flatbuffers::Table> LoadingBarReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                                flatbuffers::FlatBufferBuilder* builder) {
    auto common = WidgetReader::getInstance()->buildOptionsFromXml(element, builder);
    int percent = 80, direction = 0;
    XmlResource image;
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
        if (xml::is(a->Name(), "ProgressType")) direction = xml::is(a->Value(), "Left_To_Right") ? 0 : 1;
        else if (xml::is(a->Name(), "ProgressInfo")) percent = xml::toInt(a->Value());
    }
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (xml::is(child->Name(), "ImageFileData")) image.read(child, builder, true);
    }
    auto data = image.write(builder);
    auto table = qwb::CreateLoadingBarOptions(*builder, flatbuffers::Offset<qwb::NodeOptions>(common.o), data, percent,
                                              direction);
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

void LoadingBarReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    auto* bar = dynamic_cast<quillon::ui::LoadingBar*>(node);
    if (!bar || !table) return;
    const auto* options = optionsAs<qwb::LoadingBarOptions>(table);
    if (isResourceUsable(options->textureData())) {
        bar->loadTexture(resourcePath(options->textureData()), static_cast<TexType>(options->textureData()->resourceType()));
    }
    bar->setDirection(static_cast<Direction>(options->direction()));
    bar->setPercent(static_cast<float>(options->percent()));
    WidgetReader::getInstance()->applyOptions(node, asTable(options->commonOptions()));
}

quillon::Node* LoadingBarReader::createNodeFromOptions(const flatbuffers::Table* options) {
    quillon::ui::LoadingBar* bar = quillon::ui::LoadingBar::create();
    if (bar) applyOptions(bar, options);
    return bar;
}

bool LoadingBarReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    return verifyOptionsAs<qwb::LoadingBarOptions>(verifier, options);
}

}  // namespace quillwork
