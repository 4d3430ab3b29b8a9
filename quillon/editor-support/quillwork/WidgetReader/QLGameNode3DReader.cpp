/*
 * Converts the root entry of a 3D scene between XML, a flatbuffer table and a node, and owns the
 * one sky box brush that all scenes share. applyOptions empties the shared slot and refills it
 * only when the sky box is on and complete. Whoever wants the brush must therefore ask after the
 * root was applied and before the slot is cleared again. Unlike the readers that go through
 * NodeReader, this one writes and applies no common node options, just its own fields.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLGameNode3DReader.h"

#include <tinyxml2.h>

#include "quillon/2d/QLCameraBackgroundBrush.h"
#include "quillon/2d/QLNode.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QLComExtensionData.h"
#include "quillon/editor-support/quillwork/QLQwbSerializer.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderResources.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"

namespace quillwork {

namespace {

// Null or one reference held by this slot. Just applyOptions and clearSkyBoxBrush change it, with
// no locking, so loads have to stay on one thread.
quillon::CameraBackgroundSkyBoxBrush* s_skyBoxBrush = nullptr;  // retained

// The position here is the face's index in faces and written below, and applyOptions lists its
// paths in the same order. Reordering one of them alone would swap sides of the sky box.
const char* const kSkyBoxFaces[6] = {"LeftImage", "RightImage", "UpImage", "DownImage", "ForwardImage", "BackImage"};

}  // namespace

QUILLWORK_REGISTER_READER(GameNode3DReader)

int GameNode3DReader::getResourceType(const std::string& key) {
    return QwbSerializer::getResourceType(key);
}

// Hands out the pointer without a reference: a caller that keeps it past the next clear must
// retain it.
quillon::CameraBackgroundSkyBoxBrush* GameNode3DReader::getSkyBoxBrush() {
    return s_skyBoxBrush;
}

void GameNode3DReader::clearSkyBoxBrush() {
    if (s_skyBoxBrush) s_skyBoxBrush->release();
    // Resetting to null makes a second call harmless and keeps the getter from returning a
    // released brush.
    s_skyBoxBrush = nullptr;
}

flatbuffers::Offset<flatbuffers::Table> GameNode3DReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                                flatbuffers::FlatBufferBuilder* builder) {
    std::string name, userData, frameEvent;
    bool useDefaultLight = false, skyBoxEnabled = false, skyBoxValid = true;
    int skyBoxMask = 1;
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
        const char* key = a->Name();
        const char* value = a->Value();
        if (xml::is(key, "Name")) name = value;
        else if (xml::is(key, "UseDefaultLight")) useDefaultLight = xml::toFlag(value);
        else if (xml::is(key, "SkyBoxEnabled")) skyBoxEnabled = xml::toFlag(value);
        else if (xml::is(key, "SkyBoxValid")) skyBoxValid = xml::toFlag(value);
        else if (xml::is(key, "skyBoxMask")) skyBoxMask = xml::toInt(value);
        else if (xml::is(key, "UserData")) userData = value;
        else if (xml::is(key, "FrameEvent")) frameEvent = value;
    }
    // Done after the loop so the order of the two attributes does not matter. SkyBoxValid can only
    // switch the sky box off; when it is absent, SkyBoxEnabled decides alone.
    if (!skyBoxValid) skyBoxEnabled = false;
    XmlResource faces[6];
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        for (int i = 0; i < 6; ++i) {
            if (xml::is(child->Name(), kSkyBoxFaces[i])) faces[i].read(child, builder, true);
        }
    }
    flatbuffers::Offset<qwb::ResourceData> written[6];
    // Nested tables go in before the outer table is started.
    for (int i = 0; i < 6; ++i) written[i] = faces[i].write(builder);
    auto nameText = builder->CreateString(name);
    auto frameEventText = builder->CreateString(frameEvent);
    auto userDataText = builder->CreateString(userData);
    auto table = qwb::CreateGameNode3DOptions(*builder, nameText, skyBoxMask, skyBoxEnabled, written[0], written[1],
                                              written[2], written[3], written[4], written[5], frameEventText,
                                              userDataText, useDefaultLight);
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

void GameNode3DReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    if (!node || !table) return;
    const auto* options = optionsAs<qwb::GameNode3DOptions>(table);
    node->setName(options->name() ? options->name()->str() : std::string());
    // Comes before the enabled test, so a root without a sky box also drops the brush of the root
    // before it.
    clearSkyBoxBrush();
    if (options->skyBoxEnabled()) {
        const std::string faces[6] = {resourcePath(options->leftImage()),    resourcePath(options->rightImage()),
                                      resourcePath(options->upImage()),      resourcePath(options->downImage()),
                                      resourcePath(options->forwardImage()), resourcePath(options->backImage())};
        // All or nothing: five usable faces and one missing give no brush.
        bool all = true;
        for (const std::string& face : faces) {
            if (!isLocalFileUsable(face)) {
                all = false;
                break;
            }
        }
        if (all) {
            s_skyBoxBrush =
                quillon::CameraBackgroundSkyBoxBrush::create(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);
            // Balanced by the release in clearSkyBoxBrush.
            if (s_skyBoxBrush) s_skyBoxBrush->retain();
        }
    }
    if (ComExtensionData* extension = ComExtensionData::create()) {
        extension->setCustomProperty(options->userData() ? options->userData()->str() : std::string());
        // Applying options twice thus replaces the earlier component and its custom property
        // instead of adding a second one under the same name.
        if (node->getComponent(ComExtensionData::COMPONENT_NAME)) node->removeComponent(ComExtensionData::COMPONENT_NAME);
        node->addComponent(extension);
    }
}

quillon::Node* GameNode3DReader::createNodeFromOptions(const flatbuffers::Table* options) {
    quillon::Node* node = quillon::Node::create();
    // With null options the node comes back bare and the sky box slot stays as it was.
    if (node) applyOptions(node, options);
    return node;
}

bool GameNode3DReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    return verifyOptionsAs<qwb::GameNode3DOptions>(verifier, options);
}

}  // namespace quillwork
