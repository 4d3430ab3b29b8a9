// The XML (.xml) armature format: skews in degrees, y negated, key frames given by length and
// made relative to the parent bone's current key frame, colours as colour transforms.
#include <tinyxml2.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "quillon/base/QLMacros.h"
#include "quillon/editor-support/quillwork/QLArmatureDataManager.h"
#include "quillon/editor-support/quillwork/QLArmatureDisplayData.h"
#include "quillon/editor-support/quillwork/QLDataReaderHelper.h"
#include "quillon/editor-support/quillwork/QLSpriteDisplayData.h"
#include "quillon/editor-support/quillwork/QLTransformUtils.h"

namespace quillwork {

namespace {
// Pi divided by 180.
constexpr float kXmlDegreeToRadian = 0.017453292f;
// The first version whose position and pivot attributes carry the "quillon_" prefix; the
// comparisons include 2.0 itself.
constexpr float kXmlPrefixedVersion = 2.0f;

// A missing attribute leaves out untouched, so the field keeps its constructed value.
void xmlText(const tinyxml2::XMLElement* e, const char* name, std::string& out) {
    if (const char* text = e->Attribute(name)) out = text;
}

// The easing rule of movements and frames: "NaN" is linear, 2 is stored as 3.
void xmlEasing(const tinyxml2::XMLElement* e, int& easing) {
    const char* text = e->Attribute("twE");
    if (text == nullptr) return;
    // "NaN" has to be matched as text, since the integer query below would not accept it. A
    // missing attribute, or other text that is no integer, leaves easing as the caller had it.
    if (std::strcmp(text, "NaN") == 0) {
        easing = 0;
        return;
    }
    int value = 0;
    if (e->QueryIntAttribute("twE", &value) == tinyxml2::XML_SUCCESS) easing = value == 2 ? 3 : value;
}

const char* xmlAttrX(const DataInfo* d) { return d->xmlVersion >= kXmlPrefixedVersion ? "quillon_x" : "x"; }
const char* xmlAttrY(const DataInfo* d) { return d->xmlVersion >= kXmlPrefixedVersion ? "quillon_y" : "y"; }
}  // namespace

// Armatures are registered before animations because decodeAnimation looks its armature up by
// name. The elements passed to the decoders belong to the local document, so no pointer to one may
// be kept past this call.
void DataReaderHelper::addDataFromCache(const std::string& content, DataInfo* dataInfo) {
    tinyxml2::XMLDocument document;
    document.Parse(content.c_str());
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    QLREPORT(root != nullptr, "XML error  or  XML is empty.");
    if (root == nullptr) return;

    // A failed tinyxml2 query leaves its target unchanged, so without this attribute xmlVersion
    // keeps the value dataInfo came in with. The decoders below lean on the same behaviour for
    // their defaults.
    root->QueryFloatAttribute("version", &dataInfo->xmlVersion);

    if (const auto* armatures = root->FirstChildElement("armatures")) {
        for (auto* e = armatures->FirstChildElement("armature"); e; e = e->NextSiblingElement("armature")) {
            registerArmature(decodeArmature(e, dataInfo), dataInfo);
        }
    }
    if (const auto* animations = root->FirstChildElement("animations")) {
        for (auto* e = animations->FirstChildElement("animation"); e; e = e->NextSiblingElement("animation")) {
            registerAnimation(decodeAnimation(e, dataInfo), dataInfo);
        }
    }
    if (const auto* atlas = root->FirstChildElement("TextureAtlas")) {
        for (auto* e = atlas->FirstChildElement("SubTexture"); e; e = e->NextSiblingElement("SubTexture")) {
            registerTexture(decodeTexture(e, dataInfo), dataInfo);
        }
    }
}

// Unlike the JSON decoder, this one sets no dataVersion: the XML decoders choose by xmlVersion,
// which is known before the first armature is read.
ArmatureData* DataReaderHelper::decodeArmature(const tinyxml2::XMLElement* element, DataInfo* dataInfo) {
    auto* armature = new ArmatureData();
    armature->init();
    xmlText(element, "name", armature->name);
    for (auto* e = element->FirstChildElement("b"); e; e = e->NextSiblingElement("b")) {
        BoneData* bone = decodeBone(e, dataInfo);
        armature->addBoneData(bone);
        bone->release();
    }
    return armature;
}

BoneData* DataReaderHelper::decodeBone(const tinyxml2::XMLElement* element, DataInfo* dataInfo) {
    auto* bone = new BoneData();
    bone->init();
    xmlText(element, "name", bone->name);
    xmlText(element, "parent", bone->parentName);
    element->QueryIntAttribute("z", &bone->zOrder);
    for (auto* e = element->FirstChildElement("d"); e; e = e->NextSiblingElement("d")) {
        DisplayData* display = decodeBoneDisplay(e, dataInfo);
        bone->addDisplayData(display);
        display->release();
    }
    return bone;
}

DisplayData* DataReaderHelper::decodeBoneDisplay(const tinyxml2::XMLElement* element, DataInfo*) {
    int isArmature = 0;
    DisplayData* display = nullptr;
    // A missing, malformed or zero isArmature gives a sprite. This format yields only these two
    // kinds of display; particles come from the JSON reader alone.
    if (element->QueryIntAttribute("isArmature", &isArmature) == tinyxml2::XML_SUCCESS && isArmature != 0) {
        display = new ArmatureDisplayData();
        display->displayType = DisplayType::Armature;
    } else {
        display = new SpriteDisplayData();
        display->displayType = DisplayType::Sprite;
    }
    xmlText(element, "name", display->displayName);
    return display;
}

AnimationData* DataReaderHelper::decodeAnimation(const tinyxml2::XMLElement* element, DataInfo* dataInfo) {
    auto* animation = new AnimationData();
    xmlText(element, "name", animation->name);
    // An animation is tied to the armature of the same name. The bones found there supply the
    // parent names that decodeMovement needs to make frames relative.
    ArmatureData* armature = ArmatureDataManager::getInstance()->getArmatureData(animation->name);
    for (auto* e = element->FirstChildElement("mov"); e; e = e->NextSiblingElement("mov")) {
        MovementData* movement = decodeMovement(e, armature, dataInfo);
        animation->addMovement(movement);
        movement->release();
    }
    return animation;
}

MovementData* DataReaderHelper::decodeMovement(const tinyxml2::XMLElement* element, ArmatureData* armature,
                                               DataInfo* dataInfo) {
    auto* movement = new MovementData();
    xmlText(element, "name", movement->name);
    element->QueryIntAttribute("dr", &movement->duration);
    element->QueryIntAttribute("to", &movement->durationTo);
    element->QueryIntAttribute("drTW", &movement->durationTween);
    int loop = 0;
    // Any non-zero number means looping; without the attribute the movement keeps its constructed
    // setting.
    if (element->QueryIntAttribute("lp", &loop) == tinyxml2::XML_SUCCESS) movement->loop = loop != 0;
    xmlEasing(element, movement->tweenEasing);

    // The header has no step because the body advances in two different ways, so each path through
    // it must move e itself or the loop would not end.
    for (const tinyxml2::XMLElement* e = element->FirstChildElement("b"); e;) {
        const char* nameText = e->Attribute("name");
        const std::string boneName = nameText ? nameText : "";
        // A second track of one bone is skipped; the walk then takes the element after it,
        // whatever its name, as the next track.
        if (movement->getMovementBoneData(boneName) != nullptr) {
            e = e->NextSiblingElement();
            continue;
        }
        // An animation with no armature, or a track of no bone, is read without a parent.
        BoneData* bone = armature ? armature->getBoneData(boneName) : nullptr;
        const tinyxml2::XMLElement* parentTrack = nullptr;
        if (bone != nullptr && !bone->parentName.empty()) {
            // Searches all tracks of this movement from the start, so a parent's track may stand
            // after the child's. The first one with the parent's name wins, and with no match the
            // frames are left unadjusted.
            for (auto* p = element->FirstChildElement("b"); p; p = p->NextSiblingElement("b")) {
                const char* parentName = p->Attribute("name");
                if (parentName != nullptr && bone->parentName == parentName) {
                    parentTrack = p;
                    break;
                }
            }
        }
        // The parent is passed as its XML element, not as a decoded track. It may not be decoded
        // yet, and a decoded one would already be relative to its own parent.
        MovementBoneData* track = decodeMovementBone(e, parentTrack, bone, dataInfo);
        movement->addMovementBoneData(track);
        track->release();
        e = e->NextSiblingElement("b");
    }
    return movement;
}

MovementBoneData* DataReaderHelper::decodeMovementBone(const tinyxml2::XMLElement* element,
                                                       const tinyxml2::XMLElement* parentElement,
                                                       BoneData* boneData, DataInfo* dataInfo) {
    auto* track = new MovementBoneData();
    track->init();
    element->QueryFloatAttribute("sc", &track->scale);
    float delay = 0.0f;
    if (element->QueryFloatAttribute("dl", &delay) == tinyxml2::XML_SUCCESS) {
        // A positive delay is moved down by one, so 0.25 is stored as -0.75; zero and negative
        // values are kept as given.
        track->delay = delay > 0.0f ? delay - 1.0f : delay;
    }

    std::vector<const tinyxml2::XMLElement*> parentFrames;
    if (parentElement != nullptr) {
        for (auto* f = parentElement->FirstChildElement("f"); f; f = f->NextSiblingElement("f")) {
            parentFrames.push_back(f);
        }
    }
    const tinyxml2::XMLElement* parentFrame = nullptr;
    size_t parentIndex = 0;
    int parentStart = 0, parentLength = 0;

    xmlText(element, "name", track->name);

    int frameStart = 0;
    for (auto* f = element->FirstChildElement("f"); f; f = f->NextSiblingElement("f")) {
        if (parentElement != nullptr) {
            // Advances to the parent frame whose span covers frameStart. With parent lengths 2, 3
            // and 10 the spans are 0 to 2, 2 to 5 and 5 to 15, so a child frame starting at 7 gets
            // the third. The index never goes back, which works because child start times do not
            // decrease while lengths are not negative. Once the parent frames run out, the last
            // one stays in use.
            while (parentIndex < parentFrames.size() &&
                   (parentFrame == nullptr || frameStart < parentStart || frameStart >= parentStart + parentLength)) {
                parentFrame = parentFrames[parentIndex];
                // Adds the length of the frame being left, so it must run before parentLength is
                // overwritten. For the first frame that length is 0 and the start stays 0.
                parentStart += parentLength;
                parentFrame->QueryIntAttribute("dr", &parentLength);
                ++parentIndex;
            }
        }
        FrameData* frame = decodeFrame(f, parentFrame, boneData, dataInfo);
        track->addFrameData(frame);
        frame->release();
        // Positions are running totals of the lengths: frames of 5 and 10 get IDs 0 and 5, and the
        // track ends with a duration of 15. The frame is still usable after its release because
        // the track holds it.
        frame->frameID = frameStart;
        frameStart += frame->duration;
        track->duration = static_cast<float>(frameStart);
    }
    // Both steps run for every XML track, whatever its version, and only after the loop, when the
    // track holds all the frames read.
    unwrapSkews(track);
    appendClosingFrame(track);
    return track;
}

FrameData* DataReaderHelper::decodeFrame(const tinyxml2::XMLElement* element,
                                         const tinyxml2::XMLElement* parentFrameElement, BoneData*,
                                         DataInfo* dataInfo) {
    auto* frame = new FrameData();
    xmlText(element, "mov", frame->movement);
    xmlText(element, "evt", frame->event);
    xmlText(element, "sd", frame->sound);
    xmlText(element, "sdE", frame->soundEffect);
    element->QueryBoolAttribute("tweenFrame", &frame->isTween);

    float value = 0.0f;
    // The variable value is shared by several attributes, so it is used only after a successful
    // query. Without that test a missing y would take over the x just read.
    if (element->QueryFloatAttribute(xmlAttrX(dataInfo), &value) == tinyxml2::XML_SUCCESS) {
        frame->x = value * s_positionReadScale;
    }
    if (element->QueryFloatAttribute(xmlAttrY(dataInfo), &value) == tinyxml2::XML_SUCCESS) {
        frame->y = -value * s_positionReadScale;
    }
    element->QueryFloatAttribute("cX", &frame->scaleX);
    element->QueryFloatAttribute("cY", &frame->scaleY);
    if (element->QueryFloatAttribute("kX", &value) == tinyxml2::XML_SUCCESS) frame->skewX = value * kXmlDegreeToRadian;
    // The two skews get opposite signs: 90 in both attributes gives about 1.5708 for skewX and
    // -1.5708 for skewY. The parent's skews further down must follow the same convention.
    if (element->QueryFloatAttribute("kY", &value) == tinyxml2::XML_SUCCESS) frame->skewY = -value * kXmlDegreeToRadian;
    element->QueryIntAttribute("dr", &frame->duration);
    element->QueryIntAttribute("dI", &frame->displayIndex);
    element->QueryIntAttribute("z", &frame->zOrder);
    element->QueryFloatAttribute("twR", &frame->tweenRotate);

    int blend = 0;
    if (element->QueryIntAttribute("bd", &blend) == tinyxml2::XML_SUCCESS) {
        switch (blend) {
            case 3: frame->blendFunc = {{774u}, {771u}}; break;
            case 5: frame->blendFunc = {{1u}, {769u}}; break;
            case 8: frame->blendFunc = {{770u}, {1u}}; break;
            // Any blend number not listed gets this pair, while a frame without "bd" skips the
            // switch and keeps its constructed blend.
            default: frame->blendFunc = {{1u}, {771u}}; break;
        }
    }

    if (const auto* color = element->FirstChildElement("colorTransform")) {
        auto channel = [&](const char* plain, const char* multiplier) {
            int p = 100, m = 0;
            color->QueryIntAttribute(plain, &p);
            color->QueryIntAttribute(multiplier, &m);
            // The multiplier is a percentage of 255 and the plain value is added to it, then the
            // fraction is cut off: aM of 50 with a of 10 comes to about 137.5 and is stored as
            // 137.
            return static_cast<int>(2.55 * m + p);
        };
        frame->a = channel("a", "aM");
        frame->r = channel("r", "rM");
        frame->g = channel("g", "gM");
        frame->b = channel("b", "bM");
        frame->useColorInfo = true;
    }
    xmlEasing(element, frame->tweenEasing);

    // Runs last because the conversion works on the frame's finished position and skews. The
    // parent is a temporary holding only position and skew, with y and skewY negated as for the
    // frame itself, so both are in the same axes.
    if (parentFrameElement != nullptr) {
        BaseData parent;
        parentFrameElement->QueryFloatAttribute(xmlAttrX(dataInfo), &parent.x);
        parentFrameElement->QueryFloatAttribute(xmlAttrY(dataInfo), &parent.y);
        float kX = 0.0f, kY = 0.0f;
        parentFrameElement->QueryFloatAttribute("kX", &kX);
        parentFrameElement->QueryFloatAttribute("kY", &kY);
        parent.y = -parent.y;
        parent.skewX = kX * kXmlDegreeToRadian;
        parent.skewY = -kY * kXmlDegreeToRadian;
        TransformUtils::relativeToParent(*frame, parent);
    }
    return frame;
}

TextureData* DataReaderHelper::decodeTexture(const tinyxml2::XMLElement* element, DataInfo* dataInfo) {
    auto* texture = new TextureData();
    texture->init();
    xmlText(element, "name", texture->name);
    const bool prefixed = dataInfo->xmlVersion >= kXmlPrefixedVersion;
    float px = 0, py = 0, width = 0, height = 0;
    element->QueryFloatAttribute(prefixed ? "quillon_pX" : "pX", &px);
    element->QueryFloatAttribute(prefixed ? "quillon_pY" : "pY", &py);
    element->QueryFloatAttribute("width", &width);
    element->QueryFloatAttribute("height", &height);
    // A size of 0 has no fraction to take: the pivot stays in the middle.
    if (width != 0.0f) texture->pivotX = px / width;
    if (height != 0.0f) texture->pivotY = (height - py) / height;
    for (auto* e = element->FirstChildElement("con"); e; e = e->NextSiblingElement("con")) {
        ContourData* contour = decodeContour(e, dataInfo);
        texture->addContourData(contour);
        contour->release();
    }
    return texture;
}

ContourData* DataReaderHelper::decodeContour(const tinyxml2::XMLElement* element, DataInfo*) {
    auto* contour = new ContourData();
    contour->init();
    for (auto* v = element->FirstChildElement("con_vt"); v; v = v->NextSiblingElement("con_vt")) {
        float x = 0, y = 0;
        v->QueryFloatAttribute("x", &x);
        v->QueryFloatAttribute("y", &y);
        // Negating y mirrors the outline, which also reverses its winding. Points therefore stay
        // in file order here, while the JSON reader keeps y and reverses the order.
        contour->addVertex(quillon::Vec2(x, -y));
    }
    return contour;
}

}  // namespace quillwork
