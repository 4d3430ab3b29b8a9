/*
 * Declares an abstract light node and its four concrete kinds, which callers tell apart through
 * getLightType(). The base holds the intensity, flag and switch that the kinds share, and its
 * enter and exit overrides do the listing. Directional and spot lights keep their direction in the
 * node's rotation, and spot lights add two angles with their cosines cached.
 */
#pragma once
// Lights: nodes listed in their scene's light list while they run inside it; the 3D mesh code
// reads that list. Colour is the node colour, placement the node's.
#include "quillon/2d/QLNode.h"

NS_QL_BEGIN

enum class LightType { DIRECTIONAL = 0, POINT = 1, SPOT = 2, AMBIENT = 3 };

// Each value is a bit of its own, from 1 for LIGHT0 to 4096 for LIGHT12, so several can be joined
// in one mask.
enum class LightFlag {
    LIGHT0 = 1, LIGHT1 = 1 << 1, LIGHT2 = 1 << 2, LIGHT3 = 1 << 3, LIGHT4 = 1 << 4, LIGHT5 = 1 << 5,
    LIGHT6 = 1 << 6, LIGHT7 = 1 << 7, LIGHT8 = 1 << 8, LIGHT9 = 1 << 9, LIGHT10 = 1 << 10, LIGHT11 = 1 << 11,
    LIGHT12 = 1 << 12,
};

class BaseLight : public Node {
public:
    virtual LightType getLightType() const = 0;
    float getIntensity() const { return _intensity; }
    // Contract: intensity >= 0.
    void setIntensity(float intensity);
    LightFlag getLightFlag() const { return _lightFlag; }
    void setLightFlag(LightFlag flag) { _lightFlag = flag; }
    bool isEnabled() const { return _enabled; }
    // Stores the switch and no more: a disabled light stays in its scene's list.
    void setEnabled(bool enabled) { _enabled = enabled; }

    // A derived light that overrides these must call them, or the scene's list no longer matches
    // the lights inside it.
    void onEnter() override;
    void onExit() override;

protected:
    BaseLight() = default;
    float _intensity = 1.0f;
    LightFlag _lightFlag = LightFlag::LIGHT0;
    bool _enabled = true;
};

class DirectionLight : public BaseLight {
public:
    static DirectionLight* create(const Vec3& direction, const Color3B& color);
    DirectionLight() = default;
    LightType getLightType() const override { return LightType::DIRECTIONAL; }
    // Replaces the node's whole 3D rotation and sets its Z angle to 0, so an earlier
    // setRotation3D() is lost.
    void setDirection(const Vec3& dir);
    // Relative to the parent, while getDirectionInWorld() includes the rotations of all ancestors.
    Vec3 getDirection() const;
    Vec3 getDirectionInWorld() const;
};

class PointLight : public BaseLight {
public:
    static PointLight* create(const Vec3& position, const Color3B& color, float range);
    PointLight() = default;
    LightType getLightType() const override { return LightType::POINT; }
    float getRange() const { return _range; }
    void setRange(float range) { _range = range; }

protected:
    // Stays 0 until create() or setRange() gives a value.
    float _range = 0;
};

class SpotLight : public BaseLight {
public:
    static SpotLight* create(const Vec3& direction, const Vec3& position, const Color3B& color, float innerAngle,
                             float outerAngle, float range);
    SpotLight() = default;
    LightType getLightType() const override { return LightType::SPOT; }
    void setDirection(const Vec3& dir);
    Vec3 getDirectionInWorld() const;
    float getRange() const { return _range; }
    void setRange(float range) { _range = range; }
    void setInnerAngle(float angle);
    float getInnerAngle() const { return _innerAngle; }
    float getCosInnerAngle() const { return _cosInnerAngle; }
    void setOuterAngle(float angle);
    float getOuterAngle() const { return _outerAngle; }
    float getCosOuterAngle() const { return _cosOuterAngle; }

protected:
    float _range = 0;
    float _innerAngle = 0;
    // Starts as the cosine of the angle 0 above; setInnerAngle() keeps the two in step.
    float _cosInnerAngle = 1;
    float _outerAngle = 0;
    float _cosOuterAngle = 1;
};

class AmbientLight : public BaseLight {
public:
    static AmbientLight* create(const Color3B& color);
    AmbientLight() = default;
    LightType getLightType() const override { return LightType::AMBIENT; }
};

NS_QL_END
