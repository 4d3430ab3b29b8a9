#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReader.h"

#include <tinyxml2.h>

#include <string>

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QLComExtensionData.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"
#include "quillon/ui/UILayoutComponent.h"

namespace quillwork {

namespace {

quillon::ui::LayoutComponent::HorizontalEdge nodeReaderHorizontalEdge(const flatbuffers::String* text) {
    using Edge = quillon::ui::LayoutComponent::HorizontalEdge;
    const std::string edge = text ? text->str() : std::string();
    if (edge == "LeftEdge") return Edge::Left;
    if (edge == "RightEdge") return Edge::Right;
    if (edge == "BothEdge") return Edge::Center;
    return Edge::None;
}

quillon::ui::LayoutComponent::VerticalEdge nodeReaderVerticalEdge(const flatbuffers::String* text) {
    using Edge = quillon::ui::LayoutComponent::VerticalEdge;
    const std::string edge = text ? text->str() : std::string();
    if (edge == "BottomEdge") return Edge::Bottom;
    if (edge == "TopEdge") return Edge::Top;
    if (edge == "BothEdge") return Edge::Center;
    return Edge::None;
}

}  // namespace

QUILLWORK_REGISTER_READER(NodeReader)

flatbuffers::Offset<flatbuffers::Table> NodeReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                          flatbuffers::FlatBufferBuilder* builder) {
    return flatbuffers::Offset<flatbuffers::Table>(writeCommonOptions(element, builder, false).o);
}

flatbuffers::Offset<qwb::NodeOptions> NodeReader::writeCommonOptions(const tinyxml2::XMLElement* element,
                                                                     flatbuffers::FlatBufferBuilder* builder,
                                                                     bool widgetCallbacks) {
    std::string name, customProperty, frameEvent, callBackType, callBackName, horizontalEdge, verticalEdge;
    int actionTag = 0, zOrder = 0, tag = 0;
    bool visible = true, flipX = false, flipY = false, touchEnabled = false;
    unsigned char alpha = 255;
    float rotationSkewX = 0, rotationSkewY = 0;
    float position[2] = {0, 0}, scale[2] = {1, 1}, anchorPoint[2] = {0, 0}, size[2] = {0, 0};
    unsigned char color[4] = {255, 255, 255, 255};  // a, r, g, b
    bool percentXEnabled = false, percentYEnabled = false, percentWidthEnabled = false;
    bool percentHeightEnabled = false, stretchWidth = false, stretchHeight = false;
    float percentX = 0, percentY = 0, percentWidth = 0, percentHeight = 0;
    float leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;

    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
        const char* key = a->Name();
        const char* value = a->Value();
        if (xml::is(key, "Name")) name = value;
        else if (xml::is(key, "ActionTag")) actionTag = xml::toInt32Bits(value);
        else if (xml::is(key, "RotationSkewX")) rotationSkewX = xml::toFloat(value);
        else if (xml::is(key, "RotationSkewY")) rotationSkewY = xml::toFloat(value);
        else if (xml::is(key, "FlipX")) flipX = xml::toFlag(value);
        else if (xml::is(key, "FlipY")) flipY = xml::toFlag(value);
        else if (xml::is(key, "ZOrder")) zOrder = xml::toInt(value);
        else if (xml::is(key, "VisibleForFrame")) visible = xml::toFlag(value);
        else if (xml::is(key, "Alpha")) alpha = xml::toByte(value);
        else if (xml::is(key, "Tag")) tag = xml::toInt(value);
        else if (xml::is(key, "TouchEnable")) touchEnabled = xml::toFlag(value);
        else if (xml::is(key, "UserData")) customProperty = value;
        else if (xml::is(key, "FrameEvent")) frameEvent = value;
        else if (xml::is(key, "PositionPercentXEnabled")) percentXEnabled = xml::toFlag(value);
        else if (xml::is(key, "PositionPercentYEnabled")) percentYEnabled = xml::toFlag(value);
        else if (xml::is(key, "PercentWidthEnabled")) percentWidthEnabled = xml::toFlag(value);
        else if (xml::is(key, "PercentHeightEnabled")) percentHeightEnabled = xml::toFlag(value);
        else if (xml::is(key, "StretchWidthEnable")) stretchWidth = xml::toFlag(value);
        else if (xml::is(key, "StretchHeightEnable")) stretchHeight = xml::toFlag(value);
        else if (xml::is(key, "HorizontalEdge")) horizontalEdge = value;
        else if (xml::is(key, "VerticalEdge")) verticalEdge = value;
        else if (xml::is(key, "LeftMargin")) leftMargin = xml::toFloat(value);
        else if (xml::is(key, "RightMargin")) rightMargin = xml::toFloat(value);
        else if (xml::is(key, "TopMargin")) topMargin = xml::toFloat(value);
        else if (xml::is(key, "BottomMargin")) bottomMargin = xml::toFloat(value);
        else if (widgetCallbacks && xml::is(key, "CallBackType")) callBackType = value;
        else if (widgetCallbacks && xml::is(key, "CallBackName")) callBackName = value;
        // "Rotation", "Visible" and anything else: not part of the table.
    }

    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        const char* childName = child->Name();
        for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
            const char* key = a->Name();
            const char* value = a->Value();
            if (xml::is(childName, "Position")) {
                if (xml::is(key, "X")) position[0] = xml::toFloat(value);
                else if (xml::is(key, "Y")) position[1] = xml::toFloat(value);
            } else if (xml::is(childName, "Scale") || xml::is(childName, "AnchorPoint")) {
                float* target = xml::is(childName, "Scale") ? scale : anchorPoint;
                if (xml::is(key, "ScaleX")) target[0] = xml::toFloat(value);
                else if (xml::is(key, "ScaleY")) target[1] = xml::toFloat(value);
            } else if (xml::is(childName, "CColor")) {
                if (xml::is(key, "A")) color[0] = xml::toByte(value);
                else if (xml::is(key, "R")) color[1] = xml::toByte(value);
                else if (xml::is(key, "G")) color[2] = xml::toByte(value);
                else if (xml::is(key, "B")) color[3] = xml::toByte(value);
            } else if (xml::is(childName, "Size")) {
                if (xml::is(key, "X")) size[0] = xml::toFloat(value);
                else if (xml::is(key, "Y")) size[1] = xml::toFloat(value);
            } else if (xml::is(childName, "PrePosition")) {
                if (xml::is(key, "X")) percentX = xml::toFloat(value);
                else if (xml::is(key, "Y")) percentY = xml::toFloat(value);
            } else if (xml::is(childName, "PreSize")) {
                if (xml::is(key, "X")) percentWidth = xml::toFloat(value);
                else if (xml::is(key, "Y")) percentHeight = xml::toFloat(value);
            }
        }
    }

    auto horizontalEdgeText = builder->CreateString(horizontalEdge);
    auto verticalEdgeText = builder->CreateString(verticalEdge);
    auto layout = qwb::CreateLayoutComponentOptions(
        *builder, percentXEnabled, percentYEnabled, percentX, percentY, percentWidthEnabled, percentHeightEnabled,
        percentWidth, percentHeight, stretchWidth, stretchHeight, horizontalEdgeText, verticalEdgeText, leftMargin,
        rightMargin, topMargin, bottomMargin);
    auto nameText = builder->CreateString(name);
    auto frameEventText = builder->CreateString(frameEvent);
    auto customPropertyText = builder->CreateString(customProperty);
    flatbuffers::Offset<flatbuffers::String> callBackTypeText, callBackNameText;
    if (widgetCallbacks) {
        callBackTypeText = builder->CreateString(callBackType);
        callBackNameText = builder->CreateString(callBackName);
    }
    const qwb::Float2Struct rotationSkew(rotationSkewX, rotationSkewY), positionStruct(position[0], position[1]),
        scaleStruct(scale[0], scale[1]), anchorStruct(anchorPoint[0], anchorPoint[1]), sizeStruct(size[0], size[1]);
    const qwb::Byte4Struct colorStruct(color[0], color[1], color[2], color[3]);
    return qwb::CreateNodeOptions(*builder, nameText, actionTag, &rotationSkew, zOrder, visible, alpha, tag,
                                  &positionStruct, &scaleStruct, &anchorStruct, &colorStruct, &sizeStruct, flipX, flipY, false, touchEnabled,
                                  frameEventText, customPropertyText, callBackTypeText, callBackNameText, layout);
}

void NodeReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    if (!node || !table) return;
    const auto* options = optionsAs<qwb::NodeOptions>(table);
    // A struct the table lacks counts as its XML default.
    const qwb::Float2Struct position = options->position() ? *options->position() : qwb::Float2Struct(0, 0);
    const qwb::Float2Struct scale = options->scale() ? *options->scale() : qwb::Float2Struct(1, 1);
    const qwb::Float2Struct skew = options->rotationSkew() ? *options->rotationSkew() : qwb::Float2Struct(0, 0);
    const qwb::Float2Struct anchor = options->anchorPoint() ? *options->anchorPoint() : qwb::Float2Struct(0, 0);
    const qwb::Float2Struct size = options->size() ? *options->size() : qwb::Float2Struct(0, 0);
    const qwb::Byte4Struct color = options->color() ? *options->color() : qwb::Byte4Struct(255, 255, 255, 255);

    node->setName(options->name() ? options->name()->str() : std::string());
    node->setPosition(quillon::Vec2(position.x(), position.y()));
    if (scale.x() != 1) node->setScaleX(scale.x());
    if (scale.y() != 1) node->setScaleY(scale.y());
    if (skew.x() != 0) node->setRotationSkewX(skew.x());
    if (skew.y() != 0) node->setRotationSkewY(skew.y());
    if (anchor.x() != 0.5f || anchor.y() != 0.5f) node->setAnchorPoint(quillon::Vec2(anchor.x(), anchor.y()));
    if (options->zOrder() != 0) node->setLocalZOrder(options->zOrder());
    if (!options->visible()) node->setVisible(false);
    node->setContentSize(quillon::Size(size.x(), size.y()));
    if (options->alpha() != 255) node->setOpacity(options->alpha());
    node->setColor(quillon::Color3B(color.r(), color.g(), color.b()));
    node->setTag(options->tag());

    ComExtensionData* extension = ComExtensionData::create();
    if (extension) {
        extension->setCustomProperty(options->customProperty() ? options->customProperty()->str() : std::string());
        extension->setActionTag(options->actionTag());
        if (node->getComponent(ComExtensionData::COMPONENT_NAME)) {
            node->removeComponent(ComExtensionData::COMPONENT_NAME);
        }
        node->addComponent(extension);
    }
    node->setCascadeColorEnabled(true);
    node->setCascadeOpacityEnabled(true);
    if (options->layoutComponent()) applyLayoutComponent(node, options->layoutComponent());
}

void NodeReader::applyLayoutComponent(quillon::Node* node, const qwb::LayoutComponentOptions* layout) {
    quillon::ui::LayoutComponent* component = quillon::ui::LayoutComponent::bindLayoutComponent(node);
    if (!component) return;
    // The setters act on one another: this order decides which flags remain.
    component->setPositionPercentXEnabled(layout->positionPercentXEnabled());
    component->setPositionPercentYEnabled(layout->positionPercentYEnabled());
    component->setPositionPercentX(layout->positionPercentX());
    component->setPositionPercentY(layout->positionPercentY());
    component->setPercentWidthEnabled(layout->percentWidthEnabled());
    component->setPercentHeightEnabled(layout->percentHeightEnabled());
    component->setPercentWidth(layout->percentWidth());
    component->setPercentHeight(layout->percentHeight());
    component->setStretchWidthEnabled(layout->stretchWidthEnabled());
    component->setStretchHeightEnabled(layout->stretchHeightEnabled());
    component->setHorizontalEdge(nodeReaderHorizontalEdge(layout->horizontalEdge()));
    component->setVerticalEdge(nodeReaderVerticalEdge(layout->verticalEdge()));
    component->setTopMargin(layout->topMargin());
    component->setBottomMargin(layout->bottomMargin());
    component->setLeftMargin(layout->leftMargin());
    component->setRightMargin(layout->rightMargin());
}

quillon::Node* NodeReader::createNodeFromOptions(const flatbuffers::Table* options) {
    quillon::Node* node = quillon::Node::create();
    if (node) applyOptions(node, options);
    return node;
}

bool NodeReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    return verifyOptionsAs<qwb::NodeOptions>(verifier, options);
}

}  // namespace quillwork
