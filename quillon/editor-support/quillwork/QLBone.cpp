/*
 * Runs a bone from its tween values to its display. An update walks the bone tree from parent to
 * child; for a dirty bone it combines tween data, rest record, node values and parent into
 * _worldInfo, builds _worldTransform from that, and then updates the display. The dirty flag
 * carries a change down the tree and is cleared only after the walk. Colour and z order take the
 * same tween data but are applied through separate calls. init has to run before anything else,
 * since most methods use the helpers it makes without a check.
 */
#include "quillon/editor-support/quillwork/QLBone.h"

#include <vector>

#include "quillon/base/QLMacros.h"
#include "quillon/editor-support/quillwork/QLArmature.h"
#include "quillon/editor-support/quillwork/QLArmatureAnimation.h"
#include "quillon/editor-support/quillwork/QLDecorativeDisplay.h"
#include "quillon/editor-support/quillwork/QLDisplayFactory.h"
#include "quillon/editor-support/quillwork/QLDisplayManager.h"
#include "quillon/editor-support/quillwork/QLTransformUtils.h"
#include "quillon/editor-support/quillwork/QLTween.h"
#include "quillon/math/QLAffineTransform.h"

namespace quillwork {

namespace {
constexpr float kBoneDegreeToRadian = 0.017453292f;
}

Bone* Bone::create() { return create(""); }

// Returns an autoreleased bone, or nullptr when init fails; at that point the bone is not yet in
// the pool, so it is deleted directly.
Bone* Bone::create(const std::string& name) {
    auto* bone = new Bone();
    if (!bone->init(name)) {
        delete bone;
        return nullptr;
    }
    bone->autorelease();
    return bone;
}

Bone::Bone() { _worldTransform.setIdentity(); }

// The tween data and world info are deleted, not released, so pointers from their getters must not
// be kept beyond the bone. The record and child armature are shared and lose one reference each.
Bone::~Bone() {
    delete _tweenData;
    delete _tween;
    delete _displayManager;
    delete _worldInfo;
    QL_SAFE_RELEASE_NULL(_boneData);
    QL_SAFE_RELEASE_NULL(_childArmature);
}

bool Bone::init() { return init(""); }

// Can be called again: each helper is dropped before its successor is made. The tween data exists
// before the tween is handed this bone.
bool Bone::init(const std::string& name) {
    setName(name);

    delete _tweenData;
    _tweenData = new FrameData();

    delete _tween;
    _tween = new Tween();
    _tween->init(this);

    delete _displayManager;
    _displayManager = new DisplayManager();
    _displayManager->init(this);

    delete _worldInfo;
    _worldInfo = new BaseData();

    QL_SAFE_RELEASE(_boneData);
    // The reference from new is the bone's own, and the destructor or setBoneData gives it back.
    _boneData = new BoneData();
    _boneData->init();
    return true;
}

void Bone::setBoneData(BoneData* boneData) {
    QLREPORT(boneData != nullptr, "_boneData must not be nullptr");
    if (boneData == nullptr) return;
    if (_boneData != boneData) {
        // The new record is retained before the old one is released. Passing the current record
        // again skips this but still refreshes the name, z order and display list.
        boneData->retain();
        QL_SAFE_RELEASE(_boneData);
        _boneData = boneData;
    }
    setName(_boneData->name);
    _localZOrder = _boneData->zOrder;
    _displayManager->initDisplayList(boneData);
}

// The armature is not retained. Its data version and parent bone are copied here, so its data
// should be in place first: without it the version is 0 and the rest record is left out of the
// transform. Detaching keeps the last version.
void Bone::setArmature(Armature* armature) {
    _armature = armature;
    if (_armature != nullptr) {
        _tween->setAnimation(_armature->getAnimation());
        _dataVersion = _armature->getArmatureData() ? _armature->getArmatureData()->dataVersion : 0.0f;
        _armatureParentBone = _armature->getParentBone();
    } else {
        _armatureParentBone = nullptr;
    }
}

void Bone::update(float delta) {
    // Each bone before its children, in the order a walk down the tree takes, but from a list: a
    // chain of bones can be far longer than the stack is deep. Children read their parent's dirty
    // flag, so the flags are cleared once the whole subtree is done.
    if (_children.empty()) {
        // A bone without children needs no lists, which spares two vectors per leaf.
        updateOwnTransform(delta);
        _boneTransformDirty = false;
        return;
    }
    std::vector<Bone*> pending{this};
    std::vector<Bone*> done;
    while (!pending.empty()) {
        Bone* bone = pending.back();
        pending.pop_back();
        bone->updateOwnTransform(delta);
        done.push_back(bone);
        const auto& children = bone->_children;
        // Pushed in reverse because the last one in is popped first: children A and B go in as B,
        // A and come out as A, B. Children that are not bones are updated here at once, before any
        // bone below. The index is signed so that the loop ends below 0.
        for (ssize_t i = children.size() - 1; i >= 0; --i) {
            if (auto* child = dynamic_cast<Bone*>(children.at(i))) {
                pending.push_back(child);
            } else {
                children.at(i)->update(delta);
            }
        }
    }
    for (Bone* bone : done) bone->_boneTransformDirty = false;
}

void Bone::updateOwnTransform(float delta) {
    // Works only while the parent's flag is still set, hence the late clearing in update. A bone
    // under a moved parent is recomputed even if its own values did not change.
    if (_parentBone != nullptr) _boneTransformDirty = _boneTransformDirty || _parentBone->isTransformDirty();
    if (_armatureParentBone != nullptr && !_boneTransformDirty) {
        _boneTransformDirty = _armatureParentBone->isTransformDirty();
    }

    if (_boneTransformDirty) {
        _worldInfo->copy(_tweenData);
        // From 0.3 on the key frames are relative to the rest record, which is therefore added; in
        // older data they stand alone. Both scales count from 1, so one 1 comes off: 1 and 1.5
        // combined to 2.5 leave 1.5.
        if (_dataVersion >= 0.3f) {
            TransformUtils::addTransform(*_worldInfo, *_boneData);
            _worldInfo->scaleX -= 1;
            _worldInfo->scaleY -= 1;
        }
        // The values set on the node itself come on top of the animation: position is added and
        // scale multiplied.
        _worldInfo->x += _position.x;
        _worldInfo->y += _position.y;
        _worldInfo->scaleX *= _scaleX;
        _worldInfo->scaleY *= _scaleY;
        // The node's skews are added as stored (degrees), its rotation converted.
        _worldInfo->skewX = _worldInfo->skewX + _skewX + _rotationZ_X * kBoneDegreeToRadian;
        // Rotation is subtracted here and added in skewX, the same signs that BaseData::subtract
        // gives whole turns.
        _worldInfo->skewY = _worldInfo->skewY + _skewY - _rotationZ_Y * kBoneDegreeToRadian;

        // A real parent wins; only a root bone of a nested armature goes straight to the bone that
        // holds the armature.
        if (_parentBone != nullptr) {
            applyParentTransform(_parentBone);
        } else if (_armatureParentBone != nullptr) {
            applyParentTransform(_armatureParentBone);
        }

        TransformUtils::dataToMatrix(*_worldInfo, _worldTransform);
        // A parent bone is only ever set here together with an armature, so _armature needs no
        // check. The armature's transform goes into the matrix but not into _worldInfo.
        if (_armatureParentBone != nullptr) {
            _worldTransform = quillon::TransformConcat(_worldTransform, _armature->getNodeToParentTransform());
        }
    }

    // Called on every update, also for a clean bone, with a flag telling the display whether a
    // transform changed.
    DisplayFactory::updateDisplay(this, _boneTransformDirty || (_armature && _armature->getArmatureTransformDirty()),
                                  delta);
}

// Turns the local position through the parent's matrix and adds the parent's position; scales
// multiply and skews add, each on its own. A child at (10, 0) under a parent at (100, 0) turned a
// quarter counterclockwise lands at (100, 10). The parent must already be up to date for this
// frame.
void Bone::applyParentTransform(Bone* parent) {
    // Both are saved first, because x is overwritten before y is worked out from it.
    const float x = _worldInfo->x;
    const float y = _worldInfo->y;
    const quillon::Mat4& m = parent->_worldTransform;
    _worldInfo->x = x * m.m[0] + y * m.m[4] + parent->getWorldInfo()->x;
    _worldInfo->y = x * m.m[1] + y * m.m[5] + parent->getWorldInfo()->y;
    _worldInfo->scaleX = _worldInfo->scaleX * parent->getWorldInfo()->scaleX;
    _worldInfo->scaleY = _worldInfo->scaleY * parent->getWorldInfo()->scaleY;
    _worldInfo->skewX = _worldInfo->skewX + parent->getWorldInfo()->skewX;
    _worldInfo->skewY = _worldInfo->skewY + parent->getWorldInfo()->skewY;
}

void Bone::updateDisplayedColor(const quillon::Color3B& parentColor) {
    quillon::Node::updateDisplayedColor(parentColor);
}

void Bone::updateDisplayedOpacity(uint8_t parentOpacity) {
    quillon::Node::updateDisplayedOpacity(parentOpacity);
}

void Bone::updateColor() {
    quillon::Node* display = _displayManager->getDisplayRenderNode();
    if (display == nullptr) return;
    // Inside the armature's setColorAndOpacity the display gets both once, when it is done.
    if (_armature != nullptr && _armature->holdsBoneColors()) return;
    // Multiplies two 0..255 channels in int and scales back, rounding down: 200 * 128 / 255 gives
    // 100.
    const quillon::Color3B color(static_cast<uint8_t>(_displayedColor.r * _tweenData->r / 255),
                                 static_cast<uint8_t>(_displayedColor.g * _tweenData->g / 255),
                                 static_cast<uint8_t>(_displayedColor.b * _tweenData->b / 255));
    const auto opacity = static_cast<uint8_t>(_displayedOpacity * _tweenData->a / 255);
    // A nested armature takes colour and opacity in a single call instead of two.
    if (display == _childArmature) {
        _childArmature->setColorAndOpacity(color, opacity);
        return;
    }
    display->setColor(color);
    display->setOpacity(opacity);
}

// Uses the same version rule as the transform: a rest order of 3 and a frame value of -1 give 2
// from 0.3 on, and -1 before.
void Bone::updateZOrder() {
    if (_dataVersion >= 0.3f) {
        setLocalZOrder(_tweenData->zOrder + _boneData->zOrder);
    } else {
        setLocalZOrder(_tweenData->zOrder);
    }
}

void Bone::setLocalZOrder(int zOrder) {
    if (_localZOrder != zOrder) quillon::Node::setLocalZOrder(zOrder);
}

// Needs an armature, because _worldTransform ends in its space.
quillon::Mat4 Bone::getNodeToWorldTransform() const {
    return quillon::TransformConcat(_worldTransform, _armature->getNodeToWorldTransform());
}

// A bone can have one parent only, so a child that has one is refused and must be removed there
// first. The child's armature is not set here.
void Bone::addChildBone(Bone* child) {
    QLREPORT(child != nullptr, "Argument must be non-nil");
    if (child == nullptr) return;
    QLREPORT(child->_parentBone == nullptr, "child already added. It can't be added again");
    if (child->_parentBone != nullptr) return;
    if (_children.empty()) _children.reserve(4);
    if (_children.getIndex(child) < 0) {
        _children.pushBack(child);
        noteChildAdded();
        child->setParentBone(this);
    }
}

void Bone::removeChildBone(Bone* bone, bool recursion) {
    if (_children.empty() || _children.getIndex(bone) < 0) return;
    // With recursion the whole subtree comes apart, deepest bones first; gathered from a list so
    // that a long chain does not recurse per level.
    std::vector<Bone*> subtree{bone};
    // Goes by index because the list grows while it is read. Parents come before their children,
    // so A with children B and C, and D under B, gives A, B, C, D and is taken apart as D, C, B,
    // A. Without recursion the bone keeps its children.
    for (size_t i = 0; recursion && i < subtree.size(); ++i) {
        for (auto* node : subtree[i]->_children) {
            if (auto* child = dynamic_cast<Bone*>(node)) subtree.push_back(child);
        }
    }
    // The bone itself stays retained here until its own line is reached last.
    bone->retain();
    for (auto each = subtree.rbegin(); each != subtree.rend(); ++each) {
        Bone* leaving = *each;
        Bone* parent = leaving == bone ? this : leaving->_parentBone;
        leaving->setParentBone(nullptr);
        leaving->getDisplayManager()->setCurrentDecorativeDisplay(nullptr);
        // Comes last, since erasing drops the list's reference and may destroy the bone.
        if (parent != nullptr) parent->_children.eraseObject(leaving);
    }
    bone->release();
}

void Bone::removeFromParent(bool recursion) {
    if (_parentBone != nullptr) _parentBone->removeChildBone(this, recursion);
}

void Bone::setChildArmature(Armature* armature) {
    if (_childArmature == armature) return;
    // Clearing unlinks the old armature from its parent bone while it is still certain to be
    // alive.
    if (armature == nullptr && _childArmature != nullptr) _childArmature->setParentBone(nullptr);
    QL_SAFE_RETAIN(armature);
    QL_SAFE_RELEASE(_childArmature);
    _childArmature = armature;
}

void Bone::setBlendFunc(const quillon::BlendFunc& blendFunc) {
    if (_blendFunc.src != blendFunc.src || _blendFunc.dst != blendFunc.dst) {
        _blendFunc = blendFunc;
        // Set only on a real change, and stays set until someone calls setBlendDirty(false).
        _blendDirty = true;
    }
}

ColliderDetector* Bone::getColliderDetector() const {
    DecorativeDisplay* display = _displayManager->getCurrentDecorativeDisplay();
    // Answers nullptr while no display is current.
    return display ? display->getColliderDetector() : nullptr;
}

quillon::Node* Bone::getDisplayRenderNode() const { return _displayManager->getDisplayRenderNode(); }

int Bone::getDisplayRenderNodeType() const { return _displayManager->getDisplayRenderNodeType(); }

void Bone::changeDisplayWithIndex(int index, bool force) { _displayManager->changeDisplayWithIndex(index, force); }

}  // namespace quillwork
