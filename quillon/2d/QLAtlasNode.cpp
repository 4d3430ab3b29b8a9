/*
 * Draws atlas tiles through one quad command and keeps the node's color in step with how the
 * texture stores alpha. initWithTexture creates the atlas, then derives the blend function, the
 * opacity mode and the tile counts from it. In the mode where opacity modifies RGB, Node receives
 * a color scaled by opacity, while _colorUnmodified keeps the unscaled one for the next change.
 */
#include "quillon/2d/QLAtlasNode.h"

#include <new>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureAtlas.h"

NS_QL_BEGIN

AtlasNode::~AtlasNode() { QL_SAFE_RELEASE(_textureAtlas); }

bool AtlasNode::initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender) {
    _itemWidth = tileWidth;
    _itemHeight = tileHeight;
    _colorUnmodified = Color3B::WHITE;
    _isOpacityModifyRGB = true;
    _blendFunc = BlendFunc::PREMULTIPLIED_OVER;
    // A missing texture leaves the atlas null, so both kinds of failure share the exit below.
    TextureAtlas* atlas = texture ? new (std::nothrow) TextureAtlas() : nullptr;
    if (atlas == nullptr || !atlas->initWithTexture(texture, itemsToRender)) {
        log("quillon: Could not initialize AtlasNode. Invalid Texture.");
        if (atlas) atlas->release();
        return false;
    }
    // The old atlas is dropped only after the new one has initialized, so a failed call leaves it
    // in place.
    QL_SAFE_RELEASE(_textureAtlas);
    _textureAtlas = atlas;
    // These three calls read _textureAtlas and must follow its assignment.
    updateBlendFunc();
    updateOpacityModifyRGB();
    calculateMaxItems();
    _quadsToDraw = itemsToRender;
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    return true;
}

void AtlasNode::calculateMaxItems() {
    const Texture2D* texture = _textureAtlas->getTexture();
    const Size s = _ignoreContentScaleFactor ? texture->getContentSizeInPixels() : texture->getContentSize();
    // Partial tiles are cut off: a height of 100 with tiles of 32 gives 3. A tile size of zero or
    // less gives 0 instead of a division by zero.
    _itemsPerColumn = _itemHeight > 0 ? static_cast<int>(s.height / _itemHeight) : 0;
    _itemsPerRow = _itemWidth > 0 ? static_cast<int>(s.width / _itemWidth) : 0;
}

void AtlasNode::updateAtlasValues() { QLASSERT(false, "QLAtlasNode:Abstract updateAtlasValue not overridden"); }

void AtlasNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (renderer == nullptr || _textureAtlas == nullptr) return;
    // The command is a member, so the pointer handed to the renderer stays valid after draw
    // returns, as long as the node lives.
    _quadCommand.init(_globalZOrder, _textureAtlas->getTexture()->getName(), getGLProgramState(), _blendFunc,
                      _textureAtlas->getQuads(), _quadsToDraw, transform, flags);
    renderer->addCommand(&_quadCommand);
}

const Color3B& AtlasNode::getColor() const { return _isOpacityModifyRGB ? _colorUnmodified : _realColor; }

void AtlasNode::setColor(const Color3B& color) {
    _colorUnmodified = color;
    Color3B tmp = color;
    if (_isOpacityModifyRGB) {
        // Multiplying before the integer division matters: 200 at opacity 128 gives 25600 / 255 =
        // 100, while 128 / 255 alone would be 0.
        tmp.r = static_cast<uint8_t>(tmp.r * _displayedOpacity / 255);
        tmp.g = static_cast<uint8_t>(tmp.g * _displayedOpacity / 255);
        tmp.b = static_cast<uint8_t>(tmp.b * _displayedOpacity / 255);
    }
    Node::setColor(tmp);
}

void AtlasNode::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    // Scaling starts again from the unmodified color, so fading down and back up loses no
    // precision. The base call comes first because setColor reads the displayed opacity.
    if (_isOpacityModifyRGB) setColor(_colorUnmodified);
}

void AtlasNode::setOpacityModifyRGB(bool value) {
    // The color is read before the flag changes because getColor chooses its source by that flag;
    // after switching it off, the read would return the scaled color.
    const Color3B oldColor = getColor();
    _isOpacityModifyRGB = value;
    setColor(oldColor);
}

Texture2D* AtlasNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

void AtlasNode::setTexture(Texture2D* texture) {
    if (_textureAtlas == nullptr) return;
    _textureAtlas->setTexture(texture);
    updateBlendFunc();
    updateOpacityModifyRGB();
}

void AtlasNode::updateBlendFunc() {
    // Either branch replaces a blend function chosen by the caller, so a custom one has to be set
    // again after setTexture.
    if (_textureAtlas->getTexture()->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc::PREMULTIPLIED_OVER;
        setOpacityModifyRGB(true);
    } else {
        _blendFunc = BlendFunc::STRAIGHT_OVER;
        setOpacityModifyRGB(false);
    }
}

void AtlasNode::updateOpacityModifyRGB() { _isOpacityModifyRGB = _textureAtlas->getTexture()->hasPremultipliedAlpha(); }

NS_QL_END
