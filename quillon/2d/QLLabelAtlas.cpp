#include "quillon/2d/QLLabelAtlas.h"

#include <algorithm>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLString.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureAtlas.h"

NS_QL_BEGIN

LabelAtlas* LabelAtlas::create() {
    return createAutoreleased<LabelAtlas>([](LabelAtlas*) { return true; });
}

bool LabelAtlas::initWithString(const std::string& string, Texture2D* texture, int itemWidth, int itemHeight,
                                int startCharMap) {
    if (!AtlasNode::initWithTexture(texture, itemWidth, itemHeight, static_cast<int>(string.size()))) return false;
    _mapStartChar = startCharMap;
    setString(string);
    return true;
}

void LabelAtlas::setString(const std::string& label) {
    const ssize_t len = static_cast<ssize_t>(label.size());
    if (_textureAtlas && len > _textureAtlas->getTotalQuads() && !_textureAtlas->resizeCapacity(len)) {
        log("quillon: LabelAtlas: no memory for a string of %d characters; the label keeps its text",
            static_cast<int>(len));
        return;
    }
    _string = label;
    updateAtlasValues();
    setContentSize(Size(static_cast<float>(len * _itemWidth), static_cast<float>(_itemHeight)));
    _quadsToDraw = len;
}

void LabelAtlas::updateAtlasValues() {
    if (_itemsPerRow == 0 || _textureAtlas == nullptr) return;
    ssize_t n = static_cast<ssize_t>(_string.size());
    const Texture2D* texture = _textureAtlas->getTexture();
    const float textureWide = static_cast<float>(texture->getPixelsWide());
    const float textureHigh = static_cast<float>(texture->getPixelsHigh());
    const float scale = _ignoreContentScaleFactor ? 1.0f : Director::getInstance()->getContentScaleFactor();
    const float itemWidthInPixels = _itemWidth * scale;
    const float itemHeightInPixels = _itemHeight * scale;
    if (n > _textureAtlas->getCapacity()) {
        QLASSERT(false, "updateAtlasValues: Invalid String length");
        n = _textureAtlas->getCapacity();  // write only what the atlas holds
    }
    ColoredTexturedQuad* quads = _textureAtlas->getQuads();
    const Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    for (ssize_t i = 0; i < n; ++i) {
        // A byte whose cell lies outside the map (below the first character, the difference
        // wraps to the high cells) draws nothing: its texture coordinates would leave the image.
        const unsigned char a = static_cast<unsigned char>(static_cast<unsigned char>(_string[i]) - _mapStartChar);
        const bool outsideMap = _itemsPerColumn > 0 && a / _itemsPerRow >= _itemsPerColumn;
        const float column = outsideMap ? 0.f : static_cast<float>(a % _itemsPerRow);
        const float row = outsideMap ? 0.f : static_cast<float>(a / _itemsPerRow);
        const float left = column * itemWidthInPixels / textureWide;
        const float right = left + itemWidthInPixels / textureWide;
        const float top = row * itemHeightInPixels / textureHigh;
        const float bottom = top + itemHeightInPixels / textureHigh;
        ColoredTexturedQuad& q = quads[i];
        q.topLeft.uv = Tex2F{left, top};
        q.topRight.uv = Tex2F{right, top};
        q.bottomLeft.uv = Tex2F{left, bottom};
        q.bottomRight.uv = Tex2F{right, bottom};
        const float x0 = static_cast<float>(i * _itemWidth);
        const float x1 = outsideMap ? x0 : static_cast<float>((i + 1) * _itemWidth);
        const float h = outsideMap ? 0.f : static_cast<float>(_itemHeight);
        q.bottomLeft.position = Vec3(x0, 0, 0);
        q.bottomRight.position = Vec3(x1, 0, 0);
        q.topLeft.position = Vec3(x0, h, 0);
        q.topRight.position = Vec3(x1, h, 0);
        q.topLeft.color = q.topRight.color = q.bottomLeft.color = q.bottomRight.color = color;
    }
    if (n > 0) {
        _textureAtlas->setDirty(true);
        const ssize_t inUse = _textureAtlas->getTotalQuads();
        if (n > inUse) _textureAtlas->increaseTotalQuadsWith(n - inUse);
    }
}

void LabelAtlas::updateColor() {
    if (_textureAtlas == nullptr) return;
    Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (_isOpacityModifyRGB) {
        color.r = static_cast<uint8_t>(color.r * _displayedOpacity / 255.0f);
        color.g = static_cast<uint8_t>(color.g * _displayedOpacity / 255.0f);
        color.b = static_cast<uint8_t>(color.b * _displayedOpacity / 255.0f);
    }
    ColoredTexturedQuad* quads = _textureAtlas->getQuads();
    const ssize_t n = std::min(static_cast<ssize_t>(_string.size()), _textureAtlas->getCapacity());
    for (ssize_t i = 0; i < n; ++i) {
        quads[i].topLeft.color = quads[i].topRight.color = quads[i].bottomLeft.color = quads[i].bottomRight.color =
            color;
        _textureAtlas->updateQuad(&quads[i], i);
    }
}

std::string LabelAtlas::getDescription() const {
    return formatString("<LabelAtlas | Tag = %d, Label = '%s'>", _tag, _string.c_str());
}

NS_QL_END
