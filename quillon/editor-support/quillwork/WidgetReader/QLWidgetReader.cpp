#include "quillon/editor-support/quillwork/WidgetReader/QLWidgetReader.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

#include "quillon/2d/QLSpriteFrameCache.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/base/QLUtils.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonNode.h"
#include "quillon/editor-support/quillwork/QLComExtensionData.h"
#include "quillon/editor-support/quillwork/QLGUIReader.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/ui/UILayoutParameter.h"
#include "quillon/ui/UIWidget.h"

namespace quillwork {

namespace {

std::string widgetReaderText(const flatbuffers::String* text) {
    return text ? text->str() : std::string();
}

}  // namespace

QUILLWORK_REGISTER_READER(WidgetReader)

WidgetReader::WidgetReader() {
    textToInt = [](const char* text) { return text ? std::atoi(text) : 0; };
    textToBool = [this](const char* text) { return textToInt(text) == 1; };
    textToFloat = [](const char* text) { return text ? static_cast<float>(quillon::utils::atof(text)) : 0.0f; };
}

void WidgetReader::readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) {
    if (!widget) return;
    JsonValueHelper* json = JsonValueHelper::getInstance();
    if (json->hasMember(options, "ignoreSize")) widget->ignoreContentAdaptWithSize(json->getBoolMember(options, "ignoreSize"));
    widget->setSizeType(static_cast<quillon::ui::Widget::SizeType>(json->getIntMember(options, "sizeType")));
    widget->setPositionType(static_cast<quillon::ui::Widget::PositionType>(json->getIntMember(options, "positionType")));
    widget->setSizePercent(quillon::Vec2(json->getFloatMember(options, "sizePercentX"), json->getFloatMember(options, "sizePercentY")));
    widget->setPositionPercent(
        quillon::Vec2(json->getFloatMember(options, "positionPercentX"), json->getFloatMember(options, "positionPercentY")));
    if (json->hasMember(options, "adaptScreen") && json->getBoolMember(options, "adaptScreen")) {
        widget->setContentSize(quillon::Director::getInstance()->getWinSize());
    } else {
        widget->setContentSize(quillon::Size(json->getFloatMember(options, "width"), json->getFloatMember(options, "height")));
    }
    widget->setTag(json->getIntMember(options, "tag"));
    widget->setActionTag(json->getIntMember(options, "actiontag"));
    widget->setTouchEnabled(json->getBoolMember(options, "touchAble"));
    widget->setName(json->getStringMember(options, "name", "default"));
    widget->setPosition(quillon::Vec2(json->getFloatMember(options, "x"), json->getFloatMember(options, "y")));
    widget->setScaleX(json->getFloatMember(options, "scaleX", 1.0f));
    widget->setScaleY(json->getFloatMember(options, "scaleY", 1.0f));
    widget->setRotation(json->getFloatMember(options, "rotation"));
    if (json->hasMember(options, "visible")) widget->setVisible(json->getBoolMember(options, "visible"));
    widget->setLocalZOrder(json->getIntMember(options, "ZOrder"));

    if (!json->hasMember(options, "layoutParameter")) return;
    const rapidjson::Value& parameterJson = json->getMemberValue(options, "layoutParameter");
    quillon::ui::LayoutParameter* parameter = nullptr;
    const int type = json->getIntMember(parameterJson, "type");
    if (type == 1) {
        auto* linear = quillon::ui::LinearLayoutParameter::create();
        linear->setGravity(static_cast<quillon::ui::LinearLayoutParameter::LinearGravity>(
            json->getIntMember(parameterJson, "gravity")));
        parameter = linear;
    } else if (type == 2) {
        auto* relative = quillon::ui::RelativeLayoutParameter::create();
        relative->setRelativeName(json->getStringMember(parameterJson, "relativeName", ""));
        relative->setRelativeToWidgetName(json->getStringMember(parameterJson, "relativeToName", ""));
        relative->setAlign(static_cast<quillon::ui::RelativeLayoutParameter::RelativeAlign>(
            json->getIntMember(parameterJson, "align")));
        parameter = relative;
    }
    if (!parameter) return;
    quillon::ui::Margin margin;
    margin.setMargin(json->getFloatMember(parameterJson, "marginLeft"), json->getFloatMember(parameterJson, "marginTop"),
                     json->getFloatMember(parameterJson, "marginRight"), json->getFloatMember(parameterJson, "marginDown"));
    parameter->setMargin(margin);
    widget->setLayoutParameter(parameter);
}

void WidgetReader::readJsonColorProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) {
    if (!widget) return;
    JsonValueHelper* json = JsonValueHelper::getInstance();
    if (json->hasMember(options, "opacity")) {
        widget->setOpacity(static_cast<uint8_t>(json->getIntMember(options, "opacity") & 0xFF));
    }
    auto channel = [&](const char* key) {
        return static_cast<uint8_t>(json->hasMember(options, key) ? (json->getIntMember(options, key) & 0xFF) : 255);
    };
    widget->setColor(quillon::Color3B(channel("colorR"), channel("colorG"), channel("colorB")));
    const bool hasX = json->hasMember(options, "anchorPointX");
    const bool hasY = json->hasMember(options, "anchorPointY");
    if (hasX || hasY) {
        const quillon::Vec2 current = widget->getAnchorPoint();
        widget->setAnchorPoint(quillon::Vec2(hasX ? json->getFloatMember(options, "anchorPointX") : current.x,
                                             hasY ? json->getFloatMember(options, "anchorPointY") : current.y));
    }
    widget->setFlippedX(json->getBoolMember(options, "flipX"));
    widget->setFlippedY(json->getBoolMember(options, "flipY"));
}

bool WidgetReader::readBinaryCommonKey(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* child) {
    const std::string key = child->getName(loader) ? child->getName(loader) : "";
    const char* value = child->getValue(loader);
    if (key == "ignoreSize") widget->ignoreContentAdaptWithSize(textToBool(value));
    else if (key == "sizeType") widget->setSizeType(static_cast<quillon::ui::Widget::SizeType>(textToInt(value)));
    else if (key == "positionType") widget->setPositionType(static_cast<quillon::ui::Widget::PositionType>(textToInt(value)));
    else if (key == "sizePercentX") _sizePercentX = textToFloat(value);
    else if (key == "sizePercentY") _sizePercentY = textToFloat(value);
    else if (key == "positionPercentX") _positionPercentX = textToFloat(value);
    else if (key == "positionPercentY") _positionPercentY = textToFloat(value);
    else if (key == "width") _width = textToFloat(value);
    else if (key == "height") _height = textToFloat(value);
    else if (key == "tag") widget->setTag(textToInt(value));
    else if (key == "actiontag") widget->setActionTag(textToInt(value));
    else if (key == "touchAble") widget->setTouchEnabled(textToBool(value));
    else if (key == "name") widget->setName(value && *value ? value : "default");
    else if (key == "x") _position.x = textToFloat(value);
    else if (key == "y") _position.y = textToFloat(value);
    else if (key == "scaleX") widget->setScaleX(textToFloat(value));
    else if (key == "scaleY") widget->setScaleY(textToFloat(value));
    else if (key == "rotation") widget->setRotation(textToFloat(value));
    else if (key == "visible") widget->setVisible(textToBool(value));
    else if (key == "ZOrder") widget->setLocalZOrder(textToInt(value));
    else if (key == "layoutParameter") {
        auto* linear = quillon::ui::LinearLayoutParameter::create();
        auto* relative = quillon::ui::RelativeLayoutParameter::create();
        quillon::ui::Margin margin;
        int type = -1;
        BinaryJsonNode* items = child->getChildren(loader);
        for (int i = 0; items && i < child->getChildCount(); ++i) {
            const std::string itemKey = items[i].getName(loader) ? items[i].getName(loader) : "";
            const char* itemValue = items[i].getValue(loader);
            if (itemKey == "type") type = textToInt(itemValue);
            else if (itemKey == "gravity")
                linear->setGravity(static_cast<quillon::ui::LinearLayoutParameter::LinearGravity>(textToInt(itemValue)));
            else if (itemKey == "relativeName") relative->setRelativeName(itemValue ? itemValue : "");
            else if (itemKey == "relativeToName") relative->setRelativeToWidgetName(itemValue ? itemValue : "");
            else if (itemKey == "align")
                relative->setAlign(static_cast<quillon::ui::RelativeLayoutParameter::RelativeAlign>(textToInt(itemValue)));
            else if (itemKey == "marginLeft") margin.left = textToFloat(itemValue);
            else if (itemKey == "marginTop") margin.top = textToFloat(itemValue);
            else if (itemKey == "marginRight") margin.right = textToFloat(itemValue);
            else if (itemKey == "marginDown") margin.bottom = textToFloat(itemValue);
        }
        linear->setMargin(margin);
        relative->setMargin(margin);
        if (type == 1) widget->setLayoutParameter(linear);
        else if (type == 2) widget->setLayoutParameter(relative);
    } else {
        return false;
    }
    return true;
}

bool WidgetReader::readBinaryColorKey(quillon::ui::Widget* widget, const std::string& key, const char* value) {
    if (key == "opacity") _opacity = textToInt(value);
    else if (key == "colorR") _color.r = static_cast<uint8_t>(textToInt(value));
    else if (key == "colorG") _color.g = static_cast<uint8_t>(textToInt(value));
    else if (key == "colorB") _color.b = static_cast<uint8_t>(textToInt(value));
    else if (key == "flipX") widget->setFlippedX(textToBool(value));
    else if (key == "flipY") widget->setFlippedY(textToBool(value));
    else if (key == "anchorPointX") _savedAnchorPoint.x = textToFloat(value);
    else if (key == "anchorPointY") _savedAnchorPoint.y = textToFloat(value);
    else return false;
    return true;
}

void WidgetReader::readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) {
    if (!widget || !loader || !node) return;
    captureBasicProperties(widget);
    BinaryJsonNode* children = node->getChildren(loader);
    for (int i = 0; children && i < node->getChildCount(); ++i) readBinaryCommonKey(widget, loader, &children[i]);
    applyBasicProperties(widget);
}

void WidgetReader::captureBasicProperties(quillon::ui::Widget* widget) {
    _position = widget->getPosition();
    _color = quillon::Color3B(255, 255, 255);
    widget->setColor(_color);
    _opacity = widget->getOpacity();
    _savedAnchorPoint = widget->getAnchorPoint();
}

void WidgetReader::applyBasicProperties(quillon::ui::Widget* widget) {
    const quillon::Size screen = quillon::Director::getInstance()->getWinSize();
    widget->setPositionPercent(quillon::Vec2(_positionPercentX, _positionPercentY));
    widget->setSizePercent(quillon::Vec2(_sizePercentX, _sizePercentY));
    if (_adaptScreen) {
        _width = screen.width;
        _height = screen.height;
    }
    widget->setColor(_color);
    widget->setOpacity(static_cast<uint8_t>(_opacity & 0xFF));
    if (!widget->isIgnoreContentAdaptWithSize()) widget->setContentSize(quillon::Size(_width, _height));
    widget->setPosition(_position);
    widget->setAnchorPoint(_savedAnchorPoint);
}

std::string WidgetReader::resourcePathOfType(const std::string& name, int resourceType) {
    // A local name is joined to the UI file's folder; one that climbs out of it is missing.
    if (resourceType == 0) {
        return quillon::utils::isSafeRelativePath(name) ? GUIReader::getInstance()->getFilePath() + name : std::string();
    }
    // A frame the sheets loaded so far do not hold is no image: the widgets stop the program on
    // an unknown frame name.
    if (resourceType == 1) return quillon::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) ? name : std::string();
    quillon::log("invalid TextureResType!!!");
    return std::string();
}

std::string WidgetReader::getResourcePath(const rapidjson::Value& dict, const std::string& key, int resourceType) {
    const char* name = JsonValueHelper::getInstance()->getStringMember(dict, key.c_str());
    if (!name) return std::string();
    return resourcePathOfType(name, resourceType);
}

std::string WidgetReader::getResourcePath(BinaryJsonLoader* loader, BinaryJsonNode* node, int resourceType) {
    BinaryJsonNode* first = node ? node->getChildren(loader) : nullptr;
    const char* name = first ? first->getValue(loader) : nullptr;
    if (!name || std::strlen(name) < 3) return std::string();
    return resourcePathOfType(name, resourceType);
}

flatbuffers::Offset<flatbuffers::Table> WidgetReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                            flatbuffers::FlatBufferBuilder* builder) {
    return flatbuffers::Offset<flatbuffers::Table>(NodeReader::writeCommonOptions(element, builder, true).o);
}

void WidgetReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    auto* widget = dynamic_cast<quillon::ui::Widget*>(node);
    if (!widget || !table) return;
    const auto* options = optionsAs<qwb::NodeOptions>(table);
    // A struct the table lacks counts as its XML default.
    const qwb::Float2Struct position = options->position() ? *options->position() : qwb::Float2Struct(0, 0);
    const qwb::Float2Struct scale = options->scale() ? *options->scale() : qwb::Float2Struct(1, 1);
    const qwb::Float2Struct skew = options->rotationSkew() ? *options->rotationSkew() : qwb::Float2Struct(0, 0);
    const qwb::Float2Struct anchor = options->anchorPoint() ? *options->anchorPoint() : qwb::Float2Struct(0, 0);
    const qwb::Float2Struct size = options->size() ? *options->size() : qwb::Float2Struct(0, 0);
    const qwb::Byte4Struct color = options->color() ? *options->color() : qwb::Byte4Struct(255, 255, 255, 255);

    widget->setCascadeColorEnabled(true);
    widget->setCascadeOpacityEnabled(true);
    widget->setAnchorPoint(quillon::Vec2(0, 0));
    widget->setUnifiedSizeEnabled(true);
    widget->ignoreContentAdaptWithSize(options->ignoreSize());
    widget->setUnifiedSizeEnabled(false);
    widget->setUsingLayoutComponent(true);
    widget->ignoreContentAdaptWithSize(false);
    widget->setContentSize(quillon::Size(size.x(), size.y()));
    widget->setTag(options->tag());
    widget->setActionTag(options->actionTag());

    if (ComExtensionData* extension = ComExtensionData::create()) {
        extension->setCustomProperty(widgetReaderText(options->customProperty()));
        extension->setActionTag(options->actionTag());
        if (widget->getComponent(ComExtensionData::COMPONENT_NAME)) widget->removeComponent(ComExtensionData::COMPONENT_NAME);
        widget->addComponent(extension);
    }
    widget->setTouchEnabled(options->touchEnabled());
    widget->setName(widgetReaderText(options->name()));
    widget->setPosition(quillon::Vec2(position.x(), position.y()));
    widget->setScaleX(scale.x());
    widget->setScaleY(scale.y());
    widget->setRotationSkewX(skew.x());
    widget->setRotationSkewY(skew.y());
    widget->setVisible(options->visible());
    widget->setLocalZOrder(options->zOrder());
    widget->setColor(quillon::Color3B(color.r(), color.g(), color.b()));
    widget->setOpacity(options->alpha());
    widget->setAnchorPoint(quillon::Vec2(anchor.x(), anchor.y()));
    widget->setFlippedX(options->flipX());
    widget->setFlippedY(options->flipY());
    widget->setCallbackType(widgetReaderText(options->callBackType()));
    widget->setCallbackName(widgetReaderText(options->callBackName()));
    if (options->layoutComponent()) NodeReader::applyLayoutComponent(widget, options->layoutComponent());
}

quillon::Node* WidgetReader::createNodeFromOptions(const flatbuffers::Table* options) {
    quillon::ui::Widget* widget = quillon::ui::Widget::create();
    if (widget) applyOptions(widget, options);
    return widget;
}

bool WidgetReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    return verifyOptionsAs<qwb::NodeOptions>(verifier, options);
}

}  // namespace quillwork
