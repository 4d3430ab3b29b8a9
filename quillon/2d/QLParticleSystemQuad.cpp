#include "quillon/2d/QLParticleSystemQuad.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLString.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"

NS_QL_BEGIN

namespace {

uint8_t particleQuadByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(static_cast<int>(v));
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create() { return createAutoreleased<ParticleSystemQuad>(); }

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    return createAutoreleased<ParticleSystemQuad>(
        [&](ParticleSystemQuad* system) { return system->initWithFile(plistFile); });
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    return createAutoreleased<ParticleSystemQuad>(
        [&](ParticleSystemQuad* system) { return system->initWithTotalParticles(numberOfParticles); });
}

ParticleSystemQuad* ParticleSystemQuad::create(ValueMap& dictionary) {
    return createAutoreleased<ParticleSystemQuad>(
        [&](ParticleSystemQuad* system) { return system->initWithDictionary(dictionary); });
}

ParticleSystemQuad::~ParticleSystemQuad() {
    std::free(_quads);
    _quads = nullptr;
}

bool ParticleSystemQuad::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    if (!allocMemory()) return false;
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    return true;
}

bool ParticleSystemQuad::allocMemory() {
    std::free(_quads);
    _quads = nullptr;
    if (_totalParticles <= 0) return true;
    _quads = static_cast<ColoredTexturedQuad*>(std::malloc(static_cast<size_t>(_totalParticles) * sizeof(_quads[0])));
    if (!_quads) {
        log("quillon: Particle system: not enough memory");
        return false;
    }
    std::memset(static_cast<void*>(_quads), 0, static_cast<size_t>(_totalParticles) * sizeof(_quads[0]));
    return true;
}

void ParticleSystemQuad::initTexCoordsWithRect(const Rect& pointRect) {
    const float scale = Director::getInstance()->getContentScaleFactor();
    const Rect rect(pointRect.origin.x * scale, pointRect.origin.y * scale, pointRect.size.width * scale,
                    pointRect.size.height * scale);
    float wide = pointRect.size.width, high = pointRect.size.height;
    if (_texture) {
        wide = static_cast<float>(_texture->getPixelsWide());
        high = static_cast<float>(_texture->getPixelsHigh());
    }
    const float left = rect.origin.x / wide;
    const float bottom = rect.origin.y / high;
    const float right = left + rect.size.width / wide;
    const float top = bottom + rect.size.height / high;
    // Texture rows run downwards: the top vertices take the smaller v.
    for (int i = 0; i < _totalParticles && _quads; ++i) {
        _quads[i].bottomLeft.uv = Tex2F{left, top};
        _quads[i].bottomRight.uv = Tex2F{right, top};
        _quads[i].topLeft.uv = Tex2F{left, bottom};
        _quads[i].topRight.uv = Tex2F{right, bottom};
    }
}

void ParticleSystemQuad::updateTexCoords() {
    if (_texture) {
        const Size& s = _texture->getContentSize();
        initTexCoordsWithRect(Rect(0, 0, s.width, s.height));
    }
}

void ParticleSystemQuad::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    if (!_texture || texture->getName() != _texture->getName()) ParticleSystem::setTexture(texture);
    initTexCoordsWithRect(rect);
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    if (!texture) return;
    const Size& s = texture->getContentSize();
    setTextureWithRect(texture, Rect(0, 0, s.width, s.height));
}

namespace {

// The quad's corners around the particle, turned by its rotation: inlined into the loop over the
// particles, where a call for each would cost as much as the sums.
inline void particleQuadCorners(ColoredTexturedQuad* quad, const Vec2& newPosition, float size, float rotation) {
    const float size_2 = size / 2;
    const float x1 = -size_2, y1 = -size_2, x2 = size_2, y2 = size_2;
    const float x = newPosition.x, y = newPosition.y;
    const float r = -(rotation * 0.01745329238474369f);
    // An unturned particle (the most common) needs no sine and cosine: of a zero angle they are
    // 1 and the angle itself, its sign kept.
    float cr = 1.0f, sr = r;
    if (r != 0.0f) {
        cr = std::cos(r);
        sr = std::sin(r);
    }
    quad->bottomLeft.position.x = x1 * cr - y1 * sr + x;
    quad->bottomLeft.position.y = x1 * sr + y1 * cr + y;
    quad->bottomRight.position.x = x2 * cr - y1 * sr + x;
    quad->bottomRight.position.y = x2 * sr + y1 * cr + y;
    quad->topRight.position.x = x2 * cr - y2 * sr + x;
    quad->topRight.position.y = x2 * sr + y2 * cr + y;
    quad->topLeft.position.x = x1 * cr - y2 * sr + x;
    quad->topLeft.position.y = x1 * sr + y2 * cr + y;
}

// The particle arrays the quads read, in locals: the sine and cosine calls would otherwise make the
// loop load every pointer again.
struct ParticleQuadSource {
    const float* posx;
    const float* posy;
    const float* startPosX;
    const float* startPosY;
    const float* colorR;
    const float* colorG;
    const float* colorB;
    const float* colorA;
    const float* size;
    const float* rotation;
};

// Each quad's corners and colour in one pass over the particles; offset(i, x, y) moves particle
// i's position into the node's space.
template <typename Offset>
void writeParticleQuads(ColoredTexturedQuad* quads, const ParticleQuadSource& p, int count, bool opacityModifyRGB,
                        Offset offset) {
    for (int i = 0; i < count; ++i) {
        ColoredTexturedQuad& quad = quads[i];
        particleQuadCorners(&quad, offset(i, p.posx[i], p.posy[i]), p.size[i], p.rotation[i]);
        float r = p.colorR[i] * 255, g = p.colorG[i] * 255, b = p.colorB[i] * 255;
        const float alpha = p.colorA[i];
        const float a = alpha * 255;
        if (opacityModifyRGB) {
            r *= alpha;
            g *= alpha;
            b *= alpha;
        }
        // Colours step without clamping, and a particle born with no life divides by zero: the
        // bytes are clamped (NaN reads as 0) rather than converted out of range.
        const Color4B color(particleQuadByte(r), particleQuadByte(g), particleQuadByte(b), particleQuadByte(a));
        quad.bottomLeft.color = quad.bottomRight.color = quad.topLeft.color = quad.topRight.color = color;
    }
}

bool sameFloatBits(float a, float b) {
    uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

}  // namespace

void ParticleSystemQuad::updatePosWithParticle(ColoredTexturedQuad* quad, const Vec2& newPosition, float size,
                                               float rotation) {
    particleQuadCorners(quad, newPosition, size, rotation);
}

void ParticleSystemQuad::updateParticleQuads() {
    if (_particleCount <= 0 || !_quads) return;
    Vec2 currentPosition;
    if (_positionType == PositionType::WORLD) {
        currentPosition = convertToWorldSpace(Vec2::ZERO);
    } else if (_positionType == PositionType::PARENT) {
        currentPosition = _position;
    }
    const ParticleData& d = _particleData;
    const ParticleQuadSource p{d.posx,   d.posy,   d.startPosX, d.startPosY, d.colorR,
                               d.colorG, d.colorB, d.colorA,    d.size,      d.rotation};
    if (_positionType == PositionType::WORLD) {
        const Mat4 worldToNode = getWorldToNodeTransform();
        Vec3 p1(currentPosition.x, currentPosition.y, 0);
        worldToNode.transformPoint(&p1);
        // Particles born in one frame share their start, and an emitter that stays put gives all
        // of them one: its transform is made again only when the start changes.
        float startX = p.startPosX[0], startY = p.startPosY[0];
        Vec3 p2(startX, startY, 0);
        worldToNode.transformPoint(&p2);
        writeParticleQuads(_quads, p, _particleCount, _opacityModifyRGB, [&](int i, float x, float y) {
            if (!sameFloatBits(p.startPosX[i], startX) || !sameFloatBits(p.startPosY[i], startY)) {
                startX = p.startPosX[i];
                startY = p.startPosY[i];
                p2 = Vec3(startX, startY, 0);
                worldToNode.transformPoint(&p2);
            }
            return Vec2(x - (p1.x - p2.x), y - (p1.y - p2.y));
        });
    } else if (_positionType == PositionType::PARENT) {
        writeParticleQuads(_quads, p, _particleCount, _opacityModifyRGB, [&](int i, float x, float y) {
            return Vec2(x - (currentPosition.x - p.startPosX[i]), y - (currentPosition.y - p.startPosY[i]));
        });
    } else {
        writeParticleQuads(_quads, p, _particleCount, _opacityModifyRGB,
                           [](int, float x, float y) { return Vec2(x, y); });
    }
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // No texture (a plist without one is no failure): nothing to draw with.
    if (_particleCount <= 0 || !_texture || !_quads) return;
    _quadCommand.init(_globalZOrder, _texture->getName(), getGLProgramState(), _blendFunc, _quads, _particleCount,
                      transform, flags);
    renderer->addCommand(&_quadCommand);
}

void ParticleSystemQuad::setTotalParticles(int tp) {
    if (tp <= _allocatedParticles) {
        _totalParticles = tp;
    } else {
        // The new storage is made first: a failure leaves the running system as it was.
        ParticleData grown;
        if (!grown.init(tp)) {
            log("Particle system: not enough memory");
            return;
        }
        auto* quads = static_cast<ColoredTexturedQuad*>(std::malloc(static_cast<size_t>(tp) * sizeof(_quads[0])));
        if (!quads) {
            log("Particle system: out of memory");
            return;
        }
        std::memset(static_cast<void*>(quads), 0, static_cast<size_t>(tp) * sizeof(_quads[0]));
        _particleData.swap(grown);
        std::free(_quads);
        _quads = quads;
        _allocatedParticles = tp;
        _totalParticles = tp;
        _particleCount = 0;  // the old particles went with the old storage; resetSystem follows
        updateTexCoords();
    }
    _emissionRate = _life > 0 ? _totalParticles / _life : 0.0f;
    resetSystem();
}

std::string ParticleSystemQuad::getDescription() const {
    return formatString("<ParticleSystemQuad | Tag = %d, Total Particles = %d>", _tag, _totalParticles);
}

NS_QL_END
