#include "quillon/ui/UIScale9Sprite.h"

#include <cfloat>
#include <cmath>

#include "quillon/2d/QLPolygonInfo.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLSpriteBatchNode.h"
#include "quillon/2d/QLSpriteFrame.h"
#include "quillon/2d/QLSpriteFrameCache.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLMacros.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"

namespace quillon::ui {

namespace {
bool scale9IsZeroRect(const Rect& r) { return r.equals(Rect::ZERO); }

// The four slice edges along one axis from `start`: the near cap, the centre and the far cap.
// Caps wider than the whole collapse the centre and share the whole length.
void scale9SpriteSliceEdges(float start, float nearCap, float centre, float farCap, float whole, float edges[4]) {
    if (centre >= 0) {
        edges[0] = start;
        edges[1] = start + nearCap;
        edges[2] = start + nearCap + centre;
        edges[3] = start + nearCap + centre + farCap;
        return;
    }
    const float caps = nearCap + farCap;
    const float scale = caps > 0 ? whole / caps : 0.0f;
    const float inner = start + nearCap * scale;
    edges[0] = start;
    edges[1] = inner;
    edges[2] = inner;
    edges[3] = inner + farCap * scale;
}
}  // namespace

Scale9Sprite::Scale9Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Scale9Sprite::~Scale9Sprite() {
    freeSliceArrays();
    QL_SAFE_RELEASE_NULL(_scale9Image);
}

Scale9Sprite* Scale9Sprite::create() { return createAutoreleased<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return createAutoreleased<Scale9Sprite>([&](Scale9Sprite* s) { return s->initWithFile(file); });
}

// --- initialisers ---

bool Scale9Sprite::init() { return init(nullptr, Rect::ZERO, Rect::ZERO); }

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return init(Sprite::create(file), rect, capInsets);
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect) { return initWithFile(file, rect, Rect::ZERO); }

bool Scale9Sprite::initWithFile(const Rect& capInsets, const std::string& file) {
    return initWithFile(file, Rect::ZERO, capInsets);
}

bool Scale9Sprite::initWithFile(const std::string& file) { return initWithFile(file, Rect::ZERO); }

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets) {
    if (!spriteFrame) return init(nullptr, Rect::ZERO, capInsets);
    QLREPORT(spriteFrame->getTexture() != nullptr, "QLTexture must be not nil");
    Sprite* sprite = Sprite::createWithSpriteFrame(spriteFrame);
    QLREPORT(sprite != nullptr, "sprite must be not nil");
    return init(sprite, spriteFrame->getRect(), spriteFrame->isRotated(), spriteFrame->getOffset(),
                spriteFrame->getOriginalSize(), capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame) {
    // Without a frame there is nothing to show; the report says why and the node stays empty.
    QLREPORT(spriteFrame != nullptr, "Invalid spriteFrame for sprite");
    if (!spriteFrame) return false;
    return initWithSpriteFrame(spriteFrame, Rect::ZERO);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    QLREPORT(cache != nullptr, "SpriteFrameCache::getInstance() must be non-NULL");
    if (!cache) return false;
    SpriteFrame* frame = cache->getSpriteFrameByName(spriteFrameName);
    QLREPORT(frame != nullptr, "QLSpriteFrame must be non-NULL");
    if (!frame) return false;
    return initWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& spriteFrameName) {
    return initWithSpriteFrameName(spriteFrameName, Rect::ZERO);
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets) {
    return init(sprite, rect, rotated, Vec2::ZERO, rect.size, capInsets);
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, const Rect& capInsets) {
    return init(sprite, rect, false, capInsets);
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize,
                        const Rect& capInsets) {
    if (!sprite) return true;
    Rect insets = capInsets;
    Texture2D* texture = sprite->getTexture();
    if (texture && texture->hasNinePatchInfo()) {
        const Rect textureInsets = texture->getSpriteFrameCapInset(sprite->getSpriteFrame());
        if (!scale9IsZeroRect(textureInsets)) {
            _isPatch9 = true;
            if (scale9IsZeroRect(insets)) insets = textureInsets;
        }
    }
    return updateWithSprite(sprite, rect, rotated, offset, originalSize, insets);
}

bool Scale9Sprite::initWithBatchNode(SpriteBatchNode* batchNode, const Rect& rect, bool rotated, const Rect& capInsets) {
    Sprite* sprite = batchNode ? Sprite::createWithTexture(batchNode->getTexture()) : nullptr;
    return init(sprite, rect, rotated, capInsets);
}

bool Scale9Sprite::initWithBatchNode(SpriteBatchNode* batchNode, const Rect& rect, const Rect& capInsets) {
    return initWithBatchNode(batchNode, rect, false, capInsets);
}

// --- image ---

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets) {
    return updateWithSprite(sprite, rect, rotated, Vec2::ZERO, rect.size, capInsets);
}

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& textureRect, bool rotated, const Vec2& offset,
                                    const Size& originalSize, const Rect& capInsets) {
    freeSliceArrays();
    Texture2D* texture = sprite ? sprite->getTexture() : nullptr;
    if (texture && texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
        setOpacityModifyRGB(true);
    } else {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        setOpacityModifyRGB(false);
    }
    if (!sprite) {
        QL_SAFE_RELEASE_NULL(_scale9Image);
    } else {
        SpriteFrame* frame = sprite->getSpriteFrame();
        if (!frame) return false;
        if (!_scale9Image) {
            _scale9Image = sprite;
            _scale9Image->retain();
        } else if (_scale9Image != sprite) {
            _scale9Image->setSpriteFrame(frame);
        }
    }
    if (!_scale9Image) return false;

    Rect rect = textureRect;
    if (scale9IsZeroRect(rect)) {
        Texture2D* imageTexture = _scale9Image->getTexture();
        const Size textureSize = imageTexture ? imageTexture->getContentSize() : Size::ZERO;
        rect = Rect(0, 0, textureSize.width, textureSize.height);
    }
    Size size = originalSize;
    if (size.equals(Size::ZERO)) size = rect.size;
    _capInsets = capInsets;
    _spriteRect = rect;
    _offset = offset;
    _spriteFrameRotated = rotated;
    _originalSize = size;
    _preferredSize = size;
    if (_scale9Enabled) {
        _scale9Image->setAnchorPoint(Vec2::ZERO);
        _scale9Image->setPosition(Vec2::ZERO);
        _sliceSpriteDirty = true;
    }
    _scale9Image->setBlendFunc(_blendFunc);
    setState(_brightState);
    if (_isPatch9) size = Size(size.width - 2, size.height - 2);
    setContentSize(size);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets) {
    if (!spriteFrame) return;
    Sprite* sprite = Sprite::createWithTexture(spriteFrame->getTexture());
    updateWithSprite(sprite, spriteFrame->getRect(), spriteFrame->isRotated(), spriteFrame->getOffset(),
                     spriteFrame->getOriginalSize(), capInsets);
    _insetLeft = capInsets.origin.x;
    _insetTop = capInsets.origin.y;
    _insetRight = _originalSize.width - _insetLeft - capInsets.size.width;
    _insetBottom = _originalSize.height - _insetTop - capInsets.size.height;
}

void Scale9Sprite::setBlendFunc(const BlendFunc& blendFunc) {
    _blendFunc = blendFunc;
    if (_scale9Image) _scale9Image->setBlendFunc(blendFunc);
}

void Scale9Sprite::resetRender() {
    freeSliceArrays();
    QL_SAFE_RELEASE_NULL(_scale9Image);
}

void Scale9Sprite::freeSliceArrays() {
    delete[] _sliceVertices;
    _sliceVertices = nullptr;
    delete[] _sliceIndices;
    _sliceIndices = nullptr;
    _sliceTriangles = TrianglesCommand::TriangleList();
}

// --- insets and size ---

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    const Size contentSize = _contentSize;
    updateWithSprite(_scale9Image, _spriteRect, _spriteFrameRotated, _offset, _originalSize, capInsets);
    _insetLeft = capInsets.origin.x;
    _insetTop = capInsets.origin.y;
    _insetRight = _originalSize.width - _insetLeft - capInsets.size.width;
    _insetBottom = _originalSize.height - _insetTop - capInsets.size.height;
    setContentSize(contentSize);
}

void Scale9Sprite::updateCapInset() {
    const Rect insets(_insetLeft, _insetTop, _originalSize.width - _insetLeft - _insetRight,
                      _originalSize.height - _insetTop - _insetBottom);
    setCapInsets(insets);
}

void Scale9Sprite::setInsetLeft(float insetLeft) {
    _insetLeft = insetLeft;
    updateCapInset();
}

void Scale9Sprite::setInsetTop(float insetTop) {
    _insetTop = insetTop;
    updateCapInset();
}

void Scale9Sprite::setInsetRight(float insetRight) {
    _insetRight = insetRight;
    updateCapInset();
}

void Scale9Sprite::setInsetBottom(float insetBottom) {
    _insetBottom = insetBottom;
    updateCapInset();
}

void Scale9Sprite::setContentSize(const Size& size) {
    if (_contentSize.equals(size)) return;
    Node::setContentSize(size);
    _preferredSize = size;
    _sliceSpriteDirty = true;
    adjustNoneScale9ImagePosition();
}

void Scale9Sprite::setAnchorPoint(const Vec2& anchorPoint) {
    Node::setAnchorPoint(anchorPoint);
    if (!_scale9Enabled && _scale9Image) {
        _nonSliceSpriteAnchor = anchorPoint;
        _scale9Image->setAnchorPoint(anchorPoint);
        adjustNoneScale9ImagePosition();
    }
}

void Scale9Sprite::adjustNoneScale9ImagePosition() {
    if (!_scale9Image || _scale9Enabled) return;
    _scale9Image->setAnchorPoint(_nonSliceSpriteAnchor);
    _scale9Image->setPosition(
        Vec2(_contentSize.width * _nonSliceSpriteAnchor.x, _contentSize.height * _nonSliceSpriteAnchor.y));
}

void Scale9Sprite::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    freeSliceArrays();
    markGeometryDirty();
    if (_scale9Image) {
        if (!_scale9Enabled) {
            // Back to the sprite's own quad, so that it draws (and follows its frame) as a sprite.
            _scale9Image->setTextureRect(_scale9Image->getTextureRect(), _scale9Image->isTextureRectRotated(),
                                         _scale9Image->getContentSize());
        } else {
            updateWithSprite(_scale9Image, _spriteRect, _spriteFrameRotated, Vec2::ZERO, _originalSize, _capInsets);
        }
    }
    adjustNoneScale9ImagePosition();
}

void Scale9Sprite::setRenderingType(RenderingType type) {
    if (_renderingType == type) return;
    _renderingType = type;
    _sliceSpriteDirty = true;
}

void Scale9Sprite::setState(State state) {
    GLProgramState* programState = GLProgramState::getOrCreateWithGLProgramName(
        state == State::GRAY ? GLProgram::SHADER_UI_GRAY_SCALE : GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    if (_scale9Image) _scale9Image->setGLProgramState(programState);
    _brightState = state;
}

// --- mesh ---

void Scale9Sprite::updateSliceMesh() {
    if (_renderingType == RenderingType::SIMPLE) {
        setInsetTop(0);
        setInsetBottom(0);
        setInsetLeft(0);
        setInsetRight(0);
    }
    const float c = Director::getInstance()->getContentScaleFactor();
    Rect capInsetsPx(_capInsets.origin.x * c, _capInsets.origin.y * c, _capInsets.size.width * c,
                     _capInsets.size.height * c);
    const Rect textureRectPx(_spriteRect.origin.x * c, _spriteRect.origin.y * c, _spriteRect.size.width * c,
                             _spriteRect.size.height * c);
    Size originalPx(_originalSize.width * c, _originalSize.height * c);
    const Vec2 offsetPx(_offset.x * c, _offset.y * c);

    const float dw = originalPx.width - textureRectPx.size.width;
    const float dh = originalPx.height - textureRectPx.size.height;
    const float trimLeft = offsetPx.x + dw / 2;
    const float trimRight = dw - trimLeft;
    const float trimBottom = offsetPx.y + dh / 2;
    const float trimTop = dh - trimBottom;

    if (_isPatch9) originalPx = Size(originalPx.width - 2, originalPx.height - 2);
    if (scale9IsZeroRect(capInsetsPx)) {
        capInsetsPx = Rect(originalPx.width / 3, originalPx.height / 3, originalPx.width / 3, originalPx.height / 3);
    }

    const int count = _renderingType == RenderingType::SIMPLE ? 2 : 4;
    Vec2 uv[4];
    Vec2 positions[4];
    calculateTextureCoordinates(uv, count, capInsetsPx, originalPx, trimLeft, trimRight, trimTop, trimBottom,
                                textureRectPx);
    calculateVertices(positions, count, capInsetsPx, originalPx, trimLeft, trimRight, trimTop, trimBottom);
    calculateTriangles(uv, positions, count);
    PolygonInfo polygon;
    polygon.setTriangles(_sliceTriangles);
    _scale9Image->setPolygonInfo(polygon);
}

void Scale9Sprite::calculateTextureCoordinates(Vec2 out[4], int count, const Rect& k, const Size& original,
                                               float trimLeft, float trimRight, float trimTop, float trimBottom,
                                               const Rect& textureRectPx) const {
    Texture2D* texture = _scale9Image->getTexture();
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    Rect r = textureRectPx;
    // A nine-patch image carries a one-texel marker border; sampling starts a little inside it.
    if (_isPatch9) r = Rect(r.origin.x + 1.3f, r.origin.y + 1.3f, r.size.width - 2, r.size.height - 2);
    const float x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    float leftW, centerW, rightW, topH, centerH, bottomH;
    if (!_spriteFrameRotated) {
        leftW = k.origin.x - trimLeft;
        centerW = k.size.width;
        rightW = original.width - (k.origin.x + k.size.width) - trimRight;
        topH = k.origin.y - trimTop;
        centerH = k.size.height;
        bottomH = original.height - (k.origin.y + k.size.height) - trimBottom;
    } else {
        leftW = original.height - k.size.height - k.origin.y - trimBottom;
        centerW = k.size.height;
        rightW = k.origin.y - trimTop;
        topH = k.origin.x - trimLeft;
        centerH = k.size.width;
        bottomH = original.width - (k.origin.x + k.size.width) - trimRight;
    }
    if (leftW < 0) { centerW += leftW; leftW = 0; }
    if (rightW < 0) { centerW += rightW; rightW = 0; }
    if (topH < 0) { centerH += topH; topH = 0; }
    if (bottomH < 0) { centerH += bottomH; bottomH = 0; }

    Vec2 p[4];
    if (!_spriteFrameRotated) {
        p[0] = Vec2(x / tw, (y + h) / th);
        p[1] = Vec2((x + leftW) / tw, (y + topH + centerH) / th);
        p[2] = Vec2((x + leftW + centerW) / tw, (y + topH) / th);
        p[3] = Vec2((x + w) / tw, y / th);
    } else {
        p[0] = Vec2(x / tw, y / th);
        p[1] = Vec2((x + leftW) / tw, (y + topH) / th);
        p[2] = Vec2((x + leftW + centerW) / tw, (y + topH + centerH) / th);
        p[3] = Vec2((x + h) / tw, (y + w) / th);
    }
    if (count == 2) {
        out[0] = p[0];
        out[1] = p[3];
    } else {
        for (int i = 0; i < 4; ++i) out[i] = p[i];
    }
}

void Scale9Sprite::calculateVertices(Vec2 out[4], int count, const Rect& k, const Size& original, float trimLeft,
                                     float trimRight, float trimTop, float trimBottom) const {
    const float c = Director::getInstance()->getContentScaleFactor();
    float tl = trimLeft / c, tr = trimRight / c, tt = trimTop / c, tb = trimBottom / c;
    const Size& p = _preferredSize;
    if (count == 2) {
        const float sx = p.width / (original.width / c);
        const float sy = p.height / (original.height / c);
        out[0] = Vec2(tl * sx, tb * sy);
        out[1] = Vec2(p.width - tr * sx, p.height - tt * sy);
        return;
    }
    float lw = k.origin.x / c;
    float rw = (original.width - k.origin.x - k.size.width) / c;
    float th = k.origin.y / c;
    float bh = (original.height - k.origin.y - k.size.height) / c;
    float cw = p.width - lw - rw;
    float ch = p.height - th - bh;
    lw -= tl;
    rw -= tr;
    th -= tt;
    bh -= tb;
    const float hs = cw / (k.size.width / c);
    const float vs = ch / (k.size.height / c);
    if (lw < 0) {
        tl -= lw * (hs - 1);
        cw += lw * hs;
        lw = 0;
    }
    if (rw < 0) {
        cw += rw * hs;
        rw = 0;
    }
    if (th < 0) {
        ch += th * vs;
        th = 0;
    }
    if (bh < 0) {
        tb -= bh * (vs - 1);
        ch += bh * vs;
        bh = 0;
    }
    float xs[4], ys[4];
    scale9SpriteSliceEdges(tl, lw, cw, rw, p.width, xs);
    scale9SpriteSliceEdges(tb, bh, ch, th, p.height, ys);
    for (int i = 0; i < 4; ++i) out[i] = Vec2(xs[i], ys[i]);
}

void Scale9Sprite::calculateTriangles(const Vec2* uv, const Vec2* positions, int count) {
    freeSliceArrays();
    const int vertexCount = count * count;
    const int indexCount = (count - 1) * (count - 1) * 6;
    _sliceVertices = new ColoredTexturedVertex[static_cast<size_t>(vertexCount)];
    _sliceIndices = new unsigned short[static_cast<size_t>(indexCount)];

    const Color3B& displayed = _scale9Image->getDisplayedColor();
    const uint8_t opacity = _scale9Image->getDisplayedOpacity();
    Color4B colour(displayed.r, displayed.g, displayed.b, opacity);
    if (_scale9Image->isOpacityModifyRGB()) {
        const float factor = opacity / 255.0f;
        colour.r = static_cast<uint8_t>(displayed.r * factor);
        colour.g = static_cast<uint8_t>(displayed.g * factor);
        colour.b = static_cast<uint8_t>(displayed.b * factor);
    }
    for (int j = 0; j < count; ++j) {
        for (int i = 0; i < count; ++i) {
            ColoredTexturedVertex& v = _sliceVertices[i + count * j];
            v.position = Vec3(positions[i].x, positions[j].y, 0);
            if (_spriteFrameRotated) {
                v.uv = Tex2F{uv[j].x, uv[i].y};
            } else {
                v.uv = Tex2F{uv[i].x, uv[j].y};
            }
            v.color = colour;
        }
    }
    if (count == 4) {
        static const unsigned short cell[6] = {4, 0, 5, 1, 5, 0};
        int n = 0;
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                for (unsigned short index : cell) _sliceIndices[n++] = static_cast<unsigned short>(index + 4 * j + i);
            }
        }
    } else {
        static const unsigned short quad[6] = {0, 1, 2, 3, 2, 1};
        for (int n = 0; n < 6; ++n) _sliceIndices[n] = quad[n];
    }
    _sliceTriangles.vertices = _sliceVertices;
    _sliceTriangles.indices = _sliceIndices;
    _sliceTriangles.vertexCount = vertexCount;
    _sliceTriangles.indexCount = indexCount;
}

// --- drawing ---

void Scale9Sprite::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    if (_scale9Enabled && _sliceSpriteDirty && _scale9Image && _scale9Image->getTexture()) {
        updateSliceMesh();
        _sliceSpriteDirty = false;
    }
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    Director* director = Director::getInstance();
    QLASSERT(director != nullptr, "Director is null when setting matrix stack");
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    sortAllChildren();
    ssize_t i = 0;
    const ssize_t count = static_cast<ssize_t>(_children.size());
    for (; i < count; ++i) {
        Node* child = _children.at(i);
        if (child->getLocalZOrder() >= 0) break;
        child->visit(renderer, _modelViewTransform, flags);
    }
    if (!_scale9Enabled && _scale9Image && _scale9Image->getLocalZOrder() < 0) {
        _scale9Image->visit(renderer, _modelViewTransform, flags);
    }
    if (isVisitableByVisitingCamera()) draw(renderer, _modelViewTransform, flags);
    if (!_scale9Enabled && _scale9Image && _scale9Image->getLocalZOrder() >= 0) {
        _scale9Image->visit(renderer, _modelViewTransform, flags);
    }
    for (; i < count; ++i) _children.at(i)->visit(renderer, _modelViewTransform, flags);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void Scale9Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_scale9Image || !_scale9Enabled || !renderer) return;
    Texture2D* texture = _scale9Image->getTexture();
    const TrianglesCommand::TriangleList& triangles = _scale9Image->getPolygonInfo().triangles;
    if (!texture || triangles.vertexCount == 0) return;
    if (isCullingStale(flags)) _insideBounds = renderer->checkVisibility(transform, _contentSize);
    if (!_insideBounds) return;
    _trianglesCommand.init(_scale9Image->getGlobalZOrder(), texture->getName(), _scale9Image->getGLProgramState(),
                           _scale9Image->getBlendFunc(), triangles, transform, flags);
    renderer->addCommand(&_trianglesCommand);
}

// --- colour, opacity, order, mask ---

void Scale9Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = static_cast<uint8_t>(static_cast<double>(_realOpacity) * parentOpacity / 255.0);
    updateColor();
    if (_scale9Image) _scale9Image->updateDisplayedOpacity(_displayedOpacity);
    if (_cascadeOpacityEnabled) {
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
    }
}

void Scale9Sprite::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor.r = static_cast<uint8_t>(static_cast<double>(_realColor.r) * parentColor.r / 255.0);
    _displayedColor.g = static_cast<uint8_t>(static_cast<double>(_realColor.g) * parentColor.g / 255.0);
    _displayedColor.b = static_cast<uint8_t>(static_cast<double>(_realColor.b) * parentColor.b / 255.0);
    updateColor();
    if (_scale9Image) _scale9Image->updateDisplayedColor(_displayedColor);
    if (_cascadeColorEnabled) {
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
    }
}

void Scale9Sprite::disableCascadeColor() {
    for (Node* child : _children) child->updateDisplayedColor(Color3B::WHITE);
    if (_scale9Image) _scale9Image->updateDisplayedColor(Color3B::WHITE);
}

void Scale9Sprite::disableCascadeOpacity() {
    _displayedOpacity = _realOpacity;
    for (Node* child : _children) child->updateDisplayedOpacity(255);
}

void Scale9Sprite::setGlobalZOrder(float globalZOrder) {
    Node::setGlobalZOrder(globalZOrder);
    if (_scale9Image) _scale9Image->setGlobalZOrder(globalZOrder);
}

void Scale9Sprite::setCameraMask(unsigned short mask, bool applyChildren) {
    Node::setCameraMask(mask, applyChildren);
    if (_scale9Image) _scale9Image->setCameraMask(mask, applyChildren);
}

// --- flipping and scale ---

void Scale9Sprite::setFlippedX(bool flippedX) {
    const float realScale = getScaleX();
    _flippedX = flippedX;
    setScaleX(realScale);
}

void Scale9Sprite::setFlippedY(bool flippedY) {
    const float realScale = getScaleY();
    _flippedY = flippedY;
    setScaleY(realScale);
}

void Scale9Sprite::setScaleX(float scaleX) { Node::setScaleX(_flippedX ? -scaleX : scaleX); }
void Scale9Sprite::setScaleY(float scaleY) { Node::setScaleY(_flippedY ? -scaleY : scaleY); }

float Scale9Sprite::getScaleX() const {
    const float scale = Node::getScaleX();
    return _flippedX ? -scale : scale;
}

float Scale9Sprite::getScaleY() const {
    const float scale = Node::getScaleY();
    return _flippedY ? -scale : scale;
}

void Scale9Sprite::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
    Node::setScaleZ(scale);
}

void Scale9Sprite::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

float Scale9Sprite::getScale() const {
    QLREPORT(getScaleX() == getScaleY(), "Scale9Sprite#scale. ScaleX != ScaleY. Don't know which one to return");
    return getScaleX();
}

}  // namespace quillon::ui
