// The JSON (.json, .qwjson) armature format.
#include <cstring>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLJsonText.h"
#include "quillon/base/QLValue.h"
#include "quillon/editor-support/quillwork/QLArmatureDataManager.h"
#include "quillon/editor-support/quillwork/QLArmatureDisplayData.h"
#include "quillon/editor-support/quillwork/QLDataReaderHelper.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"
#include "quillon/editor-support/quillwork/QLParticleDisplayData.h"
#include "quillon/editor-support/quillwork/QLSpriteDisplayData.h"
#include "quillon/platform/QLFileUtils.h"

namespace quillwork {

namespace {
JsonValueHelper* jsonArmatureHelper() { return JsonValueHelper::getInstance(); }

// Leaves out as it was when the key gives no text, so the field keeps the value its object was
// built with. The nullptr default has to be caught here, because assigning a null pointer to a
// std::string is undefined behaviour.
void jsonArmatureString(const rapidjson::Value& json, const char* key, std::string& out) {
    const char* text = jsonArmatureHelper()->getStringMember(json, key, nullptr);
    if (text != nullptr) out = text;
}
}  // namespace

// The passes depend on their order. Decoders read contentScale and dataVersion from dataInfo, so
// the scale is stored first, and the armatures, which set the version, are decoded before the
// animations that test it.
void DataReaderHelper::addDataFromJsonCache(const std::string& content, DataInfo* dataInfo) {
    auto* h = jsonArmatureHelper();
    const char* text = content.c_str();
    size_t length = content.size();
    // Steps over a leading UTF-8 byte order mark so that parsing starts at the text itself.
    // Testing the length first keeps memcmp inside the buffer when the content is shorter than
    // three bytes.
    if (length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
        text += 3;
        length -= 3;
    }
    // Text that is no JSON reads as an empty document (null): nothing is registered.
    rapidjson::Document json;
    quillon::utils::JsonParseFailure failure;
    // A failure does not return early: control runs on through the reads below, whose fallbacks
    // are a scale of 1.0 and counts of 0.
    if (!quillon::utils::parseJsonText(json, text, length,
                                       dataInfo->filename.empty() ? "the armature data" : dataInfo->filename, failure)) {
        quillon::log("GetParseError %d\n", failure.code);
        quillon::log("%s", failure.detail.c_str());
    }

    dataInfo->contentScale = h->getFloatMember(json, "content_scale", 1.0f);

    const int armatureCount = h->getArrayMemberCount(json, "armature_data", 0);
    for (int i = 0; i < armatureCount; ++i) {
        // No release follows here, unlike for nested objects such as bones, so the reference made
        // by new goes into the register call with the pointer. Animations and textures are handed
        // over in the same way.
        registerArmature(decodeArmature(h->getMemberArrayItem(json, "armature_data", i), dataInfo), dataInfo);
    }
    const int animationCount = h->getArrayMemberCount(json, "animation_data", 0);
    for (int i = 0; i < animationCount; ++i) {
        registerAnimation(decodeAnimation(h->getMemberArrayItem(json, "animation_data", i), dataInfo),
                          dataInfo);
    }
    const int textureCount = h->getArrayMemberCount(json, "texture_data", 0);
    for (int i = 0; i < textureCount; ++i) {
        registerTexture(decodeTexture(h->getMemberArrayItem(json, "texture_data", i)), dataInfo);
    }

    // With automatic loading off, everything registered above stands and the list of sheets is not
    // read.
    if (!ArmatureDataManager::getInstance()->isAutoLoadSpriteFile()) return;
    auto* files = quillon::FileUtils::getInstance();
    const int sheetCount = h->getArrayMemberCount(json, "config_file_path", 0);
    for (int i = 0; i < sheetCount; ++i) {
        const char* entry = h->getStringFromMemberArray(json, "config_file_path", i, nullptr);
        // An entry without text ends the whole function, so the sheets after it are not loaded.
        // The other checks in this loop skip just the one entry.
        if (entry == nullptr) {
            quillon::log("load CONFIG_FILE_PATH error.");
            return;
        }
        const std::string base = sheetBaseName(entry);
        const std::string plistPath = resolveDocumentPath(base + ".plist", dataInfo);
        const std::string imagePath = resolveDocumentPath(base + ".png", dataInfo);
        // An empty path means resolveDocumentPath refused it. Image and plist are used as a pair,
        // so one refusal drops the sheet.
        if (plistPath.empty() || imagePath.empty()) {
            quillon::log("Armature sheet \"%s\" is outside the data folder; skipped", entry);
            continue;
        }
        if (!files->isFileExist(plistPath) || !files->isFileExist(imagePath)) continue;
        const quillon::ValueMap dict = files->getValueMapFromFile(plistPath);
        // A plist with this key describes a particle system, not sprite frames, so it is kept from
        // the sprite frame loader even if an image of the same base name exists.
        if (dict.find("particleLifespan") != dict.end()) continue;
        ArmatureDataManager::getInstance()->addSpriteFrameFromFile(plistPath, imagePath, dataInfo->filename);
    }
}

ArmatureData* DataReaderHelper::decodeArmature(const rapidjson::Value& json, DataInfo* dataInfo) {
    auto* h = jsonArmatureHelper();
    auto* armature = new ArmatureData();
    armature->init();
    jsonArmatureString(json, "name", armature->name);
    // A missing version counts as 0.1, which is below each threshold tested in these decoders
    // (0.3, 1.0 and 1.1), so such a file is read by the oldest rules.
    const float version = h->getFloatMember(json, "version", 0.1f);
    armature->dataVersion = version;
    // Must be set before the bone loop, because decodeNode tests it. It also outlasts this call:
    // animations are read with the version of the last armature decoded, so armatures of version
    // 0.2 and then 1.0 put every track under the 1.0 rules.
    dataInfo->dataVersion = version;
    const int count = h->getArrayMemberCount(json, "bone_data", 0);
    for (int i = 0; i < count; ++i) {
        BoneData* bone = decodeBone(h->getMemberArrayItem(json, "bone_data", i), dataInfo);
        armature->addBoneData(bone);
        // Gives up the reference made by new and leaves the bone to the armature. Displays,
        // movements, tracks, frames and contours follow the same add-then-release pattern; without
        // the release each item would leak.
        bone->release();
    }
    return armature;
}

BoneData* DataReaderHelper::decodeBone(const rapidjson::Value& json, DataInfo* dataInfo) {
    auto* h = jsonArmatureHelper();
    auto* bone = new BoneData();
    bone->init();
    decodeNode(bone, json, dataInfo);
    jsonArmatureString(json, "name", bone->name);
    jsonArmatureString(json, "parent", bone->parentName);
    const int count = h->getArrayMemberCount(json, "display_data", 0);
    for (int i = 0; i < count; ++i) {
        DisplayData* display = decodeBoneDisplay(h->getMemberArrayItem(json, "display_data", i), dataInfo);
        bone->addDisplayData(display);
        display->release();
    }
    return bone;
}

// Reads the fields that bones and frames have in common. Skews are taken as they stand, while the
// XML reader converts them from degrees.
void DataReaderHelper::decodeNode(BaseData* node, const rapidjson::Value& json, DataInfo* dataInfo) {
    auto* h = jsonArmatureHelper();
    node->x = h->getFloatMember(json, "x", 0.0f) * s_positionReadScale;
    node->y = h->getFloatMember(json, "y", 0.0f) * s_positionReadScale;
    // Positions get two factors, the read scale and the document's content scale: with a read
    // scale of 1 and a content scale of 0.5, an x of 40 is stored as 20. Scale factors and skews
    // do not depend on content size and are left alone.
    node->x *= dataInfo->contentScale;
    node->y *= dataInfo->contentScale;
    node->zOrder = h->getIntMember(json, "z", 0);
    node->skewX = h->getFloatMember(json, "kX", 0.0f);
    node->skewY = h->getFloatMember(json, "kY", 0.0f);
    node->scaleX = h->getFloatMember(json, "cX", 1.0f);
    node->scaleY = h->getFloatMember(json, "cY", 1.0f);
    // Colour is read from version 1.1 on, that version included. Otherwise the channels and
    // useColorInfo stay as the object was built; a channel missing from a colour that is present
    // falls back to 255.
    if (dataInfo->dataVersion >= 1.1f && h->hasMember(json, "color")) {
        const rapidjson::Value& color = h->getMemberValue(json, "color");
        node->a = h->getIntMember(color, "a", 255);
        node->r = h->getIntMember(color, "r", 255);
        node->g = h->getIntMember(color, "g", 255);
        node->b = h->getIntMember(color, "b", 255);
        node->useColorInfo = true;
    }
}

DisplayData* DataReaderHelper::decodeBoneDisplay(const rapidjson::Value& json, DataInfo* dataInfo) {
    auto* h = jsonArmatureHelper();
    const int type = h->getIntMember(json, "displayType", DisplayType::Sprite);
    DisplayData* display = nullptr;
    switch (type) {
        case DisplayType::Sprite: {
            auto* sprite = new SpriteDisplayData();
            jsonArmatureString(json, "name", sprite->displayName);
            const rapidjson::Value& skins = h->getMemberValue(json, "skin_data");
            // Only the first skin is used. If the list is missing, null or empty, or its first
            // item is null, skinData stays as constructed.
            if (h->isNotNull(skins) && h->hasArrayItem(skins, 0)) {
                const rapidjson::Value& skin = h->getArrayItem(skins, 0);
                if (h->isNotNull(skin)) {
                    BaseData& s = sprite->skinData;
                    s.x = h->getFloatMember(skin, "x", 0.0f) * s_positionReadScale;
                    s.y = h->getFloatMember(skin, "y", 0.0f) * s_positionReadScale;
                    s.scaleX = h->getFloatMember(skin, "cX", 1.0f);
                    s.scaleY = h->getFloatMember(skin, "cY", 1.0f);
                    s.skewX = h->getFloatMember(skin, "kX", 1.0f);
                    s.skewY = h->getFloatMember(skin, "kY", 1.0f);
                    // The skin offset is scaled like the bone positions in decodeNode, so the two
                    // stay in proportion at any content scale.
                    s.x *= dataInfo->contentScale;
                    s.y *= dataInfo->contentScale;
                }
            }
            display = sprite;
            break;
        }
        case DisplayType::Armature: {
            display = new ArmatureDisplayData();
            jsonArmatureString(json, "name", display->displayName);
            break;
        }
        case DisplayType::Particle: {
            display = new ParticleDisplayData();
            const char* plist = h->getStringMember(json, "plist", nullptr);
            if (plist != nullptr) {
                display->displayName = resolveDocumentPath(plist, dataInfo);
                // A refused path is logged, but the display is still returned with an empty name.
                // Dropping it would move the displays after it to other places in the bone's list,
                // and frames choose a display by index.
                if (display->displayName.empty()) {
                    quillon::log("Armature particle \"%s\" is outside the data folder; skipped", plist);
                }
            }
            break;
        }
        default:
            // An unknown type still gives an object, because decodeBone adds and releases the
            // result without a null check. Its name is not read, and displayType keeps the number
            // from the file.
            display = new SpriteDisplayData();
            break;
    }
    display->displayType = type;
    return display;
}

AnimationData* DataReaderHelper::decodeAnimation(const rapidjson::Value& json, DataInfo* dataInfo) {
    auto* h = jsonArmatureHelper();
    auto* animation = new AnimationData();
    jsonArmatureString(json, "name", animation->name);
    const int count = h->getArrayMemberCount(json, "mov_data", 0);
    for (int i = 0; i < count; ++i) {
        MovementData* movement = decodeMovement(h->getMemberArrayItem(json, "mov_data", i), dataInfo);
        animation->addMovement(movement);
        movement->release();
    }
    return animation;
}

MovementData* DataReaderHelper::decodeMovement(const rapidjson::Value& json, DataInfo* dataInfo) {
    auto* h = jsonArmatureHelper();
    auto* movement = new MovementData();
    movement->loop = h->getBoolMember(json, "lp", true);
    movement->durationTween = h->getIntMember(json, "drTW", 0);
    movement->durationTo = h->getIntMember(json, "to", 0);
    movement->duration = h->getIntMember(json, "dr", 0);
    movement->scale = h->hasMember(json, "dr") ? h->getFloatMember(json, "sc", 1.0f) : 1.0f;
    movement->tweenEasing = h->getIntMember(json, "twE", 0);
    jsonArmatureString(json, "name", movement->name);
    const int count = h->getArrayMemberCount(json, "mov_bone_data", 0);
    for (int i = 0; i < count; ++i) {
        MovementBoneData* track = decodeMovementBone(h->getMemberArrayItem(json, "mov_bone_data", i), dataInfo);
        movement->addMovementBoneData(track);
        track->release();
    }
    return movement;
}

MovementBoneData* DataReaderHelper::decodeMovementBone(const rapidjson::Value& json, DataInfo* dataInfo) {
    auto* h = jsonArmatureHelper();
    auto* track = new MovementBoneData();
    track->init();
    track->delay = h->getFloatMember(json, "dl", 0.0f);
    jsonArmatureString(json, "name", track->name);
    const int count = h->getArrayMemberCount(json, "frame_data", 0);
    for (int i = 0; i < count; ++i) {
        FrameData* frame = decodeFrame(h->getMemberArrayItem(json, "frame_data", i), dataInfo);
        track->addFrameData(frame);
        frame->release();
        // The frame is used after its release, which relies on the track holding a reference to
        // it. Timing comes after the add because it works on a frame already in the track.
        if (dataInfo->dataVersion < 0.3f) timeAppendedFrame(track, frame);
    }
    if (dataInfo->dataVersion < 1.0f) unwrapSkews(track);
    if (dataInfo->dataVersion < 0.3f) appendClosingFrame(track);
    return track;
}

FrameData* DataReaderHelper::decodeFrame(const rapidjson::Value& json, DataInfo* dataInfo) {
    auto* h = jsonArmatureHelper();
    auto* frame = new FrameData();
    decodeNode(frame, json, dataInfo);
    frame->tweenEasing = h->getIntMember(json, "twE", 0);
    frame->displayIndex = h->getIntMember(json, "dI", 0);
    frame->blendFunc.src = static_cast<uint32_t>(h->getIntMember(json, "bd_src", 1));
    // These fallbacks, 1 and 771, are the pair the XML reader uses for a blend number it does not
    // list.
    frame->blendFunc.dst = static_cast<uint32_t>(h->getIntMember(json, "bd_dst", 771));
    frame->isTween = h->getBoolMember(json, "tweenFrame", true);
    jsonArmatureString(json, "evt", frame->event);
    // Older files give each frame a length, from which decodeMovementBone has its position worked
    // out; from 0.3 on the file states the position directly in "fi".
    if (dataInfo->dataVersion < 0.3f) {
        frame->duration = h->getIntMember(json, "dr", 1);
    } else {
        frame->frameID = h->getIntMember(json, "fi", 0);
    }
    const int count = h->getArrayMemberCount(json, "twEP", 0);
    // Without parameters the setter is not called at all. The vector ends with this block, so the
    // pointer passed is valid only during the call.
    if (count > 0) {
        std::vector<float> params(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) params[i] = h->getFloatFromMemberArray(json, "twEP", i, 0.0f);
        frame->setEasingParams(params.data(), count);
    }
    return frame;
}

// Takes no DataInfo, so sizes and contour points are stored in file units, without the content
// scale applied to bones and frames.
TextureData* DataReaderHelper::decodeTexture(const rapidjson::Value& json) {
    auto* h = jsonArmatureHelper();
    auto* texture = new TextureData();
    texture->init();
    jsonArmatureString(json, "name", texture->name);
    texture->width = h->getFloatMember(json, "width", 0.0f);
    texture->height = h->getFloatMember(json, "height", 0.0f);
    texture->pivotX = h->getFloatMember(json, "pX", 0.0f);
    texture->pivotY = h->getFloatMember(json, "pY", 0.0f);
    const int count = h->getArrayMemberCount(json, "contour_data", 0);
    for (int i = 0; i < count; ++i) {
        ContourData* contour = decodeContour(h->getMemberArrayItem(json, "contour_data", i));
        texture->addContourData(contour);
        contour->release();
    }
    return texture;
}

ContourData* DataReaderHelper::decodeContour(const rapidjson::Value& json) {
    auto* h = jsonArmatureHelper();
    auto* contour = new ContourData();
    contour->init();
    const int count = h->getArrayMemberCount(json, "vertex", 0);
    // Points are added last to first: four vertices go in as 3, 2, 1, 0. The index has to be
    // signed, since an empty list starts it at -1 and the loop ends by passing 0.
    for (int i = count - 1; i >= 0; --i) {
        const rapidjson::Value& point = h->getMemberArrayItem(json, "vertex", i);
        contour->addVertex(quillon::Vec2(h->getFloatMember(point, "x", 0.0f), h->getFloatMember(point, "y", 0.0f)));
    }
    return contour;
}

}  // namespace quillwork
