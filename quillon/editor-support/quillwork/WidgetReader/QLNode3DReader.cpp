#include "quillon/editor-support/quillwork/WidgetReader/QLNode3DReader.h"

#include <tinyxml2.h>

#include <string>

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"

namespace quillwork {

QUILLWORK_REGISTER_READER(Node3DReader)

quillon::Vec3 Node3DReader::getVec3Attribute(const tinyxml2::XMLAttribute* attribute) const {
    quillon::Vec3 result(0, 0, 0);
    for (const tinyxml2::XMLAttribute* a = attribute; a; a = a->Next()) {
        if (xml::is(a->Name(), "X")) result.x = xml::toFloat(a->Value());
        else if (xml::is(a->Name(), "Y")) result.y = xml::toFloat(a->Value());
        else if (xml::is(a->Name(), "Z")) result.z = xml::toFloat(a->Value());
    }
    return result;
}

flatbuffers::Offset<qwb::NodeOptions> Node3DReader::buildCommonOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                             flatbuffers::FlatBufferBuilder* builder) {
    std::string name, customProperty, frameEvent;
    int actionTag = 0, tag = 0;
    bool visible = true;
    unsigned char alpha = 255;
    float position[2] = {0, 0}, scale[2] = {1, 1};
    unsigned char color[4] = {255, 255, 255, 255};  // a, r, g, b
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
        const char* key = a->Name();
        const char* value = a->Value();
        if (xml::is(key, "Name")) name = value;
        else if (xml::is(key, "ActionTag")) actionTag = xml::toInt(value);
        else if (xml::is(key, "VisibleForFrame")) visible = xml::toFlag(value);
        else if (xml::is(key, "Alpha")) alpha = xml::toByte(value);
        else if (xml::is(key, "Tag")) tag = xml::toInt(value);
        else if (xml::is(key, "UserData")) customProperty = value;
        else if (xml::is(key, "FrameEvent")) frameEvent = value;
    }
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        const char* childName = child->Name();
        for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
            if (xml::is(childName, "Position3D") || xml::is(childName, "Scale3D")) {
                float* target = xml::is(childName, "Position3D") ? position : scale;
                if (xml::is(a->Name(), "X")) target[0] = xml::toFloat(a->Value());
                else if (xml::is(a->Name(), "Y")) target[1] = xml::toFloat(a->Value());
            } else if (xml::is(childName, "CColor")) {
                if (xml::is(a->Name(), "A")) color[0] = xml::toByte(a->Value());
                else if (xml::is(a->Name(), "R")) color[1] = xml::toByte(a->Value());
                else if (xml::is(a->Name(), "G")) color[2] = xml::toByte(a->Value());
                else if (xml::is(a->Name(), "B")) color[3] = xml::toByte(a->Value());
            }
        }
    }
    auto horizontalEdge = builder->CreateString("");
    auto verticalEdge = builder->CreateString("");
    auto layout = qwb::CreateLayoutComponentOptions(*builder, false, false, 0, 0, false, false, 0, 0, false, false,
                                                    horizontalEdge, verticalEdge, 0, 0, 0, 0);
    auto nameText = builder->CreateString(name);
    auto frameEventText = builder->CreateString(frameEvent);
    auto customPropertyText = builder->CreateString(customProperty);
    const qwb::Float2Struct rotationSkew(0, 0), positionStruct(position[0], position[1]), scaleStruct(scale[0], scale[1]),
        anchor(0, 0), size(0, 0);
    const qwb::Byte4Struct colorStruct(color[0], color[1], color[2], color[3]);
    return qwb::CreateNodeOptions(*builder, nameText, actionTag, &rotationSkew, 0, visible, alpha, tag, &positionStruct,
                                  &scaleStruct, &anchor, &colorStruct, &size, false, false, false, false, frameEventText,
                                  customPropertyText, 0, 0, layout);
}

flatbuffers::Offset<flatbuffers::Table> Node3DReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                            flatbuffers::FlatBufferBuilder* builder) {
    auto common = buildCommonOptionsFromXml(element, builder);
    quillon::Vec3 position(0, 0, 0), rotation(0, 0, 0);
    // An entry without a "Scale3D" child keeps the node's own scale of 1: a scale of 0 would draw
    // nothing at all.
    quillon::Vec3 scale(1, 1, 1);
    int cameraMask = 0;
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
        if (xml::is(a->Name(), "CameraFlagMode")) cameraMask = xml::toInt(a->Value());
    }
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (xml::is(child->Name(), "Position3D")) position = getVec3Attribute(child->FirstAttribute());
        else if (xml::is(child->Name(), "Rotation3D")) rotation = getVec3Attribute(child->FirstAttribute());
        else if (xml::is(child->Name(), "Scale3D")) scale = getVec3Attribute(child->FirstAttribute());
    }
    const qwb::Float3Struct positionStruct(position.x, position.y, position.z);
    const qwb::Float3Struct rotationStruct(rotation.x, rotation.y, rotation.z);
    const qwb::Float3Struct scaleStruct(scale.x, scale.y, scale.z);
    auto table = qwb::CreateNode3DOptions(*builder, common, &positionStruct, &rotationStruct, &scaleStruct, cameraMask);
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

void Node3DReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    if (!node || !table) return;
    const auto* options = optionsAs<qwb::Node3DOptions>(table);
    if (const qwb::Float3Struct* position = options->position3D()) {
        node->setPosition3D(quillon::Vec3(position->x(), position->y(), position->z()));
    }
    if (const qwb::Float3Struct* rotation = options->rotation3D()) {
        node->setRotation3D(quillon::Vec3(rotation->x(), rotation->y(), rotation->z()));
    }
    if (const qwb::Float3Struct* scale = options->scale3D()) {
        node->setScaleX(scale->x());
        node->setScaleY(scale->y());
        node->setScaleZ(scale->z());
    }
    node->setCameraMask(static_cast<unsigned short>(options->cameraFlagMode() & 0xFFFF), true);
    NodeReader::getInstance()->applyOptions(node, asTable(options->nodeOptions()));
}

quillon::Node* Node3DReader::createNodeFromOptions(const flatbuffers::Table* options) {
    quillon::Node* node = quillon::Node::create();
    if (node) applyOptions(node, options);
    return node;
}

bool Node3DReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    return verifyOptionsAs<qwb::Node3DOptions>(verifier, options);
}

}  // namespace quillwork
