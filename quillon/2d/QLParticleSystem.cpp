/*
 * Emits, ages and moves 2D particles whose attributes sit in parallel malloc'ed arrays, with the
 * live ones packed into the first _particleCount slots. Settings come from setters or a plist
 * dictionary, and the arrays must be allocated before anything is emitted. Each update turns
 * elapsed time into new particles at the end of the packed range, steps every live particle once
 * while filling the gaps left by dead ones, then calls updateParticleQuads. Settings are copied
 * into a particle at birth, so later changes reach only new particles; gravity and the y flip are
 * read afresh each frame.
 */
#include "quillon/2d/QLParticleSystem.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "quillon/base/QLBase64.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLString.h"
#include "quillon/base/QLUtils.h"
#include "quillon/base/QLZipUtils.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/platform/QLImage.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureCache.h"

NS_QL_BEGIN

namespace {

constexpr float kParticleDegreesToRadians = 0.01745329238474369f;
constexpr float kParticleRadiansToDegrees = 57.295780181884766f;

// Leaves the elements uninitialised and overwrites p without freeing it, so ParticleData::init
// releases the old arrays first. On failure p is null, which a later particleFree accepts.
template <typename T>
bool particleAlloc(T*& p, unsigned int count) {
    p = static_cast<T*>(std::malloc(sizeof(T) * count));
    return p != nullptr;
}

// Freeing null does nothing and p is nulled afterwards, so release can run on a half-built or
// already released set.
template <typename T>
void particleFree(T*& p) {
    std::free(p);
    p = nullptr;
}

// A dictionary value read with the plist's rules: a missing key reads as an empty value.
const Value& particleValue(ValueMap& dictionary, const char* key) { return dictionary[key]; }
// The lookup goes through operator[], which adds a missing key to the map; that is why the
// dictionary is taken by non-const reference.
float particleFloat(ValueMap& dictionary, const char* key) { return particleValue(dictionary, key).asFloat(); }
int particleInt(ValueMap& dictionary, const char* key) { return particleValue(dictionary, key).asInt(); }

// A plist names its particle count; beyond this it is taken as corrupt, not allocated.
constexpr int kParticleMaxFromPlist = 1 << 20;

// Image bytes embedded in a plist beyond this are refused before they are decoded.
constexpr ssize_t kParticleMaxEmbeddedImage = 16 * 1024 * 1024;

// One step of the live particles in slots 0 to count - 1 (see ParticleSystem::update); true when
// the last of them died in it. The arrays are read into locals once and each new value is kept
// for what follows it, since a store to one array could otherwise be taken to change another.
template <bool kGravity>
bool stepParticles(ParticleData& p, int& count, float dt, const Vec2& gravity, float flip) {
    // With no particles allocated these pointers are null; count is then 0 and the loop never
    // reads through them.
    float* const timeToLive = p.timeToLive;
    float* const posx = p.posx;
    float* const posy = p.posy;
    float* const colorR = p.colorR;
    float* const colorG = p.colorG;
    float* const colorB = p.colorB;
    float* const colorA = p.colorA;
    const float* const deltaColorR = p.deltaColorR;
    const float* const deltaColorG = p.deltaColorG;
    const float* const deltaColorB = p.deltaColorB;
    const float* const deltaColorA = p.deltaColorA;
    float* const size = p.size;
    const float* const deltaSize = p.deltaSize;
    float* const rotation = p.rotation;
    const float* const deltaRotation = p.deltaRotation;
    float* const dirX = p.modeA.dirX;
    float* const dirY = p.modeA.dirY;
    const float* const radialAccel = p.modeA.radialAccel;
    const float* const tangentialAccel = p.modeA.tangentialAccel;
    float* const angle = p.modeB.angle;
    const float* const degreesPerSecond = p.modeB.degreesPerSecond;
    float* const radius = p.modeB.radius;
    const float* const deltaRadius = p.modeB.deltaRadius;
    const float gx = gravity.x, gy = gravity.y;
    int n = count;
    for (int i = 0; i < n; ++i) {
        // Life is tested before any other attribute is used. A particle born with a life of 0 has
        // infinite or NaN rates from the division in addParticles, and it dies here before they
        // are applied.
        float life = timeToLive[i] - dt;
        timeToLive[i] = life;
        if (life <= 0.0f) {
            int j = n - 1;
            // Slots after i still hold last frame's life, hence the subtraction of dt. With dt 0.1
            // and lives 0.05, 0.5, 0.02, slot 0 dies, slot 2 is dropped so n is 2, slot 1 is
            // copied into slot 0, and n ends at 1 with that particle's life at 0.4. Stopping at j
            // > i keeps slot i, already reduced, from being reduced twice.
            while (j > i && timeToLive[j] - dt <= 0) {
                n--;
                j--;
            }
            // When nothing after i survives, n - 1 equals i and the slot is copied onto itself,
            // which changes nothing.
            p.copyParticle(i, n - 1);
            --n;
            // Reached only when a death empties the range. A call that starts with count 0 skips
            // the loop and returns false, so the caller sees the emptying once and not on each
            // idle frame.
            if (n == 0) {
                count = 0;
                return true;
            }
            // The dead particle was the last in the range, so there is no replacement to step.
            if (i >= n) break;
            life = timeToLive[i] - dt;  // the last live particle, now here, steps too
            timeToLive[i] = life;
        }
        if constexpr (kGravity) {
            float rx = 0, ry = 0;
            const float x = posx[i], y = posy[i];
            // The radial direction is the position divided by its length, and stays (0, 0) at or
            // extremely near the origin to avoid dividing by zero. For position (3, 4) it is (0.6,
            // 0.8), and the tangential direction, a quarter turn from it, is (-0.8, 0.6).
            if (x || y) {
                const float length = std::sqrt(x * x + y * y);
                if (length >= 2e-37f) rx = x / length, ry = y / length;
            }
            const float tangential = tangentialAccel[i], radial = radialAccel[i];
            // (radial + tangential) + gravity, in the order the vector sums make it.
            const float ax = (rx * radial + -ry * tangential) + gx;
            const float ay = (ry * radial + rx * tangential) + gy;
            // The velocity is updated first and the new velocity moves the particle, so
            // acceleration already counts in the frame it is applied.
            const float dx = dirX[i] + ax * dt, dy = dirY[i] + ay * dt;
            dirX[i] = dx;
            dirY[i] = dy;
            posx[i] = x + dx * dt * flip;
            posy[i] = y + dy * dt * flip;
        } else {
            // The position is rebuilt from angle and radius in each step, so in this mode the posx
            // and posy written by addParticles are replaced at the first step. The angle is in
            // radians.
            const float a = angle[i] + degreesPerSecond[i] * dt;
            const float r = radius[i] + deltaRadius[i] * dt;
            angle[i] = a;
            radius[i] = r;
            posx[i] = -std::cos(a) * r;
            posy[i] = -std::sin(a) * r * flip;
        }
        colorR[i] += deltaColorR[i] * dt;
        colorG[i] += deltaColorG[i] * dt;
        colorB[i] += deltaColorB[i] * dt;
        colorA[i] += deltaColorA[i] * dt;
        // A shrinking particle stops at size 0 rather than going negative; the colours above are
        // not clamped while they change.
        size[i] = std::max(0.0f, size[i] + deltaSize[i] * dt);
        rotation[i] += deltaRotation[i] * dt;
    }
    count = n;
    return false;
}

}  // namespace

// Advances the caller's state and builds a float straight from its bits. The low 15 bits become
// the top of the mantissa under the exponent of 2.0, giving a value from 2 up to but not including
// 4, and subtracting 3 moves that to -1 up to but not including 1. A state of 0 becomes 1 and
// yields about -0.99994; neighbouring results are 1/16384 apart.
float randomMinus1To1(uint32_t& state) {
    state = state * 134775813u + 1u;
    union {
        uint32_t d;
        float f;
    } u;
    u.d = (state & 0x7FFFu) << 8 | 0x40000000u;
    return u.f - 3.0f;
}

// --- particle data ---

bool ParticleData::init(int count) {
    // Whatever was held before is freed first, so the pointers must be null or come from an
    // earlier init when this is called.
    release();
    // A count of 0 succeeds with every array null, while a negative count fails.
    if (count <= 0) {
        maxCount = 0;
        return count == 0;
    }
    maxCount = static_cast<unsigned int>(count);
    // The arrays of both emitter modes are allocated whatever the mode, since copyParticle touches
    // them all. The chain stops at the first failure, leaving later pointers null from the release
    // above.
    const bool ok = particleAlloc(posx, maxCount) && particleAlloc(posy, maxCount) &&
                    particleAlloc(startPosX, maxCount) && particleAlloc(startPosY, maxCount) &&
                    particleAlloc(colorR, maxCount) && particleAlloc(colorG, maxCount) &&
                    particleAlloc(colorB, maxCount) && particleAlloc(colorA, maxCount) &&
                    particleAlloc(deltaColorR, maxCount) && particleAlloc(deltaColorG, maxCount) &&
                    particleAlloc(deltaColorB, maxCount) && particleAlloc(deltaColorA, maxCount) &&
                    particleAlloc(size, maxCount) && particleAlloc(deltaSize, maxCount) &&
                    particleAlloc(rotation, maxCount) && particleAlloc(deltaRotation, maxCount) &&
                    particleAlloc(timeToLive, maxCount) && particleAlloc(atlasIndex, maxCount) &&
                    particleAlloc(modeA.dirX, maxCount) && particleAlloc(modeA.dirY, maxCount) &&
                    particleAlloc(modeA.radialAccel, maxCount) && particleAlloc(modeA.tangentialAccel, maxCount) &&
                    particleAlloc(modeB.angle, maxCount) && particleAlloc(modeB.degreesPerSecond, maxCount) &&
                    particleAlloc(modeB.radius, maxCount) && particleAlloc(modeB.deltaRadius, maxCount);
    // All or nothing: after a failure no array remains and maxCount is 0 again.
    if (!ok) release();
    return ok;
}

// Every array appears in init, release, copyParticle and swap. One added to init alone would leak
// here and would leave stale values in a slot refilled by copyParticle.
void ParticleData::release() {
    particleFree(posx);
    particleFree(posy);
    particleFree(startPosX);
    particleFree(startPosY);
    particleFree(colorR);
    particleFree(colorG);
    particleFree(colorB);
    particleFree(colorA);
    particleFree(deltaColorR);
    particleFree(deltaColorG);
    particleFree(deltaColorB);
    particleFree(deltaColorA);
    particleFree(size);
    particleFree(deltaSize);
    particleFree(rotation);
    particleFree(deltaRotation);
    particleFree(timeToLive);
    particleFree(atlasIndex);
    particleFree(modeA.dirX);
    particleFree(modeA.dirY);
    particleFree(modeA.radialAccel);
    particleFree(modeA.tangentialAccel);
    particleFree(modeB.angle);
    particleFree(modeB.degreesPerSecond);
    particleFree(modeB.radius);
    particleFree(modeB.deltaRadius);
    maxCount = 0;
}

// Overwrites slot p1 with slot p2 in every array and leaves p2 as it was; the caller shortens the
// live range. Indices are not checked against maxCount.
void ParticleData::copyParticle(int p1, int p2) {
    posx[p1] = posx[p2];
    posy[p1] = posy[p2];
    startPosX[p1] = startPosX[p2];
    startPosY[p1] = startPosY[p2];
    colorR[p1] = colorR[p2];
    colorG[p1] = colorG[p2];
    colorB[p1] = colorB[p2];
    colorA[p1] = colorA[p2];
    deltaColorR[p1] = deltaColorR[p2];
    deltaColorG[p1] = deltaColorG[p2];
    deltaColorB[p1] = deltaColorB[p2];
    deltaColorA[p1] = deltaColorA[p2];
    size[p1] = size[p2];
    deltaSize[p1] = deltaSize[p2];
    rotation[p1] = rotation[p2];
    deltaRotation[p1] = deltaRotation[p2];
    timeToLive[p1] = timeToLive[p2];
    atlasIndex[p1] = atlasIndex[p2];
    modeA.dirX[p1] = modeA.dirX[p2];
    modeA.dirY[p1] = modeA.dirY[p2];
    modeA.radialAccel[p1] = modeA.radialAccel[p2];
    modeA.tangentialAccel[p1] = modeA.tangentialAccel[p2];
    modeB.angle[p1] = modeB.angle[p2];
    modeB.degreesPerSecond[p1] = modeB.degreesPerSecond[p2];
    modeB.radius[p1] = modeB.radius[p2];
    modeB.deltaRadius[p1] = modeB.deltaRadius[p2];
}

// Exchanges pointers and capacity without copying any element. The number of live particles is
// kept in ParticleSystem, so it does not travel with the arrays.
void ParticleData::swap(ParticleData& other) {
    std::swap(posx, other.posx);
    std::swap(posy, other.posy);
    std::swap(startPosX, other.startPosX);
    std::swap(startPosY, other.startPosY);
    std::swap(colorR, other.colorR);
    std::swap(colorG, other.colorG);
    std::swap(colorB, other.colorB);
    std::swap(colorA, other.colorA);
    std::swap(deltaColorR, other.deltaColorR);
    std::swap(deltaColorG, other.deltaColorG);
    std::swap(deltaColorB, other.deltaColorB);
    std::swap(deltaColorA, other.deltaColorA);
    std::swap(size, other.size);
    std::swap(deltaSize, other.deltaSize);
    std::swap(rotation, other.rotation);
    std::swap(deltaRotation, other.deltaRotation);
    std::swap(timeToLive, other.timeToLive);
    std::swap(atlasIndex, other.atlasIndex);
    std::swap(modeA.dirX, other.modeA.dirX);
    std::swap(modeA.dirY, other.modeA.dirY);
    std::swap(modeA.radialAccel, other.modeA.radialAccel);
    std::swap(modeA.tangentialAccel, other.modeA.tangentialAccel);
    std::swap(modeB.angle, other.modeB.angle);
    std::swap(modeB.degreesPerSecond, other.modeB.degreesPerSecond);
    std::swap(modeB.radius, other.modeB.radius);
    std::swap(modeB.deltaRadius, other.modeB.deltaRadius);
    std::swap(maxCount, other.maxCount);
}

// --- the system ---

ParticleSystem::ParticleSystem() = default;

// Gives back the reference that setTexture took, along with the arrays.
ParticleSystem::~ParticleSystem() {
    _particleData.release();
    QL_SAFE_RELEASE(_texture);
}

bool ParticleSystem::init() { return initWithTotalParticles(150); }

// Allocates the arrays and sets the starting state that initWithDictionary then overrides. The
// count becomes both the current limit, _totalParticles, and the fixed capacity,
// _allocatedParticles, above which setTotalParticles will not go.
bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    _totalParticles = numberOfParticles;
    _particleData.release();
    // A negative count is refused before it reaches the allocation and ends in the same failure as
    // lack of memory.
    if (numberOfParticles < 0 || !_particleData.init(numberOfParticles)) {
        log("Particle system: not enough memory");
        return false;
    }
    _allocatedParticles = numberOfParticles;
    _isActive = true;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    _positionType = PositionType::WORLD;
    _emitterMode = Mode::GRAVITY;
    _isAutoRemoveOnFinish = false;
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    _plistFile = FileUtils::getInstance()->fullPathForFilename(plistFile);
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(_plistFile);
    if (dict.empty()) {
        QLREPORT(false, "Particles: file not found");
        return false;
    }
    // The folder is taken from the name as passed, not from the resolved full path:
    // "fx/fire.plist" gives "fx/" and "fire.plist" gives an empty string. initWithDictionary uses
    // it to locate the texture.
    const size_t pos = plistFile.rfind('/');
    const std::string listFilePath = pos != std::string::npos ? plistFile.substr(0, pos + 1) : std::string();
    return initWithDictionary(dict, listFilePath);
}

// Order matters here: allocation comes first because it resets the mode and blend function, and
// the blend function is read before the texture because setTexture may adjust it. A false return
// can leave the object partly configured, so it should not be used then.
bool ParticleSystem::initWithDictionary(ValueMap& dictionary, const std::string& dirname) {
    const int maxParticles = particleInt(dictionary, "maxParticles");
    // The check comes before allocation, so a count from the plist can claim at most 1048576
    // slots.
    if (maxParticles < 0 || maxParticles > kParticleMaxFromPlist) {
        log("quillon: ParticleSystem: maxParticles %d is outside 0..%d", maxParticles, kParticleMaxFromPlist);
        return false;
    }
    if (!this->initWithTotalParticles(maxParticles)) return false;

    _configName = particleValue(dictionary, "configName").asString();
    _angle = particleFloat(dictionary, "angle");
    _angleVar = particleFloat(dictionary, "angleVariance");
    _duration = particleFloat(dictionary, "duration");
    const bool config = !_configName.empty();
    // When a configName is present the source factor is read as a float. Converting a float
    // outside the range of uint32_t is undefined, so only values above 0 and below 2^32 are
    // converted; everything else, NaN included, becomes 0.
    if (config) {
        const float source = particleFloat(dictionary, "blendFuncSource");
        _blendFunc.src = source > 0 && source < 4294967296.0f ? static_cast<uint32_t>(source) : 0u;
    } else {
        _blendFunc.src = static_cast<uint32_t>(particleInt(dictionary, "blendFuncSource"));
    }
    _blendFunc.dst = static_cast<uint32_t>(particleInt(dictionary, "blendFuncDestination"));

    _startColor = Color4F(particleFloat(dictionary, "startColorRed"), particleFloat(dictionary, "startColorGreen"),
                          particleFloat(dictionary, "startColorBlue"), particleFloat(dictionary, "startColorAlpha"));
    _startColorVar = Color4F(particleFloat(dictionary, "startColorVarianceRed"),
                             particleFloat(dictionary, "startColorVarianceGreen"),
                             particleFloat(dictionary, "startColorVarianceBlue"),
                             particleFloat(dictionary, "startColorVarianceAlpha"));
    _endColor = Color4F(particleFloat(dictionary, "finishColorRed"), particleFloat(dictionary, "finishColorGreen"),
                        particleFloat(dictionary, "finishColorBlue"), particleFloat(dictionary, "finishColorAlpha"));
    _endColorVar = Color4F(particleFloat(dictionary, "finishColorVarianceRed"),
                           particleFloat(dictionary, "finishColorVarianceGreen"),
                           particleFloat(dictionary, "finishColorVarianceBlue"),
                           particleFloat(dictionary, "finishColorVarianceAlpha"));
    _startSize = particleFloat(dictionary, "startParticleSize");
    _startSizeVar = particleFloat(dictionary, "startParticleSizeVariance");
    _endSize = particleFloat(dictionary, "finishParticleSize");
    _endSizeVar = particleFloat(dictionary, "finishParticleSizeVariance");

    const float x = particleFloat(dictionary, "sourcePositionx");
    const float y = particleFloat(dictionary, "sourcePositiony");
    setPosition(x, y);
    _posVar.x = particleFloat(dictionary, "sourcePositionVariancex");
    _posVar.y = particleFloat(dictionary, "sourcePositionVariancey");

    _startSpin = particleFloat(dictionary, "rotationStart");
    _startSpinVar = particleFloat(dictionary, "rotationStartVariance");
    _endSpin = particleFloat(dictionary, "rotationEnd");
    _endSpinVar = particleFloat(dictionary, "rotationEndVariance");

    // Only the chosen mode's parameters are read; those of the other mode keep the values they
    // had.
    const int emitterType = particleInt(dictionary, "emitterType");
    if (emitterType == static_cast<int>(Mode::GRAVITY)) {
        _emitterMode = Mode::GRAVITY;
        modeA.gravity.x = particleFloat(dictionary, "gravityx");
        modeA.gravity.y = particleFloat(dictionary, "gravityy");
        modeA.speed = particleFloat(dictionary, "speed");
        modeA.speedVar = particleFloat(dictionary, "speedVariance");
        modeA.radialAccel = particleFloat(dictionary, "radialAcceleration");
        modeA.radialAccelVar = particleFloat(dictionary, "radialAccelVariance");
        modeA.tangentialAccel = particleFloat(dictionary, "tangentialAcceleration");
        modeA.tangentialAccelVar = particleFloat(dictionary, "tangentialAccelVariance");
        modeA.rotationIsDir = particleValue(dictionary, "rotationIsDir").asBool();
    } else if (emitterType == static_cast<int>(Mode::RADIUS)) {
        _emitterMode = Mode::RADIUS;
        // With a configName, the two radii and the rotation speed are read as whole numbers;
        // without one they are read as floats. The variances are floats either way.
        if (config) {
            modeB.startRadius = static_cast<float>(particleInt(dictionary, "maxRadius"));
        } else {
            modeB.startRadius = particleFloat(dictionary, "maxRadius");
        }
        modeB.startRadiusVar = particleFloat(dictionary, "maxRadiusVariance");
        if (config) {
            modeB.endRadius = static_cast<float>(particleInt(dictionary, "minRadius"));
        } else {
            modeB.endRadius = particleFloat(dictionary, "minRadius");
        }
        // Looked up with find so that a missing key gives exactly 0 and is not added to the
        // dictionary.
        auto variance = dictionary.find("minRadiusVariance");
        modeB.endRadiusVar = variance != dictionary.end() ? variance->second.asFloat() : 0.0f;
        if (config) {
            modeB.rotatePerSecond = static_cast<float>(particleInt(dictionary, "rotatePerSecond"));
        } else {
            modeB.rotatePerSecond = particleFloat(dictionary, "rotatePerSecond");
        }
        modeB.rotatePerSecondVar = particleFloat(dictionary, "rotatePerSecondVariance");
    } else {
        // An unknown mode would leave every mode parameter unread: no system comes of it.
        QLREPORT(false, "Invalid emitterType in config file");
        return false;
    }

    // The rate below is chosen so that the pool refills as particles expire: 100 particles living
    // 2 seconds give 50 per second. A rate of 0 makes update skip emission altogether.
    _life = particleFloat(dictionary, "particleLifespan");
    _lifeVar = particleFloat(dictionary, "particleLifespanVariance");
    // A lifespan of 0 would make the rate infinite and the emission step divide by zero.
    _emissionRate = _life > 0 ? static_cast<float>(_totalParticles) / _life : 0.0f;
    _opacityModifyRGB = false;

    std::string textureName = particleValue(dictionary, "textureFileName").asString();
    // The texture is looked for beside the plist whatever folder its name gives. With dirname
    // "fx/", both "old/art/spark.png" and "spark.png" become "fx/spark.png". An empty dirname
    // leaves the name unchanged.
    const size_t rPos = textureName.rfind('/');
    if (rPos != std::string::npos) {
        const std::string textureDir = textureName.substr(0, rPos + 1);
        if (!dirname.empty() && textureDir != dirname) {
            textureName = textureName.substr(rPos + 1);
            textureName = dirname + textureName;
        }
    } else if (!dirname.empty() && !textureName.empty()) {
        textureName = dirname + textureName;
    }

    Texture2D* tex = nullptr;
    // A non-empty name starts with dirname by now, so substr stays in range and yields the part
    // after the folder. Testing for an empty name first matters, since substr past the end of an
    // empty string would throw. A refused name leaves tex null, and the embedded image is tried
    // instead.
    if (!textureName.empty() && !utils::isSafeRelativePath(textureName.substr(dirname.size()))) {
        log("quillon: ParticleSystem: texture \"%s\" is outside the plist's folder", textureName.c_str());
    } else if (!textureName.empty()) {
        FileUtils* fileUtils = FileUtils::getInstance();
        // A failed load is not final here because embedded image data may follow, so the popup
        // setting is turned off for this one call and then put back to its earlier value.
        const bool notify = fileUtils->isPopupNotify();
        fileUtils->setPopupNotify(false);
        tex = Director::getInstance()->getTextureCache()->addImage(textureName);
        fileUtils->setPopupNotify(notify);
    }
    if (tex) {
        // The file wins over embedded data; textureImageData is decoded only when no texture could
        // be loaded by name.
        setTexture(tex);
    } else if (dictionary.find("textureImageData") != dictionary.end()) {
        const std::string textureData = dictionary.at("textureImageData").asString();
        if (textureData.empty()) {
            QLREPORT(false, "textureData can't be empty!");
        } else {
            // The embedded image passes through base64, then decompression, then Image. Each stage
            // hands over a malloc'ed buffer that is freed as soon as the next stage has read it,
            // on failure paths too.
            unsigned char* buffer = nullptr;
            const int decodeLen = base64DecodeAlloc(reinterpret_cast<const unsigned char*>(textureData.c_str()),
                                                    static_cast<unsigned int>(textureData.length()), &buffer);
            if (!buffer) {
                QLREPORT(false, "QLParticleSystem: error decoding textureImageData");
                return false;
            }
            unsigned char* deflated = nullptr;
            const ssize_t deflatedLen = ZipUtils::inflateMemory(buffer, decodeLen, &deflated);
            std::free(buffer);
            if (!deflated) {
                QLREPORT(false, "QLParticleSystem: error ungzipping textureImageData");
                return false;
            }
            auto* image = new (std::nothrow) Image();
            // The size limit is tested after decompression and before the image decoder sees the
            // bytes. A failed allocation leaves image null, so that is tested first.
            const bool isOK = image && deflatedLen <= kParticleMaxEmbeddedImage &&
                              image->initWithImageData(deflated, deflatedLen);
            std::free(deflated);
            if (!isOK) {
                QL_SAFE_RELEASE(image);
                QLREPORT(false, "QLParticleSystem: error init image with Data");
                return false;
            }
            // Putting the plist path before the texture name gives different strings to two plists
            // that embed different images under the same name.
            setTexture(Director::getInstance()->getTextureCache()->addImage(image, _plistFile + textureName));
            // Drops the reference held since new; setTexture has taken its own reference to the
            // texture.
            image->release();
        }
    }

    // A missing key means 1, which leaves movement as computed. The value is used as a multiplier
    // in the step, so -1 reverses it.
    auto flipped = dictionary.find("yCoordFlipped");
    _yCoordFlipped = flipped != dictionary.end() ? flipped->second.asInt() : 1;
    // Having no texture is only a warning, and initialisation still succeeds; one can be set
    // later.
    if (!_texture) {
        log("%s", formatString("%s : %s", "initWithDictionary",
                               "quillon: Warning: ParticleSystemQuad system without a texture")
                      .c_str());
    }
    return true;
}

// Fills the slots just past the live range, one attribute at a time. The caller must ensure that
// _particleCount + count fits the arrays, as update does by capping the count. All draws share one
// sequence seeded once per call, so reordering the loops changes which particle gets which value.
void ParticleSystem::addParticles(int count) {
    // The count is negative when setTotalParticles has lowered the limit below the number of live
    // particles; nothing is added then.
    if (count <= 0) return;
    uint32_t RANDSEED = static_cast<uint32_t>(std::rand());
    const int start = _particleCount;
    _particleCount += count;
    const int end = _particleCount;
    ParticleData& p = _particleData;

    for (int i = start; i < end; ++i) {
        // Lives are drawn first because every rate of change below is divided by them. A large
        // variance can push a life below zero, so it is held at 0.
        const float theLife = _life + _lifeVar * randomMinus1To1(RANDSEED);
        p.timeToLive[i] = std::max(0.0f, theLife);
    }
    for (int i = start; i < end; ++i) p.posx[i] = _sourcePosition.x + _posVar.x * randomMinus1To1(RANDSEED);
    for (int i = start; i < end; ++i) p.posy[i] = _sourcePosition.y + _posVar.y * randomMinus1To1(RANDSEED);

    auto spread = [&](float* out, float value, float variance) {
        for (int i = start; i < end; ++i) out[i] = std::clamp(value + variance * randomMinus1To1(RANDSEED), 0.0f, 1.0f);
    };
    spread(p.colorR, _startColor.r, _startColorVar.r);
    spread(p.colorG, _startColor.g, _startColorVar.g);
    spread(p.colorB, _startColor.b, _startColorVar.b);
    spread(p.colorA, _startColor.a, _startColorVar.a);
    // The delta arrays hold the clamped end colours for a moment; the next loop turns them into
    // change per second. Red going from 0.2 to 1.0 over a life of 2 seconds becomes 0.4.
    spread(p.deltaColorR, _endColor.r, _endColorVar.r);
    spread(p.deltaColorG, _endColor.g, _endColorVar.g);
    spread(p.deltaColorB, _endColor.b, _endColorVar.b);
    spread(p.deltaColorA, _endColor.a, _endColorVar.a);
    for (int i = start; i < end; ++i) {
        p.deltaColorR[i] = (p.deltaColorR[i] - p.colorR[i]) / p.timeToLive[i];
        p.deltaColorG[i] = (p.deltaColorG[i] - p.colorG[i]) / p.timeToLive[i];
        p.deltaColorB[i] = (p.deltaColorB[i] - p.colorB[i]) / p.timeToLive[i];
        p.deltaColorA[i] = (p.deltaColorA[i] - p.colorA[i]) / p.timeToLive[i];
    }

    for (int i = start; i < end; ++i) {
        p.size[i] = std::max(0.0f, _startSize + _startSizeVar * randomMinus1To1(RANDSEED));
    }
    // This special end size means that the particle keeps its starting size, so the rate is 0 and
    // no random numbers are drawn for it.
    if (_endSize != START_SIZE_EQUAL_TO_END_SIZE) {
        for (int i = start; i < end; ++i) {
            const float endSize = std::max(0.0f, _endSize + _endSizeVar * randomMinus1To1(RANDSEED));
            p.deltaSize[i] = (endSize - p.size[i]) / p.timeToLive[i];
        }
    } else {
        for (int i = start; i < end; ++i) p.deltaSize[i] = 0.0f;
    }
    for (int i = start; i < end; ++i) p.rotation[i] = _startSpin + _startSpinVar * randomMinus1To1(RANDSEED);
    for (int i = start; i < end; ++i) {
        const float endA = _endSpin + _endSpinVar * randomMinus1To1(RANDSEED);
        p.deltaRotation[i] = (endA - p.rotation[i]) / p.timeToLive[i];
    }

    Vec2 pos;
    // Records where the emitter was at birth: its origin in world space, or its position within
    // the parent. The step never changes these values, so they stay fixed when the node moves
    // later.
    if (_positionType == PositionType::WORLD) {
        pos = convertToWorldSpace(Vec2::ZERO);
    } else if (_positionType == PositionType::PARENT) {
        pos = _position;
    }
    for (int i = start; i < end; ++i) p.startPosX[i] = pos.x;
    for (int i = start; i < end; ++i) p.startPosY[i] = pos.y;

    if (_emitterMode == Mode::GRAVITY) {
        for (int i = start; i < end; ++i) {
            p.modeA.radialAccel[i] = modeA.radialAccel + modeA.radialAccelVar * randomMinus1To1(RANDSEED);
        }
        for (int i = start; i < end; ++i) {
            p.modeA.tangentialAccel[i] = modeA.tangentialAccel + modeA.tangentialAccelVar * randomMinus1To1(RANDSEED);
        }
        for (int i = start; i < end; ++i) {
            // Angle and speed become a velocity: 90 degrees at speed 100 gives roughly (0, 100).
            // With rotationIsDir set, that particle's rotation becomes -90, replacing the start
            // spin drawn above.
            const float a = (_angle + _angleVar * randomMinus1To1(RANDSEED)) * kParticleDegreesToRadians;
            const float s = modeA.speed + modeA.speedVar * randomMinus1To1(RANDSEED);
            p.modeA.dirX[i] = std::cos(a) * s;
            p.modeA.dirY[i] = std::sin(a) * s;
            if (modeA.rotationIsDir) {
                p.rotation[i] = -(std::atan2(p.modeA.dirY[i], p.modeA.dirX[i]) * kParticleRadiansToDegrees);
            }
        }
    } else {
        for (int i = start; i < end; ++i) {
            p.modeB.radius[i] = modeB.startRadius + modeB.startRadiusVar * randomMinus1To1(RANDSEED);
        }
        for (int i = start; i < end; ++i) {
            p.modeB.angle[i] = (_angle + _angleVar * randomMinus1To1(RANDSEED)) * kParticleDegreesToRadians;
        }
        for (int i = start; i < end; ++i) {
            // Despite its name, this array holds radians per second, as the step adds it to an
            // angle that goes straight to cos and sin. A setting of 180 is stored as about 3.14.
            p.modeB.degreesPerSecond[i] =
                (modeB.rotatePerSecond + modeB.rotatePerSecondVar * randomMinus1To1(RANDSEED)) *
                kParticleDegreesToRadians;
        }
        // As with size, a special end radius means no change. Otherwise, a radius going from 100
        // to 20 over 4 seconds gets a rate of -20 per second.
        if (modeB.endRadius == START_RADIUS_EQUAL_TO_END_RADIUS) {
            for (int i = start; i < end; ++i) p.modeB.deltaRadius[i] = 0.0f;
        } else {
            for (int i = start; i < end; ++i) {
                const float endRadius = modeB.endRadius + modeB.endRadiusVar * randomMinus1To1(RANDSEED);
                p.modeB.deltaRadius[i] = (endRadius - p.modeB.radius[i]) / p.timeToLive[i];
            }
        }
    }
}

// Updates are scheduled on entering and cancelled in onExit, so a node that has left the scene
// does not go on ageing its particles.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Ends emission only. Live particles keep moving and fading, because update runs the step whether
// or not the system is active.
void ParticleSystem::stopSystem() {
    _isActive = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

// Live particles are not removed at once: a life of 0 makes the next step drop them through the
// ordinary death path, which also lowers _particleCount.
void ParticleSystem::resetSystem() {
    _isActive = true;
    _elapsed = 0;
    for (int i = 0; i < _particleCount; ++i) _particleData.timeToLive[i] = 0.0f;
}

// Emits first and steps second, so new particles already move and age by dt in the frame of their
// birth.
void ParticleSystem::update(float dt) {
    if (_isActive && _emissionRate != 0) {
        // This is seconds per particle, the inverse of the emission rate. At 50 per second it is
        // 0.02, so a dt of 0.05 emits 2 particles and leaves 0.01 in the counter for the next
        // frame.
        const float rate = 1.0f / _emissionRate;
        const int totalParticles = _totalParticles;
        // Time is not saved up while the pool is full; otherwise a burst would follow as soon as
        // slots came free.
        if (_particleCount < totalParticles) {
            _emitCounter += dt;
            if (_emitCounter < 0.f) _emitCounter = 0.f;
        }
        // The cap at the free slots is what keeps addParticles inside the arrays, since
        // _totalParticles never exceeds the allocated count.
        const int emitCount = static_cast<int>(std::min(1.0f * (totalParticles - _particleCount), _emitCounter / rate));
        addParticles(emitCount);
        _emitCounter -= rate * emitCount;
        _elapsed += dt;
        if (_elapsed < 0.f) _elapsed = 0.f;
        if (_duration != DURATION_INFINITY && _duration < _elapsed) stopSystem();
    }

    // One pass: each slot's life runs down, a dead particle is replaced by the last live one (the
    // dead slots at the end go first, down to this slot and no further), and the particle then in
    // the slot moves, changes colour, size and rotation. Slots past this one are not yet stepped,
    // so their lives are read as they will be after this frame's step.
    const float flip = static_cast<float>(_yCoordFlipped);
    int count = _particleCount;
    // The mode is chosen once per frame as a template argument, which keeps the test out of the
    // loop over particles. Radius mode ignores the gravity passed to it.
    const bool emptied = _emitterMode == Mode::GRAVITY
                             ? stepParticles<true>(_particleData, count, dt, modeA.gravity, flip)
                             : stepParticles<false>(_particleData, count, dt, modeA.gravity, flip);
    _particleCount = count;
    if (emptied && _isAutoRemoveOnFinish) {
        unscheduleUpdate();
        // Removal may drop the last reference to this object, so the function returns at once
        // without touching another member.
        if (_parent) _parent->removeChild(this, true);
        return;
    }
    // Runs even with no particles left, so the quads can follow the count down to zero; postStep
    // is skipped for a hidden node.
    updateParticleQuads();
    if (_visible) postStep();
}

// --- mode parameters ---

#define QL_PARTICLE_GRAVITY_ONLY() QLREPORT(_emitterMode == Mode::GRAVITY, "Particle Mode should be Gravity")
#define QL_PARTICLE_RADIUS_ONLY() QLREPORT(_emitterMode == Mode::RADIUS, "Particle Mode should be Radius")

// These accessors report a wrong mode but do not stop on it: the field is read or written after
// the report all the same. Apart from gravity, the values are copied into particles at birth and
// do not alter those already alive.
const Vec2& ParticleSystem::getGravity() { QL_PARTICLE_GRAVITY_ONLY(); return modeA.gravity; }
void ParticleSystem::setGravity(const Vec2& g) { QL_PARTICLE_GRAVITY_ONLY(); modeA.gravity = g; }
float ParticleSystem::getSpeed() const { QL_PARTICLE_GRAVITY_ONLY(); return modeA.speed; }
void ParticleSystem::setSpeed(float speed) { QL_PARTICLE_GRAVITY_ONLY(); modeA.speed = speed; }
float ParticleSystem::getSpeedVar() const { QL_PARTICLE_GRAVITY_ONLY(); return modeA.speedVar; }
void ParticleSystem::setSpeedVar(float speedVar) { QL_PARTICLE_GRAVITY_ONLY(); modeA.speedVar = speedVar; }
float ParticleSystem::getTangentialAccel() const { QL_PARTICLE_GRAVITY_ONLY(); return modeA.tangentialAccel; }
void ParticleSystem::setTangentialAccel(float t) { QL_PARTICLE_GRAVITY_ONLY(); modeA.tangentialAccel = t; }
float ParticleSystem::getTangentialAccelVar() const { QL_PARTICLE_GRAVITY_ONLY(); return modeA.tangentialAccelVar; }
void ParticleSystem::setTangentialAccelVar(float t) { QL_PARTICLE_GRAVITY_ONLY(); modeA.tangentialAccelVar = t; }
float ParticleSystem::getRadialAccel() const { QL_PARTICLE_GRAVITY_ONLY(); return modeA.radialAccel; }
void ParticleSystem::setRadialAccel(float t) { QL_PARTICLE_GRAVITY_ONLY(); modeA.radialAccel = t; }
float ParticleSystem::getRadialAccelVar() const { QL_PARTICLE_GRAVITY_ONLY(); return modeA.radialAccelVar; }
void ParticleSystem::setRadialAccelVar(float t) { QL_PARTICLE_GRAVITY_ONLY(); modeA.radialAccelVar = t; }
bool ParticleSystem::getRotationIsDir() const { QL_PARTICLE_GRAVITY_ONLY(); return modeA.rotationIsDir; }
void ParticleSystem::setRotationIsDir(bool t) { QL_PARTICLE_GRAVITY_ONLY(); modeA.rotationIsDir = t; }
float ParticleSystem::getStartRadius() const { QL_PARTICLE_RADIUS_ONLY(); return modeB.startRadius; }
void ParticleSystem::setStartRadius(float r) { QL_PARTICLE_RADIUS_ONLY(); modeB.startRadius = r; }
float ParticleSystem::getStartRadiusVar() const { QL_PARTICLE_RADIUS_ONLY(); return modeB.startRadiusVar; }
void ParticleSystem::setStartRadiusVar(float r) { QL_PARTICLE_RADIUS_ONLY(); modeB.startRadiusVar = r; }
float ParticleSystem::getEndRadius() const { QL_PARTICLE_RADIUS_ONLY(); return modeB.endRadius; }
// Passing START_RADIUS_EQUAL_TO_END_RADIUS makes new particles hold their starting radius, and the
// end radius variance is then unused.
void ParticleSystem::setEndRadius(float r) { QL_PARTICLE_RADIUS_ONLY(); modeB.endRadius = r; }
float ParticleSystem::getEndRadiusVar() const { QL_PARTICLE_RADIUS_ONLY(); return modeB.endRadiusVar; }
void ParticleSystem::setEndRadiusVar(float r) { QL_PARTICLE_RADIUS_ONLY(); modeB.endRadiusVar = r; }
float ParticleSystem::getRotatePerSecond() const { QL_PARTICLE_RADIUS_ONLY(); return modeB.rotatePerSecond; }
// Given in degrees; addParticles converts it to radians for each new particle.
void ParticleSystem::setRotatePerSecond(float d) { QL_PARTICLE_RADIUS_ONLY(); modeB.rotatePerSecond = d; }
float ParticleSystem::getRotatePerSecondVar() const { QL_PARTICLE_RADIUS_ONLY(); return modeB.rotatePerSecondVar; }
void ParticleSystem::setRotatePerSecondVar(float d) { QL_PARTICLE_RADIUS_ONLY(); modeB.rotatePerSecondVar = d; }

#undef QL_PARTICLE_GRAVITY_ONLY
#undef QL_PARTICLE_RADIUS_ONLY

void ParticleSystem::setTotalParticles(int var) {
    QLREPORT(var <= _allocatedParticles, "Particle: resizing particle array only supported for quads");
    // The arrays are not resized, so a larger value is reported and ignored. Lowering the limit
    // kills nothing: emission pauses until enough particles have died. The emission rate stays as
    // it was.
    if (var <= _allocatedParticles) _totalParticles = var;
}

// --- texture and blending ---

void ParticleSystem::setTexture(Texture2D* var) {
    if (_texture == var) return;
    // The new texture is retained before the old one is released, so it survives even if the old
    // one held the last other reference to it. Null is accepted and leaves the system without a
    // texture.
    QL_SAFE_RETAIN(var);
    QL_SAFE_RELEASE(_texture);
    _texture = var;
    updateBlendFunc();
}

// Fits the blend function to the texture, touching only the pair GL_ONE, GL_ONE_MINUS_SRC_ALPHA,
// which expects colours already multiplied by alpha. A premultiplied texture keeps the pair and
// sets _opacityModifyRGB, since fading must then scale colour as well as alpha; any other texture
// switches to the non-premultiplied pair. Custom pairs are left alone.
void ParticleSystem::updateBlendFunc() {
    if (!_texture) return;
    const bool premultiplied = _texture->hasPremultipliedAlpha();
    _opacityModifyRGB = false;
    if (_blendFunc.src == GL_ONE && _blendFunc.dst == GL_ONE_MINUS_SRC_ALPHA) {
        if (premultiplied) {
            _opacityModifyRGB = true;
        } else {
            _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        }
    }
}

// The function in force afterwards may differ from the argument, because updateBlendFunc can
// replace the premultiplied pair when the texture is not premultiplied.
void ParticleSystem::setBlendFunc(const BlendFunc& blendFunc) {
    if (_blendFunc.src != blendFunc.src || _blendFunc.dst != blendFunc.dst) {
        _blendFunc = blendFunc;
        updateBlendFunc();
    }
}

// Compares the exact pair, so other combinations that also brighten the background return false.
bool ParticleSystem::isBlendAdditive() const { return _blendFunc.src == GL_SRC_ALPHA && _blendFunc.dst == GL_ONE; }

// Turning additive off does not bring back the earlier function but picks one from the texture's
// alpha. Without a texture it picks the premultiplied pair, which setTexture corrects later if the
// texture turns out not to be premultiplied.
void ParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        _blendFunc = BlendFunc::ADDITIVE;
    } else if (_texture && !_texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    } else {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    }
}

NS_QL_END
