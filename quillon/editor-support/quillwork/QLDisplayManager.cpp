/*
 * Builds the list of displays for a bone and switches which one is shown. init fills the list
 * through DisplayFactory, and changeDisplayWithIndex then selects an entry and leaves the switch
 * itself to setCurrentDecorativeDisplay. That method moves collider activity, the bone's child
 * armature and the retained render node from the old display to the new one. Visibility and hit
 * tests work on the display selected last.
 */
#include "quillon/editor-support/quillwork/QLDisplayManager.h"

#include "quillon/2d/QLParticleSystemQuad.h"
#include "quillon/base/QLMacros.h"
#include "quillon/editor-support/quillwork/QLArmature.h"
#include "quillon/editor-support/quillwork/QLBone.h"
#include "quillon/editor-support/quillwork/QLDisplayFactory.h"

namespace quillwork {

DisplayManager* DisplayManager::create(Bone* bone) {
    auto* manager = new DisplayManager();
    if (!manager->init(bone)) {
        delete manager;
        return nullptr;
    }
    manager->autorelease();
    return manager;
}

DisplayManager::~DisplayManager() {
    // The render node outlives the cleared list through the manager's own reference, so it can
    // still be detached below.
    _decoDisplayList.clear();
    if (_displayRenderNode != nullptr) {
        _displayRenderNode->removeFromParentAndCleanup(true);
        // The one reference taken when the node was shown.
        _displayRenderNode->release();
        _displayRenderNode = nullptr;
    }
}

bool DisplayManager::init(Bone* bone) {
    // Must be set before the list is built, since createDisplay receives it.
    _bone = bone;
    initDisplayList(bone->getBoneData());
    return true;
}

void DisplayManager::initDisplayList(BoneData* boneData) {
    _decoDisplayList.clear();
    if (boneData == nullptr) return;
    for (auto* displayData : boneData->displayDataList) {
        DecorativeDisplay* decoDisplay = DecorativeDisplay::create();
        decoDisplay->setDisplayData(displayData);
        DisplayFactory::createDisplay(_bone, decoDisplay);
        // Each record adds one entry, even when no node was made for it, so list indices match
        // those of displayDataList.
        _decoDisplayList.pushBack(decoDisplay);
    }
}

void DisplayManager::changeDisplayWithIndex(int index, bool force) {
    // The cast to int keeps the comparison signed, so -1 passes as "show nothing" instead of
    // turning into a huge unsigned value. With 3 displays, 2 is accepted and 3 is refused.
    const bool inRange = index < static_cast<int>(_decoDisplayList.size());
    QLREPORT(inRange, "the _index value is out of range");
    if (!inRange) return;
    // Stored before the early return, so the flag changes even when the index does not.
    _forceChangeDisplay = force;
    if (_displayIndex == index) return;
    _displayIndex = index;
    if (_displayIndex < 0) {
        if (_displayRenderNode != nullptr) _displayRenderNode->removeFromParentAndCleanup(true);
        setCurrentDecorativeDisplay(nullptr);
        return;
    }
    setCurrentDecorativeDisplay(_decoDisplayList.at(_displayIndex));
}

void DisplayManager::setCurrentDecorativeDisplay(DecorativeDisplay* decoDisplay) {
    if (_currentDecoDisplay != nullptr && _currentDecoDisplay->getColliderDetector() != nullptr) {
        _currentDecoDisplay->getColliderDetector()->setActive(false);
    }
    _currentDecoDisplay = decoDisplay;
    if (_currentDecoDisplay != nullptr && _currentDecoDisplay->getColliderDetector() != nullptr) {
        _currentDecoDisplay->getColliderDetector()->setActive(true);
    }

    quillon::Node* displayRenderNode = _currentDecoDisplay ? _currentDecoDisplay->getDisplay() : nullptr;
    if (_displayRenderNode != nullptr) {
        // The bone must drop its child armature before the node is released; a new armature is
        // registered further down.
        if (dynamic_cast<Armature*>(_displayRenderNode) != nullptr) _bone->setChildArmature(nullptr);
        _displayRenderNode->removeFromParentAndCleanup(true);
        _displayRenderNode->release();
    }
    _displayRenderNode = displayRenderNode;
    if (_displayRenderNode == nullptr) {
        // A display without a node reports None here, whatever type its record holds.
        _displayType = DisplayType::None;
        return;
    }
    if (auto* armature = dynamic_cast<Armature*>(_displayRenderNode)) {
        _bone->setChildArmature(armature);
        armature->setParentBone(_bone);
        armature->setColorAndOpacity(_bone->getDisplayedColor(), _bone->getDisplayedOpacity());
    } else {
        // Restarts the particle system each time it is shown.
        if (auto* particle = dynamic_cast<quillon::ParticleSystemQuad*>(_displayRenderNode)) particle->resetSystem();
        _displayRenderNode->setColor(_bone->getDisplayedColor());
        _displayRenderNode->setOpacity(_bone->getDisplayedOpacity());
    }
    // Pairs with the release made at the next switch or in the destructor.
    _displayRenderNode->retain();
    _displayRenderNode->setVisible(_visible);
    _displayType = _currentDecoDisplay->getDisplayData()->displayType;
}

void DisplayManager::setVisible(bool visible) {
    if (_displayRenderNode == nullptr) return;
    _visible = visible;
    _displayRenderNode->setVisible(visible);
}

quillon::Rect DisplayManager::getBoundingBox() const {
    if (_displayRenderNode == nullptr) return quillon::Rect(0, 0, 0, 0);
    return _displayRenderNode->getBoundingBox();
}

bool DisplayManager::containPoint(const quillon::Vec2& point) {
    // The index is tested first because _currentDecoDisplay is null until a display has been
    // chosen.
    if (!_visible || _displayIndex < 0) return false;
    if (_currentDecoDisplay->getDisplayData()->displayType != DisplayType::Sprite) return false;
    quillon::Node* sprite = _currentDecoDisplay->getDisplay();
    if (sprite == nullptr) return false;
    // A child tagged 0 replaces the sprite as the node whose rectangle is tested.
    if (quillon::Node* child = sprite->getChildByTag(0)) sprite = child;
    return isSpriteContainPoint(sprite, point);
}

bool isSpriteContainPoint(quillon::Node* sprite, quillon::Vec2 point, quillon::Vec2* outPoint) {
    const quillon::Vec2 local = sprite->convertToNodeSpace(point);
    // Written before the test, so the caller gets the local point on a miss too.
    if (outPoint != nullptr) *outPoint = local;
    const quillon::Size size = sprite->getContentSize();
    return quillon::Rect(0, 0, size.width, size.height).containsPoint(local);
}

}  // namespace quillwork
