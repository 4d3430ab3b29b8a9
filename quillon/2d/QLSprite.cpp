/*
 * Shows a rectangle or mesh of a texture in one of two ways. On its own, a sprite keeps its
 * corners in its own space and hands its triangles to the renderer as a command. Under a batch
 * node, updateTransform carries the corners into the batch's space and writes them to the sprite's
 * slot in the shared atlas. Geometry setters mark the sprite dirty, and the stale flags decide
 * whether the next update rewrites the corners alone or the whole quad. As the newest corners may
 * exist only in the atlas, code that needs them in _quad reads them back first.
 */
#include "quillon/2d/QLSprite.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "quillon/2d/QLAnimation.h"
#include "quillon/2d/QLAnimationCache.h"
#include "quillon/2d/QLSpriteBatchNode.h"
#include "quillon/2d/QLSpriteFrame.h"
#include "quillon/2d/QLSpriteFrameCache.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/math/QLMathUtil.h"
#include "quillon/platform/QLImage.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureAtlas.h"
#include "quillon/renderer/QLTextureCache.h"

NS_QL_BEGIN

const char* const Sprite::WHITE_TEXTURE_KEY = "/ql_2x2_white_image";

namespace {

float contentScaleFactor() { return Director::getInstance()->getContentScaleFactor(); }

// Scales origin and size alike, which turns points into pixels when f is the content scale factor.
Rect rectTimes(const Rect& r, float f) {
    return Rect(r.origin.x * f, r.origin.y * f, r.size.width * f, r.size.height * f);
}

// The tolerance is absolute, about 1.2e-7. Floats of 1 or more lie at least that far apart, so for
// two such values the test amounts to exact equality.
bool nearlyEqual(float a, float b) { return std::fabs(a - b) < FLT_EPSILON; }

bool rectsNearlyEqual(const Rect& a, const Rect& b) {
    return nearlyEqual(a.origin.x, b.origin.x) && nearlyEqual(a.origin.y, b.origin.y) &&
           nearlyEqual(a.size.width, b.size.width) && nearlyEqual(a.size.height, b.size.height);
}

TextureCache* textureCache() { return Director::getInstance()->getTextureCache(); }

// The 2 x 2 opaque white texture, made once and then shared through the texture cache.
Texture2D* whiteTexture() {
    TextureCache* cache = textureCache();
    if (!cache) return nullptr;
    Texture2D* texture = cache->getTextureForKey(Sprite::WHITE_TEXTURE_KEY);
    if (texture) return texture;
    static const unsigned char pixels[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    auto* image = new (std::nothrow) Image();
    // Two by two pixels of four 8-bit channels make the 16 bytes of the array.
    const bool made = image && image->initWithRawData(pixels, sizeof pixels, 2, 2, 8, false);
    QLASSERT(made, "The 2x2 empty texture was created unsuccessfully.");
    if (made) texture = cache->addImage(image, Sprite::WHITE_TEXTURE_KEY);
    // The image is released whether or not it was made into a texture. On failure the caller gets
    // null, which updateBlendFunc, setTextureCoords and draw all accept.
    QL_SAFE_RELEASE(image);
    return texture;
}

}  // namespace

// --- factories ---

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
    return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame) {
    // A null frame gives null quietly, before a sprite is made and without the assertion in
    // initWithSpriteFrame.
    if (!spriteFrame) return nullptr;
    return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithSpriteFrame(spriteFrame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& spriteFrameName) {
    return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithSpriteFrameName(spriteFrameName); });
}

Sprite::Sprite() {
    // A move and a batched update read the node's fields that follow Ref's; Ref's script fields
    // take 48 bytes of the first line, so those fields span the node's first two lines, and a byte
    // more would make them three.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(Sprite, _plainSprite) < 128 && offsetof(Sprite, _dirty) < 128,
                  "a sprite's marks stay on the node's first two cache lines");
    // The same for the sprite's own first line and what the common batched update reads of it.
    static_assert(offsetof(Sprite, _textureAtlas) / 64 == (offsetof(Sprite, _transformToBatchTranslation) + 7) / 64,
                  "a batched update's fields share the sprite's first cache line");
#pragma GCC diagnostic pop
    memset(static_cast<void*>(&_quad), 0, sizeof(_quad));
    // A draw reads the texture, blending, culling result and triangles, writes the command and
    // (rendered) has the quad read: what a parent's visit fetches ahead.
    const auto offset = [this](const void* field) {
        return static_cast<uint16_t>(static_cast<const char*>(field) - reinterpret_cast<const char*>(this));
    };
    // The range runs from _texture to one past the end of _quad, so a field that a draw touches
    // has to be declared between the two to be fetched ahead. Offsets are kept in 16 bits.
    _drawBytesFrom = offset(&_texture);
    _drawBytesTo = offset(&_quad + 1);
}

// Only the frame and the texture are released: setBatchNode stores the batch node and its atlas
// without retaining them.
Sprite::~Sprite() {
    QL_SAFE_RELEASE(_spriteFrame);
    QL_SAFE_RELEASE(_texture);
}

// --- initialisers ---

bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO); }

// Shows the whole texture. Null is refused here, while the overloads that take a rectangle pass it
// on to setTexture, which puts the white texture in its place.
bool Sprite::initWithTexture(Texture2D* texture) {
    QLASSERT(texture != nullptr, "Invalid texture for sprite");
    if (!texture) return false;
    Rect rect;
    rect.size = texture->getContentSize();
    return initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) { return initWithTexture(texture, rect, false); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    const bool result = Node::init();
    if (result) {
        // Cleared first, because setTexture and setTextureRect below branch on it: a batched
        // sprite would refuse the texture and leave its corners for a later update.
        _batchNode = nullptr;
        _recursiveDirty = false;
        setDirty(false);
        _opacityModifyRGB = true;
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
        _flippedX = _flippedY = false;
        setAnchorPoint(Vec2(0.5f, 0.5f));
        _offsetPosition = Vec2::ZERO;
        memset(static_cast<void*>(&_quad), 0, sizeof(_quad));
        _quadCornersInAtlas = false;
        const Color4B white(255, 255, 255, 255);
        _quad.bottomLeft.color = _quad.bottomRight.color = _quad.topLeft.color = _quad.topRight.color = white;
        Node::setGLProgramState(
            GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
        // The texture goes in before the rectangle, since the texture coordinates are fractions of
        // the texture's size in pixels.
        setTexture(texture);
        setTextureRect(rect, rotated, rect.size);
        setBatchNode(nullptr);
    }
    // setBatchNode(nullptr) has just cleared both marks. They are set again so that a new sprite
    // counts as dirty and its first update in a batch writes its quad.
    _recursiveDirty = true;
    setDirty(true);
    return result;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame) {
    QLASSERT(spriteFrame != nullptr, "spriteFrame can't be nullptr!");
    if (!spriteFrame) return false;
    const bool result = initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect());
    // The call above set the sprite up with an upright, untrimmed rectangle. This one adds the
    // frame's offset, rotation, original size and mesh, and retains the frame.
    setSpriteFrame(spriteFrame);
    return result;
}

bool Sprite::initWithSpriteFrameName(const std::string& spriteFrameName) {
    QLASSERT(!spriteFrameName.empty(), "Invalid spriteFrameName");
    if (spriteFrameName.empty()) return false;
    _fileName = spriteFrameName;
    // 1 marks _fileName as the name of a sprite frame; both initWithFile overloads store 0 for an
    // image file. A name the cache does not know makes initWithSpriteFrame return false.
    _fileType = 1;
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName));
}

bool Sprite::initWithFile(const std::string& filename) {
    // A blank name is only logged here, while the overload with a rectangle asserts; both return
    // false.
    if (filename.empty()) {
        log("Call Sprite::initWithFile with blank resource filename.");
        return false;
    }
    _fileName = filename;
    _fileType = 0;
    TextureCache* cache = textureCache();
    Texture2D* texture = cache ? cache->addImage(filename) : nullptr;
    // Fails before Node::init has run, but with _fileName already stored.
    if (!texture) return false;
    Rect rect;
    rect.size = texture->getContentSize();
    return initWithTexture(texture, rect);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    QLASSERT(!filename.empty(), "Invalid filename");
    if (filename.empty()) return false;
    _fileName = filename;
    _fileType = 0;
    TextureCache* cache = textureCache();
    Texture2D* texture = cache ? cache->addImage(filename) : nullptr;
    if (!texture) return false;
    return initWithTexture(texture, rect);
}

bool Sprite::initWithPolygon(const PolygonInfo& info) {
    TextureCache* cache = textureCache();
    Texture2D* texture = cache ? cache->addImage(info.filename) : nullptr;
    const bool result = initWithTexture(texture);
    if (result) {
        // initWithTexture has pointed the triangles at the sprite's quad, so the mesh has to be
        // copied in after it.
        _polyInfo = info;
        const float factor = contentScaleFactor();
        // The mesh's rectangle is in pixels and a content size in points: 200 pixels at a scale
        // factor of 2 give 100 points.
        Node::setContentSize(Size(info.rect.size.width / factor, info.rect.size.height / factor));
    }
    return result;
}

// --- texture and rectangle ---

void Sprite::setTexture(const std::string& filename) {
    TextureCache* cache = textureCache();
    Texture2D* texture = cache ? cache->addImage(filename) : nullptr;
    setTexture(texture);
    // The offset belonged to the former frame. It is cleared before setTextureRect, which adds it
    // to the place of the corners.
    _unflippedOffsetPositionFromCenter = Vec2::ZERO;
    Rect rect;
    // When the file does not load, the rectangle stays empty, and an unbatched sprite gets the
    // white texture from setTexture(nullptr).
    if (texture) rect.size = texture->getContentSize();
    setTextureRect(rect);
}

void Sprite::setTexture(Texture2D* texture) {
    if (_batchNode) {
        // Textures are compared by their GL name, so two objects that stand for the same GL
        // texture pass.
        Texture2D* batchTexture = _batchNode->getTexture();
        QLASSERT(texture && batchTexture && texture->getName() == batchTexture->getName(),
                 "QLSprite: Batched sprites should use the same texture as the batchnode");
        // A batched sprite draws with the batch's texture whatever it is given.
        return;
    }
    if (texture == nullptr) texture = whiteTexture();
    if (texture == _texture) return;
    // The new texture is retained before the old one is let go, and the blending is then chosen
    // anew, because it depends on whether the texture's alpha is premultiplied.
    QL_SAFE_RETAIN(texture);
    QL_SAFE_RELEASE(_texture);
    _texture = texture;
    updateBlendFunc();
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// The rectangle, in points, is the part of the texture that is drawn; untrimmedSize is the size
// before empty borders were cut off and becomes the content size. The drawn part is then placed
// inside that size by the frame's offset, which is mirrored when the sprite is flipped.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rectRotated = rotated;
    Node::setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    Vec2 relativeOffset = _unflippedOffsetPositionFromCenter;
    if (_flippedX) relativeOffset.x = -relativeOffset.x;
    if (_flippedY) relativeOffset.y = -relativeOffset.y;
    // The offset is measured between centres, hence the half difference. A 40 x 60 part of a 50 x
    // 80 image with offset (3, -5) starts at x = 3 + 5 = 8 and y = -5 + 10 = 5. Flipped in x it
    // starts at -3 + 5 = 2, which leaves 8 on the right instead.
    _offsetPosition.x = relativeOffset.x + (_contentSize.width - _rect.size.width) / 2;
    _offsetPosition.y = relativeOffset.y + (_contentSize.height - _rect.size.height) / 2;

    if (_batchNode) {
        // The corners of a batched sprite are in the batch's space, so they wait for the next
        // update, which has the transform.
        setDirty(true);
    } else {
        placeQuadVertices();
    }
    // This replaces a mesh set earlier, which is why setSpriteFrame and initWithPolygon put theirs
    // in afterwards.
    _polyInfo.setQuad(&_quad);
}

// Lays the corners out in the sprite's own space at depth 0, starting at _offsetPosition. _quad
// then holds the newest corners, so the mark that they are in the atlas is cleared.
void Sprite::placeQuadVertices() {
    const float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
    const float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
    _quad.bottomLeft.position = Vec3(x1, y1, 0);
    _quad.bottomRight.position = Vec3(x2, y1, 0);
    _quad.topLeft.position = Vec3(x1, y2, 0);
    _quad.topRight.position = Vec3(x2, y2, 0);
    _quadCornersInAtlas = false;
}

void Sprite::copyQuadCornersFromAtlas() const {
    // Only positions are copied, since they are the one part written to a slot without passing
    // through _quad. With no slot to read, the corners in _quad stay as they are.
    const ColoredTexturedQuad* slot = _textureAtlas ? _textureAtlas->quadAt(_atlasIndex) : nullptr;
    if (slot) {
        _quad.topLeft.position = slot->topLeft.position;
        _quad.bottomLeft.position = slot->bottomLeft.position;
        _quad.topRight.position = slot->topRight.position;
        _quad.bottomRight.position = slot->bottomRight.position;
    }
    _quadCornersInAtlas = false;
}

void Sprite::setTextureCoords(const Rect& rectInPoints) {
    const Rect rect = rectTimes(rectInPoints, contentScaleFactor());
    // A batched sprite takes its coordinates from the atlas's texture, because that is the one it
    // is drawn with.
    Texture2D* texture = _batchNode ? _textureAtlas->getTexture() : _texture;
    if (!texture) return;
    const float atlasWidth = static_cast<float>(texture->getPixelsWide());
    const float atlasHeight = static_cast<float>(texture->getPixelsHigh());
    // An update that writes corners alone would leave the old coordinates in the slot, so the
    // whole quad is marked to go again.
    _atlasQuadStale = true;
    if (_rectRotated) {
        // A rotated frame lies on its side in the texture, so its height runs along the texture's
        // x and its width along y. With pixels (100, 200, 30, 50) in a 1000 x 1000 texture, left
        // is 0.1, right 0.15, top 0.2 and bottom 0.23.
        float left = rect.origin.x / atlasWidth;
        float right = (rect.origin.x + rect.size.height) / atlasWidth;
        float top = rect.origin.y / atlasHeight;
        float bottom = (rect.origin.y + rect.size.width) / atlasHeight;
        // The sprite's width runs down the texture here, so a flip in x exchanges top and bottom,
        // and a flip in y left and right.
        if (_flippedX) std::swap(top, bottom);
        if (_flippedY) std::swap(left, right);
        _quad.bottomLeft.uv = {left, top};
        _quad.bottomRight.uv = {left, bottom};
        _quad.topLeft.uv = {right, top};
        _quad.topRight.uv = {right, bottom};
    } else {
        // Pixels 20 to 80 of a texture 200 wide give left 0.1 and right 0.4.
        float left = rect.origin.x / atlasWidth;
        float right = (rect.origin.x + rect.size.width) / atlasWidth;
        float top = rect.origin.y / atlasHeight;
        float bottom = (rect.origin.y + rect.size.height) / atlasHeight;
        if (_flippedX) std::swap(left, right);
        if (_flippedY) std::swap(top, bottom);
        // The v coordinate grows downwards through the image while the sprite's y grows upwards,
        // so the lower corners take the larger v.
        _quad.bottomLeft.uv = {left, bottom};
        _quad.bottomRight.uv = {right, bottom};
        _quad.topLeft.uv = {left, top};
        _quad.topRight.uv = {right, top};
    }
}

// --- frames ---

void Sprite::setSpriteFrame(const std::string& spriteFrameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    QLASSERT(frame != nullptr, ("Invalid spriteFrameName :" + spriteFrameName).c_str());
    // An unknown name leaves the present frame showing.
    if (frame) setSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    QLASSERT(frame != nullptr, "Invalid spriteFrame");
    if (!frame) return;
    // Only the retaining is skipped for the frame already held. Its offset, rectangle and mesh are
    // applied again below, as the sprite may have been given others since.
    if (frame != _spriteFrame) {
        frame->retain();
        QL_SAFE_RELEASE(_spriteFrame);
        _spriteFrame = frame;
    }
    _unflippedOffsetPositionFromCenter = frame->getOffset();
    Texture2D* texture = frame->getTexture();
    if (texture != _texture) setTexture(texture);
    _rectRotated = frame->isRotated();
    setTextureRect(frame->getRect(), _rectRotated, frame->getOriginalSize());
    // The mesh goes in after setTextureRect, whose setQuad would replace it.
    if (frame->hasPolygonInfo()) {
        _polyInfo = frame->getPolygonInfo();
        // The mesh comes with white vertices: give it the sprite's colour.
        updateColor();
    }
}

// A frame counts as displayed when its rectangle, GL texture name and offset match; rotation and
// original size are not compared.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    Texture2D* texture = frame->getTexture();
    if (!texture || !_texture) return false;
    const Vec2& offset = frame->getOffset();
    return rectsNearlyEqual(frame->getRect(), _rect) && texture->getName() == _texture->getName() &&
           nearlyEqual(offset.x, _unflippedOffsetPositionFromCenter.x) &&
           nearlyEqual(offset.y, _unflippedOffsetPositionFromCenter.y);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (_spriteFrame) return _spriteFrame;
    const float factor = contentScaleFactor();
    // Without a stored frame, one is built from the present state, with points turned back into
    // pixels. It is not kept in _spriteFrame, so each such call builds another.
    return SpriteFrame::createWithTexture(
        _texture, rectTimes(_rect, factor), _rectRotated,
        Vec2(_unflippedOffsetPositionFromCenter.x * factor, _unflippedOffsetPositionFromCenter.y * factor),
        Size(_contentSize.width * factor, _contentSize.height * factor));
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, ssize_t frameIndex) {
    QLASSERT(!animationName.empty(), "QLSprite#setDisplayFrameWithAnimationName. animationName must not be nullptr");
    if (animationName.empty()) return;
    Animation* animation = AnimationCache::getInstance()->getAnimation(animationName);
    QLASSERT(animation != nullptr, "QLSprite#setDisplayFrameWithAnimationName: Frame not found");
    if (!animation) return;
    const Vector<AnimationFrame*>& frames = animation->getFrames();
    // For four frames the valid indices are 0 to 3. Outside the range the present frame stays.
    if (frameIndex < 0 || frameIndex >= frames.size()) {
        QLASSERT(false, "index out of range in getObjectAtIndex()");
        return;
    }
    AnimationFrame* frame = frames.at(frameIndex);
    QLASSERT(frame != nullptr, "QLSprite#setDisplayFrame. Invalid frame");
    if (frame) setSpriteFrame(frame->getSpriteFrame());
}

// --- blending and colour ---

void Sprite::updateBlendFunc() {
    QLASSERT(!_batchNode, "QLSprite: updateBlendFunc doesn't work when the sprite is rendered using a SpriteBatchNode");
    if (_batchNode) return;
    // With straight alpha the blending multiplies the colour by alpha, so the vertex colour must
    // stay unscaled or opacity would count twice. With premultiplied alpha the blending does not,
    // so updateColor scales the colour itself. A missing texture counts as straight alpha.
    if (!_texture || !_texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        setOpacityModifyRGB(false);
    } else {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
        setOpacityModifyRGB(true);
    }
}

void Sprite::setOpacityModifyRGB(bool modify) {
    if (_opacityModifyRGB == modify) return;
    _opacityModifyRGB = modify;
    updateColor();
}

void Sprite::updateColor() {
    // Starts from the displayed colour and opacity and gives every vertex of the present mesh the
    // same colour.
    Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (_opacityModifyRGB) {
        const float alpha = _displayedOpacity / 255.0f;
        // The product is cut down to a whole number: red 200 at opacity 128 becomes 200 * 128 /
        // 255 = 100.4, stored as 100.
        color.r = static_cast<uint8_t>(color.r * alpha);
        color.g = static_cast<uint8_t>(color.g * alpha);
        color.b = static_cast<uint8_t>(color.b * alpha);
    }
    ColoredTexturedVertex* verts = _polyInfo.triangles.vertices;
    for (ssize_t i = 0; i < _polyInfo.triangles.vertexCount; ++i) verts[i].color = color;
    if (_batchNode) {
        if (_atlasIndex != -1) {
            // updateQuad writes the whole quad. Were the corners not read back first, outdated
            // ones from _quad would overwrite the newer ones in the slot.
            readQuadCornersBack();
            _textureAtlas->updateQuad(&_quad, _atlasIndex);
        } else {
            // The sprite has no slot yet, so the colour waits in _quad for the next update.
            setDirty(true);
        }
    }
}

// --- flips and mesh ---

void Sprite::flipVertices(bool horizontal) {
    // The corners are about to be mirrored in place, so _quad has to hold the newest ones.
    readQuadCornersBack();
    ColoredTexturedVertex* verts = _polyInfo.triangles.vertices;
    for (ssize_t i = 0; i < _polyInfo.triangles.vertexCount; ++i) {
        Vec3& p = verts[i].position;
        if (horizontal) {
            // Mirrors within the content size: at width 50, corners at 8 and 48 move to 42 and 2.
            // Each vertex keeps its texture coordinates, and that turns the picture round.
            p.x = _contentSize.width - p.x;
        } else {
            p.y = _contentSize.height - p.y;
        }
    }
    if (_textureAtlas) {
        // In a batch the next update lays the corners out afresh from _offsetPosition, so the
        // mirroring has to come from the texture coordinates. Marking both stale sends the update
        // through setTextureCoords, which reads the flip flags.
        _texCoordsStale = _atlasQuadStale = true;
        setDirty(true);
    }
}

void Sprite::setFlippedX(bool flippedX) {
    if (_flippedX == flippedX) return;
    _flippedX = flippedX;
    flipVertices(true);
}

void Sprite::setFlippedY(bool flippedY) {
    if (_flippedY == flippedY) return;
    _flippedY = flippedY;
    flipVertices(false);
}

// Swaps the mesh only: texture, content size and the mesh's own vertex colours stay as they are.
// The mesh lasts until the next setTextureRect points the triangles back at the quad.
void Sprite::setPolygonInfo(const PolygonInfo& info) { _polyInfo = info; }

// --- drawing ---

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_texture || !renderer) return;
    // The visibility test is kept in _insideBounds from draw to draw and repeated only when the
    // flags call for it.
    if (isCullingStale(flags)) _insideBounds = renderer->checkVisibility(transform, _contentSize);
    if (!_insideBounds) return;
    // A visit hands over the node's own model-view, which stays as it is until the frame is
    // rendered: the command refers to it. Any other matrix is copied.
    if (&transform == &_modelViewTransform) {
        _trianglesCommand.initReferencingModelView(_globalZOrder, _texture->getName(), getGLProgramState(), _blendFunc,
                                                   _polyInfo.triangles, transform, flags);
    } else {
        _trianglesCommand.init(_globalZOrder, _texture->getName(), getGLProgramState(), _blendFunc,
                               _polyInfo.triangles, transform, flags);
    }
    // The command is a member handed over by address, so queuing it allocates nothing, but the
    // sprite has to outlive the renderer's use of it.
    renderer->addCommand(&_trianglesCommand);
}

std::string Sprite::getDescription() const {
    Texture2D* texture = _batchNode && _textureAtlas ? _textureAtlas->getTexture() : _texture;
    char text[80];
    snprintf(text, sizeof text, "<Sprite | Tag = %d, TextureID = %d>", _tag,
             texture ? static_cast<int>(texture->getName()) : 0);
    return text;
}

// --- batch mode ---

void Sprite::setBatchNode(SpriteBatchNode* batchNode) {
    _batchNode = batchNode;
    if (!_batchNode) {
        // -1 stands for no slot; updateColor tests for it before it touches the atlas.
        _atlasIndex = -1;
        _textureAtlas = nullptr;
        _recursiveDirty = false;
        setDirty(false);
        // Whatever batch-space corners were left in _quad are replaced by ones in the sprite's own
        // space, as draw needs them.
        placeQuadVertices();
    } else {
        // This has to run while _textureAtlas still names the former atlas, because the corners
        // are read from there.
        readQuadCornersBack();
        _transformToBatch = Mat4::IDENTITY;
        _transformToBatchShape = kBatchTransformUnturned;
        // The identity's diagonal is not this node's scale.
        _scaleOrDepthMoved = true;
        _textureAtlas = _batchNode->getTextureAtlas();
        // The slot in the new atlas knows nothing of this sprite, so its first update must write
        // coordinates and colours along with the corners.
        _texCoordsStale = _atlasQuadStale = true;
    }
}

// The shortest way to move a batched sprite: it writes four corners into the slot and skips
// everything else. It returns false before changing anything when a condition fails, and
// updateChildrenOfBatch then calls updateTransform instead. The caller has to mark the atlas
// dirty.
inline bool Sprite::updateMovedChildInBatch(const SpriteBatchNode* batch, const TextureAtlas* atlas,
                                            ColoredTexturedQuad* quads, ssize_t total) {
    // _plainSprite is above 0 only once updateTransformInBatch has found the object to be exactly
    // a Sprite, so a first update fails here. In the last test an index of -1 becomes a huge
    // unsigned number and fails like one past the end.
    if (_plainSprite <= 0 || !_dirty || _atlasQuadStale || _transformToBatchShape == kBatchTransformGeneral ||
        _batchNode != batch ||
        _textureAtlas != atlas || !_visible || !_transformDirty || !_unturned || _hasChildren ||
        static_cast<size_t>(_atlasIndex) >= static_cast<size_t>(total))
        return false;
    _shouldBeHidden = false;
    // Only the scale and translation of the transform to the batch move: the rest holds the
    // unturned shape already. The translation is kept apart (on this line) and the matrix is
    // written only when the scale or the depth moved since it last was.
    float* m = _transformToBatch.m;
    const bool writeScaleAndDepth = _scaleOrDepthMoved;
    ColoredTexturedQuad* slot = &quads[_atlasIndex];
#if QL_MATH_SSE
    // writeUnturnedScaleAndTranslation and placeCornersInBatch in SSE lanes (x in lane 0, y in
    // lane 1), with the transform's values in registers: the same operations in the same order
    // (the corners' products by the zeros off the diagonal kept), so the same results.
    const __m128 zero = _mm_setzero_ps();
    // Loads two neighbouring floats into lanes 0 and 1 and leaves zero in the upper two, so x and
    // y must be adjacent in each field read this way.
    auto pair = [zero](const float* p) { return _mm_loadl_pi(zero, reinterpret_cast<const __m64*>(p)); };
    const __m128 anchorInPoints = pair(&_anchorPointInPoints.x);
    __m128 position = pair(&_position.x);
    if (_ignoreAnchorPointForPosition) position = _mm_add_ps(position, anchorInPoints);
    const __m128 scale = pair(&_scaleX);
    const __m128 anchor = _mm_mul_ps(anchorInPoints, scale);
    const __m128 moved = _anchorInPointsNonZero ? _mm_sub_ps(position, anchor) : position;
    // Adding and taking away the anchor again cancels on paper but not in rounding, so shortening
    // it could change the last bits. With position 100, anchor 25 and scale 2, the scaled anchor
    // is 50, moved is 50 and the translation is 50.
    const __m128 translation = _mm_sub_ps(_mm_add_ps(moved, anchor), anchor);
    const float z = _positionZ;
    if (writeScaleAndDepth) {
        m[0] = _scaleX;
        m[5] = _scaleY;
        m[10] = _scaleZ;
        m[14] = z;
    }
    _mm_storel_pi(reinterpret_cast<__m64*>(_transformToBatchTranslation), translation);
    const __m128 low = pair(&_offsetPosition.x);
    // An offset of (8, 5) and a size of 40 x 60 give the lanes 8, 5, 48, 65.
    const __m128 box = _mm_movelh_ps(low, _mm_add_ps(low, pair(&_rectSize.width)));  // x1 y1 x2 y2
    // The lanes of xs and ys name the corners in the order top left, bottom left, top right,
    // bottom right: x1 x1 x2 x2 against y2 y1 y2 y1. The stores below rely on this order.
    const __m128 xs = _mm_shuffle_ps(box, box, _MM_SHUFFLE(2, 2, 0, 0));
    const __m128 ys = _mm_shuffle_ps(box, box, _MM_SHUFFLE(1, 3, 1, 3));
    // Four x values at once: with scale 2 and translation 50, x1 = 8 becomes 66 and x2 = 48
    // becomes 146.
    const __m128 px = _mm_add_ps(_mm_add_ps(_mm_mul_ps(xs, _mm_shuffle_ps(scale, scale, _MM_SHUFFLE(0, 0, 0, 0))),
                                            _mm_mul_ps(ys, zero)),
                                 _mm_shuffle_ps(translation, translation, _MM_SHUFFLE(0, 0, 0, 0)));
    const __m128 py = _mm_add_ps(_mm_add_ps(_mm_mul_ps(xs, zero),
                                            _mm_mul_ps(ys, _mm_shuffle_ps(scale, scale, _MM_SHUFFLE(1, 1, 1, 1)))),
                                 _mm_shuffle_ps(translation, translation, _MM_SHUFFLE(1, 1, 1, 1)));
    // Interleaving pairs each x with its y, so every half of lo and hi is one corner and can be
    // stored as two floats. Depth is the third float and is written separately.
    const __m128 lo = _mm_unpacklo_ps(px, py);
    const __m128 hi = _mm_unpackhi_ps(px, py);
    _mm_storel_pi(reinterpret_cast<__m64*>(&slot->topLeft.position.x), lo);
    _mm_storeh_pi(reinterpret_cast<__m64*>(&slot->bottomLeft.position.x), lo);
    _mm_storel_pi(reinterpret_cast<__m64*>(&slot->topRight.position.x), hi);
    _mm_storeh_pi(reinterpret_cast<__m64*>(&slot->bottomRight.position.x), hi);
    slot->topLeft.position.z = slot->bottomLeft.position.z = slot->topRight.position.z =
        slot->bottomRight.position.z = z;
#else
    // The matrix is built in a local array, because the sprite's own takes only the scale and
    // depth, and those only when they moved.
    float shape[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    writeUnturnedScaleAndTranslation(shape);
    if (writeScaleAndDepth) {
        m[0] = shape[0];
        m[5] = shape[5];
        m[10] = shape[10];
        m[14] = shape[14];
    }
    _transformToBatchTranslation[0] = shape[12];
    _transformToBatchTranslation[1] = shape[13];
    placeCornersInBatch(shape, slot);
#endif
    _scaleOrDepthMoved = false;
    // Records that the matrix no longer holds the current translation, so a reader has to take x
    // and y from _transformToBatchTranslation.
    _transformToBatchShape = kBatchTransformTranslationApart;
    // From here the newest corners are in the slot alone, and _quad is behind until they are read
    // back.
    _quadCornersInAtlas = true;
    _recursiveDirty = false;
    _dirty = false;
    return true;
}

// Updates all children of a batch in one pass. The fast path writes to the slots without marking
// the atlas, which is marked once at the end, while children it turns down go through
// updateTransform.
void Sprite::updateChildrenOfBatch(const SpriteBatchNode* batch, TextureAtlas* atlas, const Vector<Node*>& children) {
    // The pointer and the count are taken once for the whole loop, so no child's update may resize
    // the atlas.
    ColoredTexturedQuad* quads = atlas->getQuadsUnmarked();
    const ssize_t total = atlas->getTotalQuads();
    bool wrote = false;
    // The sprites lie apart in memory, where no prefetcher guesses them: the two lines the common
    // update reads of a sprite are asked for some children ahead, far enough for a loaded
    // machine's memory (six ahead still waited for most of them).
    constexpr ssize_t kAhead = 16;
    const ssize_t count = children.size();
    const auto first = children.begin();
    for (ssize_t i = 0; i < count; ++i) {
        // The last 16 children have nothing that far ahead of them: with 20 children only the
        // first four steps fetch.
        if (i + kAhead < count) {
            const auto* ahead = static_cast<const Sprite*>(first[i + kAhead]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(&ahead->_textureAtlas);
        }
        Node* child = first[i];
        // A batch node's children are sprites (its addChild admits nothing else).
        if (static_cast<Sprite*>(child)->updateMovedChildInBatch(batch, atlas, quads, total)) {
            wrote = true;
        } else {
            child->updateTransform();
        }
    }
    // Without this mark the atlas would not know that its vertices changed.
    if (wrote) atlas->setDirty(true);
}

void Sprite::updateTransform() {
    // The common case without the general path's frame: a moved, unturned, childless plain
    // Sprite (so its dirty mark and transform are its own and Node's) straight under its batch,
    // whose slot holds the rest of its quad. The same work as the general path below.
    if (_plainSprite > 0 && _batchNode && _dirty && _visible && _transformDirty && _unturned && !_atlasQuadStale &&
        _textureAtlas && (!_parent || _parent == _batchNode) && !hasChildren()) {
        // With no slot at this index, nothing has been changed yet and the general path takes
        // over.
        if (ColoredTexturedQuad* slot = _textureAtlas->quadToUpdate(_atlasIndex)) {
            _shouldBeHidden = false;
            // The whole matrix is written here, so it does not matter what shape it had. It is
            // left unturned, which lets the next pass of the batch take updateMovedChildInBatch.
            writeUnturnedTransform(_transformToBatch.m);
            _transformToBatchShape = kBatchTransformUnturned;
            _scaleOrDepthMoved = false;
            placeCornersInBatch(slot);
            _quadCornersInAtlas = true;
            _recursiveDirty = false;
            _dirty = false;
            return;
        }
    }
    updateTransformInBatch();
}

void Sprite::updateTransformInBatch() {
    QLASSERT(_batchNode, "updateTransform is only valid when Sprite is being rendered using an SpriteBatchNode");
    if (!_batchNode) return;
    if (isDirty()) {
        // Stays null when the parent is the batch itself or is no Sprite.
        Sprite* spriteParent = (_parent && _parent != _batchNode) ? dynamic_cast<Sprite*>(_parent) : nullptr;
        // A hidden sprite keeps its slot but folds its four corners into one point, so nothing of
        // it is drawn. _shouldBeHidden passes this on to sprites below, which relies on a parent
        // being updated before its children.
        if (!_visible || (spriteParent && spriteParent->_shouldBeHidden)) {
            _quad.bottomLeft.position = _quad.bottomRight.position = _quad.topLeft.position =
                _quad.topRight.position = Vec3(0, 0, 0);
            _quadCornersInAtlas = false;
            _shouldBeHidden = true;
        } else {
            _shouldBeHidden = false;
            if (!_parent || _parent == _batchNode) {
                // Below 0 means not yet known, and the answer is kept after the first update. In
                // the constructor typeid would name Sprite even for a subclass, so the question
                // can only be asked later.
                if (_plainSprite < 0) _plainSprite = typeid(*this) == typeid(Sprite) ? 1 : 0;
                if (_transformDirty && _unturned && _plainSprite) {
                    // Built straight into the transform to the batch, the same matrix as the
                    // node's own would be; that one is built when it is asked for.
                    writeUnturnedTransform(_transformToBatch.m);
                    _transformToBatchShape = kBatchTransformUnturned;
                    _scaleOrDepthMoved = false;
                } else {
                    _transformToBatch = getNodeToParentTransform();
                    _transformToBatchShape = kBatchTransformGeneral;
                }
            } else {
                QLASSERT(spriteParent, "Logic error in Sprite. Parent must be a Sprite");
                _transformToBatchShape = kBatchTransformGeneral;
                if (spriteParent) {
                    // The child's own transform applies first, then the parent's into the batch,
                    // so the parent must be up to date already. Its getter is used because its
                    // translation may be held apart from its matrix.
                    _transformToBatch = spriteParent->getTransformToBatch() * getNodeToParentTransform();
                } else {
                    _transformToBatch = getNodeToParentTransform();
                }
            }
            // The slot holds the rest of the quad already: the corners go there alone, and the
            // quad reads them back when asked.
            ColoredTexturedQuad* slot =
                !_atlasQuadStale && _textureAtlas ? _textureAtlas->quadToUpdate(_atlasIndex) : nullptr;
            // Without a usable slot the corners go into _quad, and the whole quad follows below.
            placeCornersInBatch(slot ? slot : &_quad);
            _quadCornersInAtlas = slot != nullptr;
            if (slot) {
                _recursiveDirty = false;
                setDirty(false);
                // The early return still has to pass the update on to the children.
                if (!_children.empty()) Node::updateTransform();
                return;
            }
            // Has to happen before updateQuad, which copies the coordinates together with the
            // corners.
            if (_texCoordsStale) {
                setTextureCoords(_rect);
                _texCoordsStale = false;
            }
        }
        if (_textureAtlas) {
            _textureAtlas->updateQuad(&_quad, _atlasIndex);
            // A slot outside the atlas was not written: the whole quad goes again next time.
            _atlasQuadStale = _textureAtlas->quadAt(_atlasIndex) == nullptr;
        }
        _recursiveDirty = false;
        setDirty(false);
    }
    // Runs for a clean sprite too, since a child may have changed by itself.
    if (!_children.empty()) Node::updateTransform();
}

// The value given holds for this sprite; sprites below are marked dirty in either case. Their
// transform to the batch contains this one's, so their quads go out of date with it.
void Sprite::setDirtyRecursively(bool value) {
    _recursiveDirty = value;
    setDirty(value);
    for (Node* child : _children) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) sprite->setDirtyRecursively(true);
    }
}

void Sprite::setReorderChildDirtyRecursively() {
    // An order already marked ends the climb. This also keeps the walk short, because every
    // ancestor reached by the loop climbs on by itself and later steps find the marks set.
    if (_childOrderDirty) return;
    _childOrderDirty = true;
    for (Node* node = _parent; node && node != _batchNode; node = node->getParent()) {
        if (auto* sprite = dynamic_cast<Sprite*>(node)) sprite->setReorderChildDirtyRecursively();
    }
}


// --- geometry setters: Node's work, then the batch quad marked for rewriting ---

void Sprite::setScaleX(float scaleX) {
    Node::setScaleX(scaleX);
    markDirtyAfterGeometryChange();
}
void Sprite::setScaleY(float scaleY) {
    Node::setScaleY(scaleY);
    markDirtyAfterGeometryChange();
}
void Sprite::setScale(float scale) {
    Node::setScale(scale);
    markDirtyAfterGeometryChange();
}
void Sprite::setScale(float scaleX, float scaleY) {
    Node::setScale(scaleX, scaleY);
    markDirtyAfterGeometryChange();
}
// Forwards to the two-number overload, so both forms of moving a sprite take the same path.
void Sprite::setPosition(const Vec2& position) { setPosition(position.x, position.y); }
void Sprite::setPositionZ(float positionZ) {
    // Depth is part of each corner written to the atlas, so a change in z alone also needs a new
    // quad.
    Node::setPositionZ(positionZ);
    markDirtyAfterGeometryChange();
}
void Sprite::setSkewX(float skewX) {
    Node::setSkewX(skewX);
    markDirtyAfterGeometryChange();
}
void Sprite::setSkewY(float skewY) {
    Node::setSkewY(skewY);
    markDirtyAfterGeometryChange();
}
void Sprite::setAnchorPoint(const Vec2& anchorPoint) {
    // Moving the anchor shifts the picture though the position stays, so the corners have to be
    // written again.
    Node::setAnchorPoint(anchorPoint);
    markDirtyAfterGeometryChange();
}
void Sprite::setVisible(bool visible) {
    // Visibility counts as geometry in a batch, because hiding works by folding the corners
    // together in the slot.
    Node::setVisible(visible);
    markDirtyAfterGeometryChange();
}
void Sprite::setRotation(float rotation) {
    Node::setRotation(rotation);
    markDirtyAfterGeometryChange();
}
void Sprite::setRotationSkewX(float rotationX) {
    Node::setRotationSkewX(rotationX);
    markDirtyAfterGeometryChange();
}
void Sprite::setRotationSkewY(float rotationY) {
    Node::setRotationSkewY(rotationY);
    markDirtyAfterGeometryChange();
}

void Sprite::setLocalZOrder(int localZOrder) {
    if (localZOrder == _localZOrder) return;
    // The parent is asked before the value is stored: a batch node skips a reorder to the Z
    // the child already has, which would leave its atlas in the old order.
    if (_parent) _parent->reorderChild(this, localZOrder);
    // Stored here as well because a sprite without a parent has nobody to do it.
    _localZOrder = localZOrder;
    if (_eventDispatcher) _eventDispatcher->setDirtyForNode(this);
}

void Sprite::ignoreAnchorPointForPosition(bool ignore) {
    QLASSERT(!_batchNode, "ignoreAnchorPointForPosition is invalid in Sprite");
    // A batched sprite keeps the setting it had; it has to be chosen before the sprite joins a
    // batch.
    if (_batchNode) return;
    Node::ignoreAnchorPointForPosition(ignore);
}

// --- children ---

bool Sprite::joinBatchAsChild(Node* child, const char* textureMismatchMessage) {
    QLASSERT(child != nullptr, "Argument must be non-nullptr");
    if (!child) return false;
    // True tells addChild to carry on. Without a batch there is nothing to join, and a child that
    // already has a parent is left for Node::addChild to deal with.
    if (!_batchNode || child->getParent()) return true;
    auto* childSprite = dynamic_cast<Sprite*>(child);
    QLASSERT(childSprite, "QLSprite only supports Sprites as children when using SpriteBatchNode");
    if (!childSprite) return false;
    const bool sameTexture = childSprite->getTexture()->getName() == _textureAtlas->getTexture()->getName();
    QLASSERT(sameTexture, textureMismatchMessage);
    if (!sameTexture) return false;
    // Room is checked before anything is changed, so a refusal leaves the batch and the child as
    // they were.
    if (!_batchNode->hasRoomFor(childSprite)) return false;
    // The child gets its slot before Node::addChild puts it into _children. Its final place in the
    // atlas comes from the sort that the order mark below asks for.
    _batchNode->appendChild(childSprite);
    if (!_childOrderDirty) setReorderChildDirtyRecursively();
    return true;
}

void Sprite::addChild(Node* child, int localZOrder, int tag) {
    // A child that the batch turns down is not added to the sprite either.
    if (!joinBatchAsChild(child, "childSprite's texture name should be equal to _textureAtlas's texture name!")) return;
    Node::addChild(child, localZOrder, tag);
}

void Sprite::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!joinBatchAsChild(child, "childSprite's texture name should be equal to _textureAtlas's texture name.")) return;
    Node::addChild(child, localZOrder, name);
}

void Sprite::reorderChild(Node* child, int localZOrder) {
    QLASSERT(child != nullptr, "child must be non null");
    if (!child) return;
    QLASSERT(_children.contains(child), "child does not belong to this");
    if (!_children.contains(child)) return;
    // The first reorder since the last sort marks the sprites up to the batch and tells the batch
    // itself; later ones find the mark set and skip this.
    if (_batchNode && !_childOrderDirty) {
        setReorderChildDirtyRecursively();
        _batchNode->markChildOrderDirty(true);
    }
    Node::reorderChild(child, localZOrder);
}

void Sprite::removeChild(Node* child, bool cleanup) {
    // The slot is given back before Node::removeChild, which may drop the last reference to the
    // child. Checking _children keeps a stranger's slot untouched.
    if (_batchNode && child && _children.contains(child)) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) _batchNode->removeSpriteFromAtlas(sprite);
    }
    Node::removeChild(child, cleanup);
}

void Sprite::removeAllChildrenWithCleanup(bool cleanup) {
    if (_batchNode) {
        // The slots go while the children are still listed. The loop walks _children itself, so
        // removeSpriteFromAtlas must not change that list.
        for (Node* child : _children) {
            if (auto* sprite = dynamic_cast<Sprite*>(child)) _batchNode->removeSpriteFromAtlas(sprite);
        }
    }
    Node::removeAllChildrenWithCleanup(cleanup);
}

void Sprite::sortAllChildren() {
    if (!_childOrderDirty) return;
    // std::sort does not keep equal elements in order, so the order of children with the same Z
    // rests on nodeComparisonLess telling them apart.
    std::sort(_children.begin(), _children.end(), nodeComparisonLess);
    if (_batchNode) {
        // In a batch the order of the whole tree decides the order of the slots, so the levels
        // below are sorted at once; each returns early if its own order is unmarked.
        for (Node* child : _children) child->sortAllChildren();
    }
    _childOrderDirty = false;
}

NS_QL_END
