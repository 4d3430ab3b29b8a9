/*
 * Holds an emitter's settings, its live particles and the hooks through which a subclass draws
 * them. The settings are plain members of the node, while particle state sits in one ParticleData
 * whose arrays share a slot index. A drawing subclass sizes its own vertex buffer from the
 * particle limit, overrides updateParticleQuads to turn the live slots into vertices, and submits
 * them when drawn. The live count bounds what is read, so storage, limit and count have to change
 * together.
 */
#pragma once
// quillon::ParticleSystem: emits, moves, colours, sizes, spins and retires up to a fixed number
// of particles, each born at the emitter with spread start values and changing linearly to its
// end values over its life. Gravity mode flies particles with a velocity that gravity and a
// radial and tangential acceleration change; radius mode circles them on a spiral. The state
// lives in a structure of arrays; ParticleSystemQuad draws it. Engine thread only.
#include <cstdint>
#include <string>

#include "quillon/2d/QLNode.h"
#include "quillon/2d/QLProtocols.h"
#include "quillon/base/QLValue.h"

NS_QL_BEGIN

class ParticleBatchNode;
class Texture2D;

// The particles as arrays of one value each, slots 0 to count - 1 alive.
class ParticleData {
public:
    float* posx = nullptr;
    float* posy = nullptr;
    // The emitter's place when the particle was born. For WORLD and PARENT the quad code subtracts
    // the emitter's movement since then. With PARENT, a particle at x 5 born with the emitter at
    // 100 is drawn at 5 - (130 - 100) = -25 once the emitter is at 130, so it stays behind in the
    // parent.
    float* startPosX = nullptr;
    float* startPosY = nullptr;
    // Colour channels are floats with 1 as full strength and may drift outside 0 to 1 while they
    // step. They are scaled by 255 and clamped only when vertices are written: 1.2 gives 306 and
    // is stored as 255.
    float* colorR = nullptr;
    float* colorG = nullptr;
    float* colorB = nullptr;
    float* colorA = nullptr;
    float* deltaColorR = nullptr;
    float* deltaColorG = nullptr;
    float* deltaColorB = nullptr;
    float* deltaColorA = nullptr;
    // Full edge length of the square: size 10 puts the corners 5 units either side of the
    // position.
    float* size = nullptr;
    float* deltaSize = nullptr;
    // Degrees, positive turning clockwise because the quad code negates the angle: at 90 the top
    // right corner (5, 5) moves to (5, -5).
    float* rotation = nullptr;
    float* deltaRotation = nullptr;
    float* timeToLive = nullptr;
    unsigned int* atlasIndex = nullptr;
    // Separate structs rather than a union, so the values of the two modes don't overlap.
    struct {
        float* dirX = nullptr;
        float* dirY = nullptr;
        float* radialAccel = nullptr;
        float* tangentialAccel = nullptr;
    } modeA;
    struct {
        float* angle = nullptr;
        float* degreesPerSecond = nullptr;
        float* radius = nullptr;
        float* deltaRadius = nullptr;
    } modeB;
    unsigned int maxCount = 0;

    ParticleData() = default;
    // The destructor releases raw arrays, so a member-by-member copy would have two owners
    // releasing the same memory. Storage changes hands through swap instead.
    ParticleData(const ParticleData&) = delete;
    ParticleData& operator=(const ParticleData&) = delete;
    // Growing relies on this: after the swap the local set holds the old arrays and releases them
    // as it leaves scope. If a later allocation fails, the same path releases the new ones.
    ~ParticleData() { release(); }

    // Allocates every array for count particles; false (nothing kept) when one fails.
    bool init(int count);
    void release();
    void copyParticle(int p1, int p2);
    // Exchanges the storage of two particle sets.
    void swap(ParticleData& other);
};

// One draw of the births' generator: a value in [-1, 1) with 15 bits of resolution.
float randomMinus1To1(uint32_t& state);

class ParticleSystem : public Node, public TextureProtocol {
public:
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    // Decides what a particle follows once born. WORLD keeps it in place in the world, PARENT lets
    // it move with the parent but not with the emitter, and EMITTER uses its position as it is, so
    // it moves with the node.
    enum class PositionType { WORLD = 0, PARENT = 1, EMITTER = 2 };
    // Unscoped on purpose of use: the values convert without a cast to the floats that the
    // duration, size and radius setters take.
    enum { DURATION_INFINITY = -1, START_SIZE_EQUAL_TO_END_SIZE = -1, START_RADIUS_EQUAL_TO_END_RADIUS = -1 };

    bool init() override;
    // From a particle plist; false when the particles cannot be allocated or an embedded
    // image does not decode. A plist without a usable texture is no failure (nothing is drawn).
    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(ValueMap& dictionary, const std::string& dirname = "");

    void addParticles(int count);
    void stopSystem();
    // The quad class calls this last in setTotalParticles, when limit, storage and emission rate
    // already hold their new values. It isn't reached when growing fails.
    void resetSystem();
    // Tests equality, so it depends on the live count not passing the limit.
    bool isFull() const { return _particleCount == _totalParticles; }
    virtual void updateParticleQuads() {}
    virtual void postStep() {}
    // Goes through the virtual update, so a subclass's override runs too, with no time passing.
    virtual void updateWithNoTime() { update(0.0f); }
    void update(float dt) override;

    virtual bool isAutoRemoveOnFinish() const { return _isAutoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool var) { _isAutoRemoveOnFinish = var; }

    // Contract: gravity mode.
    virtual const Vec2& getGravity();
    virtual void setGravity(const Vec2& g);
    virtual float getSpeed() const;
    virtual void setSpeed(float speed);
    virtual float getSpeedVar() const;
    virtual void setSpeedVar(float speed);
    virtual float getTangentialAccel() const;
    virtual void setTangentialAccel(float t);
    virtual float getTangentialAccelVar() const;
    virtual void setTangentialAccelVar(float t);
    virtual float getRadialAccel() const;
    virtual void setRadialAccel(float t);
    virtual float getRadialAccelVar() const;
    virtual void setRadialAccelVar(float t);
    virtual bool getRotationIsDir() const;
    virtual void setRotationIsDir(bool t);
    // Contract: radius mode.
    virtual float getStartRadius() const;
    virtual void setStartRadius(float startRadius);
    virtual float getStartRadiusVar() const;
    virtual void setStartRadiusVar(float startRadiusVar);
    virtual float getEndRadius() const;
    virtual void setEndRadius(float endRadius);
    virtual float getEndRadiusVar() const;
    virtual void setEndRadiusVar(float endRadiusVar);
    virtual float getRotatePerSecond() const;
    virtual void setRotatePerSecond(float degrees);
    virtual float getRotatePerSecondVar() const;
    virtual void setRotatePerSecondVar(float degrees);

    virtual bool isActive() const { return _isActive; }
    virtual bool isBlendAdditive() const;
    virtual void setBlendAdditive(bool value);
    virtual ParticleBatchNode* getBatchNode() const { return _batchNode; }
    // Stores the bare pointer without retaining it, so the batch node must outlive this use or be
    // cleared here first.
    virtual void setBatchNode(ParticleBatchNode* batchNode) { _batchNode = batchNode; }
    virtual int getTotalParticles() const { return _totalParticles; }
    // Contract (this class): not above the allocated slots.
    virtual void setTotalParticles(int totalParticles);

    Texture2D* getTexture() const override { return _texture; }
    // The quad class's override ignores null, comes here only when the texture name differs, and
    // then rewrites the texture coordinates.
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    // The quad class runs this first, because its vertex buffer is sized from the limit set here.
    virtual bool initWithTotalParticles(int numberOfParticles);
    // When set, the quad code multiplies red, green and blue by alpha: red 1 at alpha 0.5 becomes
    // 127.5, stored as 127.
    void setOpacityModifyRGB(bool opacityModifyRGB) override { _opacityModifyRGB = opacityModifyRGB; }
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

    unsigned int getParticleCount() const { return static_cast<unsigned int>(_particleCount); }
    // A view of the live arrays, valid below getParticleCount. Array pointers taken from it don't
    // survive a growing setTotalParticles, which replaces the storage.
    const ParticleData& getParticleData() const { return _particleData; }
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Vec2& pos) { _sourcePosition = pos; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const Vec2& pos) { _posVar = pos; }
    float getLife() const { return _life; }
    void setLife(float life) { _life = life; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float lifeVar) { _lifeVar = lifeVar; }
    float getAngle() const { return _angle; }
    void setAngle(float angle) { _angle = angle; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float angleVar) { _angleVar = angleVar; }
    Mode getEmitterMode() const { return _emitterMode; }
    void setEmitterMode(Mode mode) { _emitterMode = mode; }
    float getStartSize() const { return _startSize; }
    void setStartSize(float startSize) { _startSize = startSize; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float sizeVar) { _startSizeVar = sizeVar; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float endSize) { _endSize = endSize; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float sizeVar) { _endSizeVar = sizeVar; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& color) { _startColorVar = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& color) { _endColorVar = color; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float spin) { _startSpin = spin; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float pinVar) { _startSpinVar = pinVar; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float endSpin) { _endSpin = endSpin; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float endSpinVar) { _endSpinVar = endSpinVar; }
    float getEmissionRate() const { return _emissionRate; }
    // The quad class's setTotalParticles overwrites this with limit divided by life (100 particles
    // living 2 seconds give 50), or 0 when life isn't positive. A custom rate must be set after
    // it.
    void setEmissionRate(float rate) { _emissionRate = rate; }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }
    int getYFlip() const { return _yCoordFlipped; }
    const std::string& getPlistFile() const { return _plistFile; }
    const std::string& getConfigName() const { return _configName; }
    float getElapsed() const { return _elapsed; }

    void onEnter() override;
    void onExit() override;

    ParticleSystem();
    ~ParticleSystem() override;

protected:
    friend struct CreateAccess;
    virtual void updateBlendFunc();

    bool _isAutoRemoveOnFinish = false;
    std::string _plistFile;
    float _elapsed = 0;
    struct {
        Vec2 gravity;
        float speed = 0;
        float speedVar = 0;
        float tangentialAccel = 0;
        float tangentialAccelVar = 0;
        float radialAccel = 0;
        float radialAccelVar = 0;
        bool rotationIsDir = false;
    } modeA;
    struct {
        float startRadius = 0;
        float startRadiusVar = 0;
        float endRadius = 0;
        float endRadiusVar = 0;
        float rotatePerSecond = 0;
        float rotatePerSecondVar = 0;
    } modeB;
    ParticleData _particleData;
    std::string _configName;
    float _emitCounter = 0;
    ParticleBatchNode* _batchNode = nullptr;
    // Slots that exist, which may exceed the limit. With 200 allocated, lowering the limit to 50
    // and raising it to 150 reuses the storage; 250 needs new arrays.
    int _allocatedParticles = 0;
    bool _isActive = true;
    // Live slots are packed from 0, so this is also the number of quads drawn. It drops to 0 when
    // storage is replaced, since the new arrays hold no particles.
    int _particleCount = 0;
    float _duration = 0;
    Vec2 _sourcePosition;
    Vec2 _posVar;
    float _life = 0;
    float _lifeVar = 0;
    float _angle = 0;
    float _angleVar = 0;
    Mode _emitterMode = Mode::GRAVITY;
    float _startSize = 0;
    float _startSizeVar = 0;
    float _endSize = 0;
    float _endSizeVar = 0;
    Color4F _startColor = Color4F(0, 0, 0, 0);
    Color4F _startColorVar = Color4F(0, 0, 0, 0);
    Color4F _endColor = Color4F(0, 0, 0, 0);
    Color4F _endColorVar = Color4F(0, 0, 0, 0);
    float _startSpin = 0;
    float _startSpinVar = 0;
    float _endSpin = 0;
    float _endSpinVar = 0;
    float _emissionRate = 0;
    int _totalParticles = 0;
    // May be null: the quad class then skips drawing.
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _opacityModifyRGB = false;
    int _yCoordFlipped = 1;
    PositionType _positionType = PositionType::WORLD;
};

NS_QL_END
