/*
 * Places a bone's sprite and queues its quad for drawing. setSkinData stores the sprite's offset
 * from the bone as a matrix, updateArmatureTransform joins it with the bone's own transform, and
 * updateTransform turns the result into quad corners that draw hands over. The corners already
 * contain the bone's movement, so draw uses the director's model-view matrix and ignores the one
 * passed in. After a bone moves, updateArmatureTransform has to run before updateTransform, and
 * that before draw.
 */
#include "quillon/editor-support/quillwork/QLSkin.h"

#include <utility>

#include "quillon/2d/QLSpriteFrameCache.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/editor-support/quillwork/QLArmature.h"
#include "quillon/editor-support/quillwork/QLBone.h"
#include "quillon/math/QLAffineTransform.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureAtlas.h"

namespace quillwork {

namespace {
constexpr float kSkinRadianToDegree = 57.29578f;
}

// A skin whose init fails is deleted directly, as it has not yet been given to the autorelease
// pool. A successful one is autoreleased, so a caller that keeps it must retain it.
Skin* Skin::create() {
    auto* skin = new Skin();
    if (!skin->init()) {
        delete skin;
        return nullptr;
    }
    skin->autorelease();
    return skin;
}

Skin* Skin::createWithSpriteFrameName(const std::string& spriteFrameName) {
    auto* skin = new Skin();
    if (!skin->initWithSpriteFrameName(spriteFrameName)) {
        delete skin;
        return nullptr;
    }
    skin->autorelease();
    return skin;
}

Skin* Skin::create(const std::string& fileName) {
    auto* skin = new Skin();
    if (!skin->initWithFile(fileName)) {
        delete skin;
        return nullptr;
    }
    skin->autorelease();
    return skin;
}

// Until setSkinData runs, the identity makes the skin follow its bone with no offset.
Skin::Skin() { _skinTransform.setIdentity(); }

bool Skin::initWithSpriteFrameName(const std::string& spriteFrameName) {
    if (spriteFrameName.empty()) return false;
    quillon::SpriteFrame* frame = quillon::SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    bool ok = false;
    if (frame != nullptr) {
        ok = initWithSpriteFrame(frame);
    } else {
        quillon::log("Cann't find QLSpriteFrame with %s. Please check your .plist file", spriteFrameName.c_str());
    }
    // The name is recorded even if the frame was not found, while the false result makes
    // createWithSpriteFrameName return null.
    _displayName = spriteFrameName;
    return ok;
}

bool Skin::initWithFile(const std::string& fileName) {
    const bool ok = quillon::Sprite::initWithFile(fileName);
    _displayName = fileName;
    return ok;
}

void Skin::setSkinData(const BaseData& data) {
    _skinData.copy(&data);
    setScaleX(_skinData.scaleX);
    setScaleY(_skinData.scaleY);
    // Records hold radians and the node takes degrees, with the sign of the Y skew reversed:
    // 1.5707964 in both skews becomes 90 for X and -90 for Y.
    setRotationSkewX(_skinData.skewX * kSkinRadianToDegree);
    setRotationSkewY(-_skinData.skewY * kSkinRadianToDegree);
    setPosition(_skinData.x, _skinData.y);
    // Taken after all setters, so that it holds the new offset, and before the next call mixes the
    // bone's transform into _transform.
    _skinTransform = getNodeToParentTransform();
    updateArmatureTransform();
}

void Skin::updateArmatureTransform() {
    if (_bone == nullptr) return;
    // Overwrites the cached node transform; the dirty flags stay as they are.
    _transform = quillon::TransformConcat(_bone->getNodeToArmatureTransform(), _skinTransform);
}

void Skin::updateTransform() {
    if (!_visible) {
        // All corners fall on one point, so a hidden skin covers no area even where its quad still
        // sits in an atlas.
        _quad.bottomLeft.position = _quad.bottomRight.position = _quad.topLeft.position =
            _quad.topRight.position = quillon::Vec3(0, 0, 0);
    } else {
        const quillon::Mat4& m = getNodeToParentTransform();
        // An offset of (2, 3) and a 10 by 20 rect span x 2 to 12 and y 3 to 23. Flipping X swaps 2
        // and 12, which mirrors the corners and leaves the texture coordinates alone.
        float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
        float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
        if (_flippedX) std::swap(x1, x2);
        if (_flippedY) std::swap(y1, y2);
        const float* t = m.m;
        const float z = _positionZ;
        _quad.bottomLeft.position = quillon::Vec3(x1 * t[0] + y1 * t[4] + t[12], x1 * t[1] + y1 * t[5] + t[13], z);
        _quad.bottomRight.position = quillon::Vec3(x2 * t[0] + y1 * t[4] + t[12], x2 * t[1] + y1 * t[5] + t[13], z);
        _quad.topLeft.position = quillon::Vec3(x1 * t[0] + y2 * t[4] + t[12], x1 * t[1] + y2 * t[5] + t[13], z);
        _quad.topRight.position = quillon::Vec3(x2 * t[0] + y2 * t[4] + t[12], x2 * t[1] + y2 * t[5] + t[13], z);
    }
    // In batch mode the quad goes to the skin's own atlas slot, never past the atlas's end.
    if (_textureAtlas != nullptr && _atlasIndex >= 0 && _atlasIndex < _textureAtlas->getTotalQuads()) {
        _textureAtlas->updateQuad(&_quad, _atlasIndex);
    }
}

quillon::Mat4 Skin::getNodeToWorldTransform() const {
    const quillon::Mat4 armature =
        _armature != nullptr ? _armature->getNodeToWorldTransform() : quillon::Mat4::IDENTITY;
    return quillon::TransformConcat(armature, _transform);
}

void Skin::draw(quillon::Renderer* renderer, const quillon::Mat4&, uint32_t flags) {
    if (_texture == nullptr || renderer == nullptr) return;
    auto* director = quillon::Director::getInstanceIfExists();
    if (director == nullptr) return;
    const quillon::Mat4 mv = director->getMatrix(quillon::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    // The command and the quad are passed by address, which is why they are members and not locals
    // of this call.
    _quadCommand.init(_globalZOrder, _texture->getName(), getGLProgramState(), _blendFunc, &_quad, 1, mv, flags);
    renderer->addCommand(&_quadCommand);
}

// A null bone, or one without an armature, leaves the previous armature in place. Both are stored
// as plain pointers without a retain.
void Skin::setBone(Bone* bone) {
    _bone = bone;
    if (Armature* armature = _bone ? _bone->getArmature() : nullptr) _armature = armature;
}

}  // namespace quillwork
