#include "quillon/editor-support/quillwork/WidgetReader/QLUserCameraReader.h"

#include <tinyxml2.h>

#include "quillon/2d/QLCamera.h"
#include "quillon/2d/QLCameraBackgroundBrush.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QLQwbSerializer.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLGameNode3DReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNode3DReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderResources.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"

namespace quillwork {

namespace {

const char* const kCameraFaces[6] = {"LeftImage", "RightImage", "UpImage", "DownImage", "ForwardImage", "BackImage"};

// The camera flag of a "UserCameraFlagMode" text, 0 for an unknown one.
int cameraFlagOfMode(const char* mode) {
    if (xml::is(mode, "DEFAULT")) return 1;
    if (xml::is(mode, "USER1")) return 2;
    if (xml::is(mode, "USER2")) return 4;
    if (xml::is(mode, "USER3")) return 8;
    if (xml::is(mode, "USER4")) return 16;
    return 0;
}

}  // namespace

QUILLWORK_REGISTER_READER(UserCameraReader)

int UserCameraReader::getResourceType(const std::string& key) {
    return QwbSerializer::getResourceType(key);
}

quillon::Vec2 UserCameraReader::getVec2Attribute(const tinyxml2::XMLAttribute* attribute) const {
    quillon::Vec2 result(0, 0);
    for (const tinyxml2::XMLAttribute* a = attribute; a; a = a->Next()) {
        if (xml::is(a->Name(), "X")) result.x = xml::toFloat(a->Value());
        else if (xml::is(a->Name(), "Y")) result.y = xml::toFloat(a->Value());
    }
    return result;
}

flatbuffers::Offset<flatbuffers::Table> UserCameraReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                                flatbuffers::FlatBufferBuilder* builder) {
    auto node3D = Node3DReader::getInstance()->buildOptionsFromXml(element, builder);
    float fov = 60;
    int cameraFlag = 0;
    bool skyBoxEnabled = false, skyBoxValid = true;
    quillon::Vec2 clipPlanes(1, 1000);
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
        const char* key = a->Name();
        const char* value = a->Value();
        if (xml::is(key, "Fov")) {
            fov = xml::toFloat(value);
        } else if (xml::is(key, "UserCameraFlagMode")) {
            // A mode names the flag only while none is set; a number in "CameraFlagData" wins.
            if (cameraFlag == 0) cameraFlag = cameraFlagOfMode(value);
        } else if (xml::is(key, "CameraFlagData")) {
            const int number = xml::toInt(value);
            if (number != 0) cameraFlag = number;
        } else if (xml::is(key, "SkyBoxEnabled")) {
            skyBoxEnabled = xml::toFlag(value);
        } else if (xml::is(key, "SkyBoxValid")) {
            skyBoxValid = xml::toFlag(value);
        }
    }
    if (!skyBoxValid) skyBoxEnabled = false;
    XmlResource faces[6];
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (xml::is(child->Name(), "ClipPlane")) {
            clipPlanes = getVec2Attribute(child->FirstAttribute());
            continue;
        }
        for (int i = 0; i < 6; ++i) {
            if (xml::is(child->Name(), kCameraFaces[i])) faces[i].read(child, builder, true);
        }
    }
    flatbuffers::Offset<qwb::ResourceData> written[6];
    for (int i = 0; i < 6; ++i) written[i] = faces[i].write(builder);
    // Every field is written, the defaults too.
    qwb::UserCameraOptionsBuilder table(*builder);
    table.add_node3DOptions(flatbuffers::Offset<qwb::Node3DOptions>(node3D.o));
    builder->AddElement<float>(qwb::UserCameraOptions::VT_FOV, fov);
    builder->AddElement<float>(qwb::UserCameraOptions::VT_CLIPNEAR, clipPlanes.x);
    builder->AddElement<float>(qwb::UserCameraOptions::VT_CLIPFAR, clipPlanes.y);
    builder->AddElement<int32_t>(qwb::UserCameraOptions::VT_CAMERAFLAG, cameraFlag);
    builder->AddElement<uint8_t>(qwb::UserCameraOptions::VT_SKYBOXENABLED, skyBoxEnabled);
    table.add_leftImage(written[0]);
    table.add_rightImage(written[1]);
    table.add_upImage(written[2]);
    table.add_downImage(written[3]);
    table.add_forwardImage(written[4]);
    table.add_backImage(written[5]);
    return flatbuffers::Offset<flatbuffers::Table>(table.Finish().o);
}

void UserCameraReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    auto* camera = dynamic_cast<quillon::Camera*>(node);
    if (!camera || !table) return;
    const auto* options = optionsAs<qwb::UserCameraOptions>(table);
    camera->setCameraFlag(static_cast<quillon::CameraFlag>(options->cameraFlag() & 0xFFFF));
    // A table without 3D options (not one of ours) skips that step.
    Node3DReader::getInstance()->applyOptions(camera, asTable(options->node3DOptions()));

    if (options->skyBoxEnabled()) {
        const std::string faces[6] = {resourcePath(options->leftImage()),    resourcePath(options->rightImage()),
                                      resourcePath(options->upImage()),      resourcePath(options->downImage()),
                                      resourcePath(options->forwardImage()), resourcePath(options->backImage())};
        bool all = true;
        for (const std::string& face : faces) {
            if (!isLocalFileUsable(face)) {
                all = false;
                break;
            }
        }
        if (all) {
            // Also when no cube could be made: then the camera has no background brush.
            camera->setBackgroundBrush(
                quillon::CameraBackgroundSkyBoxBrush::create(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]));
            return;
        }
    }
    if (quillon::CameraBackgroundSkyBoxBrush* sceneSkyBox = GameNode3DReader::getSkyBoxBrush()) {
        camera->setBackgroundBrush(sceneSkyBox);
    }
}

quillon::Node* UserCameraReader::createNodeFromOptions(const flatbuffers::Table* table) {
    if (!table) return nullptr;
    const auto* options = optionsAs<qwb::UserCameraOptions>(table);
    const float clipNear = options->clipNear(), clipFar = options->clipFar();
    // No projection has equal planes: no camera.
    if (clipNear == clipFar) return nullptr;
    const quillon::Size window = quillon::Director::getInstance()->getWinSize();
    const float aspect = window.height != 0 ? window.width / window.height : 1.0f;
    quillon::Camera* camera = quillon::Camera::createPerspective(options->fov(), aspect, clipNear, clipFar);
    if (camera) applyOptions(camera, table);
    return camera;
}

bool UserCameraReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    return verifyOptionsAs<qwb::UserCameraOptions>(verifier, options);
}

}  // namespace quillwork
