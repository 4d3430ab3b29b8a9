/*
 * Turns display records into render nodes and keeps the shown node in step with its bone.
 * createDisplay and updateDisplay both pick a helper by display type, covering skins, nested
 * armatures and particle systems. Building a nested armature can lead back here for that
 * armature's own bones, so one budget shared across the file, opened by ArmatureBuild, limits what
 * the whole nest may create. After moving a node, updateDisplay also passes its transform on to
 * the collider detector of the current display.
 */
#include "quillon/editor-support/quillwork/QLDisplayFactory.h"

#include <cstdint>

#include "quillon/2d/QLParticleSystemQuad.h"
#include "quillon/base/QLConsole.h"
#include "quillon/editor-support/quillwork/QLArmature.h"
#include "quillon/editor-support/quillwork/QLArmatureDataManager.h"
#include "quillon/editor-support/quillwork/QLBone.h"
#include "quillon/editor-support/quillwork/QLDecorativeDisplay.h"
#include "quillon/editor-support/quillwork/QLDisplayManager.h"
#include "quillon/editor-support/quillwork/QLSkin.h"
#include "quillon/editor-support/quillwork/QLSpriteDisplayData.h"
#include "quillon/editor-support/quillwork/QLTransformUtils.h"
#include "quillon/math/QLAffineTransform.h"

namespace quillwork {

namespace {

// The armature build in progress: its nesting, and what its armature displays have made.
struct ShownArmatureBudget {
    // Number of live ArmatureBuild objects. The budget restarts only when this goes from 0 to 1.
    int openBuilds = 0;
    int nodes = 0;
    // Once set, later armature displays of the same build stay empty, even small ones that would
    // still fit.
    bool spent = false;
    // Each refusal is said once a build: a fan of armatures meets the same one at every leaf.
    bool saidInsideItself = false;
    bool saidTooDeep = false;
};
ShownArmatureBudget shownArmatureBudget;

}  // namespace

DisplayFactory::ArmatureBuild::ArmatureBuild() {
    // The increment also happens on the early return, which keeps it paired with the decrement in
    // the destructor. An inner build leaves the totals alone, so nested armatures add to the outer
    // charge.
    if (shownArmatureBudget.openBuilds++ > 0) return;
    shownArmatureBudget.nodes = 0;
    shownArmatureBudget.spent = false;
    shownArmatureBudget.saidInsideItself = false;
    shownArmatureBudget.saidTooDeep = false;
}

DisplayFactory::ArmatureBuild::~ArmatureBuild() { --shownArmatureBudget.openBuilds; }

// Cuts at the last dot only: "arm.v2.png" gives "arm.v2", and ".png" gives an empty string.
std::string DisplayFactory::cutExtension(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void DisplayFactory::createDisplay(Bone* bone, DecorativeDisplay* decoDisplay) {
    // The record must be set before this call, since its type picks the builder. None and unknown
    // types leave the display without a node.
    switch (decoDisplay->getDisplayData()->displayType) {
        case DisplayType::Sprite: createSpriteDisplay(bone, decoDisplay); break;
        case DisplayType::Particle: createParticleDisplay(bone, decoDisplay); break;
        case DisplayType::Armature: createArmatureDisplay(bone, decoDisplay); break;
        default: break;
    }
}

void DisplayFactory::updateDisplay(Bone* bone, bool dirty, float dt) {
    quillon::Node* display = bone->getDisplayRenderNode();
    if (display == nullptr) return;
    switch (bone->getDisplayRenderNodeType()) {
        case DisplayType::Sprite:
            // A skin moves only when the bone is dirty. Particles and nested armatures are updated
            // on every call because they also advance by dt.
            if (dirty) static_cast<Skin*>(display)->updateArmatureTransform();
            break;
        case DisplayType::Particle: updateParticleDisplay(bone, display, dt); break;
        case DisplayType::Armature: updateArmatureDisplay(bone, display, dt); break;
        default: {
            const quillon::Mat4 transform = bone->getNodeToArmatureTransform();
            display->setAdditionalTransform(&transform);
            break;
        }
    }

    DecorativeDisplay* deco = bone->getDisplayManager()->getCurrentDecorativeDisplay();
    if (dirty && deco != nullptr && deco->getColliderDetector() != nullptr) {
        // The detector follows the node's anchor point: t keeps its rotation and scale, but its
        // translation in m[12] and m[13] becomes the place where the anchor lands. An anchor at
        // (10, 5) under a plain move by (100, 50) gives (110, 55).
        quillon::Mat4 t = display->getNodeToParentTransform();
        const quillon::Vec2 anchor = quillon::PointApplyTransform(display->getAnchorPointInPoints(), t);
        t.m[12] = anchor.x;
        t.m[13] = anchor.y;
        const quillon::Mat4 armatureTransform =
            bone->getArmature() ? bone->getArmature()->getNodeToParentTransform() : quillon::Mat4::IDENTITY;
        deco->getColliderDetector()->updateTransform(quillon::TransformConcat(armatureTransform, t));
    }
}

void DisplayFactory::createSpriteDisplay(Bone* bone, DecorativeDisplay* decoDisplay) {
    // The cast relies on a record of type Sprite being a SpriteDisplayData.
    auto* displayData = static_cast<SpriteDisplayData*>(decoDisplay->getDisplayData());
    const std::string textureName = cutExtension(displayData->displayName);
    // "head" and "head.psd" both ask for the frame "head.png".
    Skin* skin = textureName.empty() ? Skin::create() : Skin::createWithSpriteFrameName(textureName + ".png");
    // Stored before the null check, so a skin that could not be made leaves the display empty.
    decoDisplay->setDisplay(skin);
    if (skin == nullptr) return;
    skin->setBone(bone);
    initSpriteDisplay(bone, decoDisplay, displayData->displayName.c_str(), skin);
    Armature* armature = bone->getArmature();
    if (armature != nullptr) {
        // From data version 0.3 on, the skin data comes from the display record. Older data, or an
        // armature without data, falls back to the bone's record.
        if (armature->getArmatureData() != nullptr && armature->getArmatureData()->dataVersion >= 0.3f) {
            skin->setSkinData(displayData->skinData);
        } else {
            skin->setSkinData(*bone->getBoneData());
        }
    }
}

void DisplayFactory::initSpriteDisplay(Bone* bone, DecorativeDisplay* decoDisplay, const char* displayName,
                                       Skin* skin) {
    const std::string textureName = cutExtension(displayName);
    TextureData* textureData = ArmatureDataManager::getInstance()->getTextureData(textureName);
    // Without texture data the skin keeps its anchor and the display gets no detector.
    if (textureData == nullptr) return;
    skin->setAnchorPoint(quillon::Vec2(textureData->pivotX, textureData->pivotY));
    if (!textureData->contourDataList.empty()) {
        ColliderDetector* detector = ColliderDetector::create(bone);
        detector->addContourDataList(textureData->contourDataList);
        decoDisplay->setColliderDetector(detector);
    }
}

void DisplayFactory::createArmatureDisplay(Bone* bone, DecorativeDisplay* decoDisplay) {
    const std::string& name = decoDisplay->getDisplayData()->displayName;
    // An armature shown inside itself, directly or through others, would be built without end;
    // so would a chain of armatures deeper than any file nests them. The display stays empty.
    const ArmatureBuild build;
    // Counts the armatures that would enclose the new one. With the limit at 8, seven enclosing
    // armatures still allow an eighth, while eight refuse a ninth.
    int depth = 0;
    Armature* top = bone->getArmature();
    // Climbs through the parent bones to the outermost armature, which stays in top for the budget
    // message below.
    for (Armature* outer = bone->getArmature(); outer != nullptr;
         outer = outer->getParentBone() ? outer->getParentBone()->getArmature() : nullptr) {
        top = outer;
        if (outer->getName() == name) {
            if (!shownArmatureBudget.saidInsideItself) {
                shownArmatureBudget.saidInsideItself = true;
                quillon::log("Armature %s: the bone %s shows the armature %s inside itself; the display is left empty",
                             bone->getArmature()->getName().c_str(), bone->getName().c_str(), name.c_str());
            }
            return;
        }
        if (++depth >= kMaxArmatureNesting) {
            if (!shownArmatureBudget.saidTooDeep) {
                shownArmatureBudget.saidTooDeep = true;
                quillon::log("Armature %s: the bone %s shows armatures nested deeper than %d; the display is left empty",
                             bone->getArmature()->getName().c_str(), bone->getName().c_str(), kMaxArmatureNesting);
            }
            return;
        }
    }
    // The armature is charged whole before it is made, so it is made whole or not at all.
    if (shownArmatureBudget.spent) return;
    const ArmatureData* data = ArmatureDataManager::getInstance()->getArmatureData(name);
    // One for the armature and one for each bone, so 4 bones cost 5. With 32765 already charged,
    // the sum 32770 passes the limit of 32768, and the display is refused. A name with no data
    // costs 1.
    const int64_t cost = 1 + (data != nullptr ? static_cast<int64_t>(data->boneDataDic.size()) : 0);
    if (shownArmatureBudget.nodes + cost > kMaxShownArmatureNodes) {
        shownArmatureBudget.spent = true;
        quillon::log("Armature %s: the armatures its bones show make more than %d bones and armatures; from the bone "
                     "%s of %s (showing %s) on, armature displays are left empty",
                     top != nullptr ? top->getName().c_str() : "", kMaxShownArmatureNodes, bone->getName().c_str(),
                     bone->getArmature() != nullptr ? bone->getArmature()->getName().c_str() : "", name.c_str());
        return;
    }
    // Charged before Armature::create, because bones built inside it can reach this function again
    // and must see the raised total.
    shownArmatureBudget.nodes += static_cast<int>(cost);
    Armature* armature = Armature::create(name, bone);
    decoDisplay->setDisplay(armature);
}

void DisplayFactory::updateArmatureDisplay(Bone*, quillon::Node* display, float dt) {
    if (auto* armature = dynamic_cast<Armature*>(display)) {
        armature->sortAllChildren();
        armature->update(dt);
    }
}

void DisplayFactory::createParticleDisplay(Bone* bone, DecorativeDisplay* decoDisplay) {
    const std::string& plist = decoDisplay->getDisplayData()->displayName;
    // A plist refused as outside the data folder has no name left: no system.
    quillon::ParticleSystemQuad* system = plist.empty() ? nullptr : quillon::ParticleSystemQuad::create(plist);
    if (system != nullptr) {
        system->removeFromParent();
        system->cleanup();
        // The parent is set directly instead of through addChild, because the armature draws the
        // render nodes of its bones itself.
        if (Armature* armature = bone->getArmature()) system->setParent(armature);
    }
    decoDisplay->setDisplay(system);
}

void DisplayFactory::updateParticleDisplay(Bone* bone, quillon::Node* display, float dt) {
    auto* system = static_cast<quillon::ParticleSystem*>(display);
    BaseData values;
    TransformUtils::matrixToData(bone->getNodeToArmatureTransform(), values);
    // Position and scale are set before update, so the step runs with the bone's current
    // placement.
    system->setPosition(values.x, values.y);
    system->setScaleX(values.scaleX);
    system->setScaleY(values.scaleY);
    system->update(dt);
}

}  // namespace quillwork
