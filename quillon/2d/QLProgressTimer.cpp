/*
 * Turns a percentage into a small vertex array over a sprite's quad and draws it with the sprite's
 * texture and blend function. A changed percentage leads through updateProgress to the radial or
 * bar builder, which places points in the unit square and lets setVertex map them to positions and
 * texture coordinates. The builders reuse the array between calls and rewrite only the vertices
 * that move, so a change that invalidates the others must drop the array first. Drawing is split
 * in two: draw queues a command, and onDraw issues the GL calls when that command runs.
 */
#include "quillon/2d/QLProgressTimer.h"

#include <GLES2/gl2.h>

#include <cfloat>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/math/QLMathBase.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"

NS_QL_BEGIN

namespace {
// The corners of alpha space in sweep order, two bits each: forwards corner k has x = bit 2k+1
// and y = bit 2k; reversed, x = bit 7-2k and y = bit 6-2k.
constexpr unsigned char kCornerBits = 0x4B;
constexpr float kTwoPi = 6.2831855f;

// Slides the span [lo, hi] of one axis, keeping its width, so that it starts at 0 or above and
// ends at 1 or below (the end wins when it is wider than 1).
void progressTimerShiftIntoUnit(float& lo, float& hi) {
    // With the midpoint at 0 and a half width of 0.2, the span -0.2..0.2 becomes 0..0.4, so a bar
    // anchored at an edge grows away from it at full width.
    if (lo < 0.f) {
        hi += -lo;
        lo = 0.f;
    }
    if (hi > 1.f) {
        lo -= hi - 1.f;
        hi = 1.f;
    }
}
}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createAutoreleased<ProgressTimer>([&](ProgressTimer* timer) { return timer->initWithSprite(sprite); });
}

ProgressTimer::~ProgressTimer() {
    free(_vertexData);
    QL_SAFE_RELEASE(_sprite);
}

// Leaves the timer without geometry: the array is freed before setSprite, which rebuilds only when
// an array exists. Nothing is drawn until setPercentage receives a value other than 0.
bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setPercentage(0.0f);
    free(_vertexData);
    _vertexData = nullptr;
    _vertexDataCount = 0;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _type = Type::RADIAL;
    _reverseDirection = false;
    setMidpoint(Vec2(0.5f, 0.5f));
    setBarChangeRate(Vec2(1, 1));
    setSprite(sprite);
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
    return true;
}

// --- settings ---

void ProgressTimer::setPercentage(float percentage) {
    // The comparison comes before the clamp, so passing 150 while 100 is stored still rebuilds.
    if (_percentage == percentage) return;
    _percentage = clampf(percentage, 0, 100);
    updateProgress();
}

void ProgressTimer::dropVertexData() {
    free(_vertexData);
    _vertexData = nullptr;
    _vertexDataCount = 0;
}

void ProgressTimer::setType(Type type) {
    if (type == _type) return;
    // Vertex counts can match across types: a bar has 4 and so does a radial sweep at 25 percent.
    // Kept data would then pass for a finished fan.
    if (_vertexData) dropVertexData();
    _type = type;
}

void ProgressTimer::setReverseDirection(bool reverse) {
    if (reverse == _reverseDirection) return;
    _reverseDirection = reverse;
    // A forward bar holds 4 vertices and a reversed one 8, so reusing the array would write past
    // its end. A radial fan would keep corners from the wrong side.
    dropVertexData();
}

void ProgressTimer::setMidpoint(const Vec2& point) { _midpoint = point.getClampPoint(Vec2::ZERO, Vec2(1, 1)); }

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    // Retaining the new sprite before releasing the old one keeps it alive if the old one held its
    // last reference.
    QL_SAFE_RETAIN(sprite);
    QL_SAFE_RELEASE(_sprite);
    _sprite = sprite;
    setContentSize(_sprite ? _sprite->getContentSize() : Size::ZERO);
    if (_vertexData) {
        // The builders keep unmoved vertices, which still hold the old sprite's coordinates, so a
        // full rebuild is forced. With a null sprite the array simply stays dropped.
        dropVertexData();
        updateProgress();
    }
}

void ProgressTimer::setColor(const Color3B& color) {
    if (!_sprite) return;
    _sprite->setColor(color);
    // Runs after the sprite has changed, because the vertex colour is read back from its quad.
    updateColor();
}

const Color3B& ProgressTimer::getColor() const { return _sprite ? _sprite->getColor() : Node::getColor(); }

void ProgressTimer::setOpacity(uint8_t opacity) {
    if (!_sprite) return;
    _sprite->setOpacity(opacity);
    updateColor();
}

uint8_t ProgressTimer::getOpacity() const { return _sprite ? _sprite->getOpacity() : Node::getOpacity(); }

// --- alpha space ---

Tex2F ProgressTimer::textureCoordFromAlphaPoint(Vec2 alpha) const {
    if (!_sprite) return Tex2F{};
    const ColoredTexturedQuad quad = _sprite->getQuad();
    const Tex2F min = quad.bottomLeft.uv, max = quad.topRight.uv;
    // A rotated frame runs along the other axis of the texture.
    if (_sprite->isTextureRectRotated()) std::swap(alpha.x, alpha.y);
    // Linear blend between two opposite corners: u running from 0.2 to 0.6 gives 0.3 at alpha
    // 0.25.
    return Tex2F{min.u * (1.f - alpha.x) + max.u * alpha.x, min.v * (1.f - alpha.y) + max.v * alpha.y};
}

// Unlike the texture coordinates, positions need no axis swap for a rotated frame, since they lie
// in the sprite's own space.
Vec2 ProgressTimer::vertexFromAlphaPoint(const Vec2& alpha) const {
    if (!_sprite) return Vec2::ZERO;
    const ColoredTexturedQuad quad = _sprite->getQuad();
    const Vec2 min(quad.bottomLeft.position.x, quad.bottomLeft.position.y);
    const Vec2 max(quad.topRight.position.x, quad.topRight.position.y);
    return Vec2(min.x * (1.f - alpha.x) + max.x * alpha.x, min.y * (1.f - alpha.y) + max.y * alpha.y);
}

// Forwards, the corners 0 to 3 are (1,1), (1,0), (0,0), (0,1); reversed, they are (0,1), (0,0),
// (1,0), (1,1). Other indices give zero.
Vec2 ProgressTimer::boundaryTexCoord(int index) const {
    if (index < 0 || index >= 4) return Vec2::ZERO;
    if (_reverseDirection) {
        return Vec2(static_cast<float>((kCornerBits >> (7 - (index << 1))) & 1),
                    static_cast<float>((kCornerBits >> (7 - ((index << 1) + 1))) & 1));
    }
    return Vec2(static_cast<float>((kCornerBits >> ((index << 1) + 1)) & 1),
                static_cast<float>((kCornerBits >> (index << 1)) & 1));
}

// Needs an allocated array with i below its count. The colour is left for updateColor to fill.
void ProgressTimer::setVertex(int i, const Vec2& alpha) {
    const Tex2F uv = textureCoordFromAlphaPoint(alpha);
    _vertexData[i].u = uv.u;
    _vertexData[i].v = uv.v;
    _vertexData[i].position = vertexFromAlphaPoint(alpha);
}

// Overwrites the pointer without freeing it, so callers must have dropped the old array. The new
// memory is uninitialised, and each vertex has to be written before drawing.
bool ProgressTimer::allocateVertexData(int count) {
    _vertexData = static_cast<ColoredTexturedVertex2D*>(malloc(static_cast<size_t>(count) * sizeof(ColoredTexturedVertex2D)));
    QLASSERT(_vertexData != nullptr, "QLProgressTimer. Not enough memory");
    if (!_vertexData) {
        _vertexDataCount = 0;
        return false;
    }
    _vertexDataCount = count;
    return true;
}

// --- geometry ---

void ProgressTimer::updateProgress() {
    switch (_type) {
        case Type::RADIAL:
            updateRadial();
            break;
        case Type::BAR:
            updateBar();
            break;
    }
}

void ProgressTimer::updateRadial() {
    if (!_sprite) return;
    const float alpha = _percentage / 100.f;
    // The rotation is anticlockwise, so a clockwise sweep uses the remainder: 25 percent turns by
    // 270 degrees, which points right.
    const float angle = kTwoPi * (_reverseDirection ? alpha : 1.0f - alpha);
    const Vec2 topMid(_midpoint.x, 1.f);
    const Vec2 percentagePt = topMid.rotateByAngle(_midpoint, angle);

    int index = 0;
    Vec2 hit;
    // At both ends the ray passes through the top point where the two half edges meet, so the
    // index is fixed by hand: 0 percent gives 3 vertices with no area, 100 percent gives 7.
    if (alpha == 0.f) {
        hit = topMid;
        index = 0;
    } else if (alpha == 1.f) {
        hit = topMid;
        index = 4;
    } else {
        float minT = FLT_MAX;
        // The top edge is split at topMid into edges 0 and 4, with the other three sides between
        // them in sweep order. At 25 percent about the centre the ray meets edge 1 at (1, 0.5), so
        // one corner is passed and the fan has 4 vertices.
        for (int i = 0; i <= 4; ++i) {
            const int previous = (i + 3) % 4;
            Vec2 edgeStart = boundaryTexCoord(i % 4);
            Vec2 edgeEnd = boundaryTexCoord(previous);
            if (i == 0) edgeEnd = topMid;
            if (i == 4) edgeStart = topMid;
            float s = 0, t = 0;
            if (!Vec2::isLineIntersect(edgeStart, edgeEnd, _midpoint, percentagePt, &s, &t)) continue;
            // The two halves of the top edge count only within themselves.
            if ((i == 0 || i == 4) && !(0.f <= s && s <= 1.f)) continue;
            // A negative t lies behind the midpoint. Of the rest, the smallest is where the ray
            // leaves the square first.
            if (t >= 0.f && t < minT) {
                minT = t;
                index = i;
            }
        }
        hit = _midpoint + (percentagePt - _midpoint) * minT;
    }

    const int count = index + 3;
    bool sameIndexCount = true;
    // While the count is unchanged only the last vertex moves. A dropped array has count 0, which
    // never equals index + 3, so the next build writes everything.
    if (_vertexDataCount != count) {
        sameIndexCount = false;
        dropVertexData();
    }
    if (!_vertexData && !allocateVertexData(count)) return;
    updateColor();
    if (!sameIndexCount) {
        setVertex(0, _midpoint);
        setVertex(1, topMid);
        for (int i = 0; i < index; ++i) setVertex(i + 2, boundaryTexCoord(i));
    }
    setVertex(count - 1, hit);
}

void ProgressTimer::updateBar() {
    if (!_sprite) return;
    const float alpha = _percentage / 100.f;
    // Half the bar's size on each axis: rate 1 follows the percentage, rate 0 keeps the full
    // extent. At 40 percent with rate (1, 0) this is (0.2, 0.5).
    const Vec2 alphaOffset = Vec2(1.f * (1.f - _barChangeRate.x) + alpha * _barChangeRate.x,
                                  1.f * (1.f - _barChangeRate.y) + alpha * _barChangeRate.y) *
                             0.5f;
    Vec2 min = _midpoint - alphaOffset;
    Vec2 max = _midpoint + alphaOffset;
    progressTimerShiftIntoUnit(min.x, max.x);
    progressTimerShiftIntoUnit(min.y, max.y);

    if (!_reverseDirection) {
        if (!_vertexData && !allocateVertexData(4)) return;
        setVertex(0, Vec2(min.x, max.y));
        setVertex(1, Vec2(min.x, min.y));
        setVertex(2, Vec2(max.x, max.y));
        setVertex(3, Vec2(max.x, min.y));
    } else {
        if (!_vertexData) {
            if (!allocateVertexData(8)) return;
            // The outer ends of the two strips never move, so they are written only once, at
            // allocation.
            setVertex(0, Vec2(0, 1));
            setVertex(1, Vec2(0, 0));
            setVertex(6, Vec2(1, 1));
            setVertex(7, Vec2(1, 0));
        }
        setVertex(2, Vec2(min.x, max.y));
        setVertex(3, Vec2(min.x, min.y));
        setVertex(4, Vec2(max.x, max.y));
        setVertex(5, Vec2(max.x, min.y));
    }
    updateColor();
}

void ProgressTimer::updateColor() {
    if (!_sprite || !_vertexData) return;
    const Color4B color = _sprite->getQuad().topLeft.color;
    for (int i = 0; i < _vertexDataCount; ++i) _vertexData[i].color = color;
}

// --- drawing ---

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_vertexData || !_sprite || !renderer) return;
    _customCommand.init(_globalZOrder, transform, flags);
    // The transform is copied into the function, but the timer is captured by pointer and must
    // still exist when the command runs.
    _customCommand._func = [this, transform, flags] { onDraw(transform, flags); };
    renderer->addCommand(&_customCommand);
}

void ProgressTimer::onDraw(const Mat4& transform, uint32_t) {
    GLProgram* program = getGLProgram();
    // Checked again because the geometry or sprite may have been dropped since draw queued the
    // command.
    if (!program || !_vertexData || !_sprite) return;
    program->use();
    program->setUniformsForBuiltins(transform);
    const BlendFunc& blend = _sprite->getBlendFunc();
    GL::blendFunc(blend.src, blend.dst);
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    GL::bindTexture2D(_sprite->getTexture()->getName());
    // Client-side arrays: nothing may be bound that would turn the pointers into offsets.
    GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLsizei stride = sizeof(ColoredTexturedVertex2D);
    const auto* base = reinterpret_cast<const unsigned char*>(_vertexData);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ColoredTexturedVertex2D, position));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ColoredTexturedVertex2D, u));
    // Normalised bytes reach the shader as 0 to 1, so 255 arrives as 1.0.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(ColoredTexturedVertex2D, color));
    int drawCalls = 0;
    if (_type == Type::RADIAL) {
        glDrawArrays(GL_TRIANGLE_FAN, 0, _vertexDataCount);
        drawCalls = 1;
    } else if (_type == Type::BAR) {
        if (!_reverseDirection) {
            glDrawArrays(GL_TRIANGLE_STRIP, 0, _vertexDataCount);
            drawCalls = 1;
        } else {
            // Each strip takes 4 of the 8 vertices. One joined strip would also fill the gap
            // between them.
            glDrawArrays(GL_TRIANGLE_STRIP, 0, _vertexDataCount / 2);
            glDrawArrays(GL_TRIANGLE_STRIP, 4, _vertexDataCount / 2);
            drawCalls = 2;
        }
    } else {
        return;
    }
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        renderer->addDrawnBatches(drawCalls);
        renderer->addDrawnVertices(_vertexDataCount);
    }
}

NS_QL_END
