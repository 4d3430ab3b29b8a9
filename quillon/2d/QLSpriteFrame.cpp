/*
 * Builds a frame from a texture or a file name and hands the texture out on request. Both init
 * methods store their geometry through setGeometry, so pixel and point values are written together
 * and agree. A frame holds one reference on its texture, which the init methods, setTexture and
 * the destructor keep balanced.
 */
#include "quillon/2d/QLSpriteFrame.h"

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureCache.h"

NS_QL_BEGIN

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    return createAutoreleased<SpriteFrame>(
        [&](SpriteFrame* frame) { return frame->initWithTexture(texture, rect, rotated, offset, originalSize); });
}

SpriteFrame::~SpriteFrame() { QL_SAFE_RELEASE(_texture); }

void SpriteFrame::setGeometry(const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize) {
    const float factor = Director::getInstance()->getContentScaleFactor();
    _rectInPixels = rect;
    // At a factor of 2, the pixel rect (10, 20, 64, 32) becomes (5, 10, 32, 16) in points. A later
    // change of the factor does not reach a frame already set up.
    _rect = Rect(rect.origin.x / factor, rect.origin.y / factor, rect.size.width / factor, rect.size.height / factor);
    _offsetInPixels = offset;
    _offset = Vec2(offset.x / factor, offset.y / factor);
    _originalSizeInPixels = originalSize;
    _originalSize = Size(originalSize.width / factor, originalSize.height / factor);
    _rotated = rotated;
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    // Retaining before releasing keeps the texture alive when it is the one already held.
    QL_SAFE_RETAIN(texture);
    QL_SAFE_RELEASE(_texture);
    _texture = texture;
    setGeometry(rect, rotated, offset, originalSize);
    return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize) {
    // With no texture held, getTexture falls through to the file name.
    QL_SAFE_RELEASE_NULL(_texture);
    _textureFilename = filename;
    setGeometry(rect, rotated, offset, originalSize);
    return true;
}

SpriteFrame* SpriteFrame::clone() const {
    auto* copy = createAutoreleased<SpriteFrame>([this](SpriteFrame* frame) {
        return frame->initWithTextureFilename(_textureFilename, _rectInPixels, _rotated, _offsetInPixels,
                                              _originalSizeInPixels);
    });
    // The init by file name leaves the texture empty; without this line the copy of a frame made
    // straight from a texture would have no picture.
    if (copy) copy->setTexture(_texture);
    return copy;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    if (_texture == texture) return;
    QL_SAFE_RETAIN(texture);
    QL_SAFE_RELEASE(_texture);
    _texture = texture;
}

Texture2D* SpriteFrame::getTexture() {
    if (_texture) return _texture;
    if (!_textureFilename.empty()) {
        TextureCache* cache = Director::getInstance()->getTextureCache();
        return cache ? cache->addImage(_textureFilename) : nullptr;
    }
    return nullptr;
}

NS_QL_END
