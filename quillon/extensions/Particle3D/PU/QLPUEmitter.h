/*
 * Holds the settings and running state that the emitter kinds share and declares the steps a kind
 * may override. Work on a frame is split in two: calculateRequestedParticles answers with a count
 * for the elapsed time, while the init methods each take a single particle and deal with one
 * aspect of it. Values that a script can vary sit in dynamic attributes, one pointer per slot, and
 * plain settings sit beside them as ordinary fields, some with a flag telling that a range was
 * set. Enabled state and repeat delay together decide, in isFinished, whether a stopped emitter is
 * done for good.
 */
#pragma once
// quillon::PUEmitter: the base of every script-driven emitter: where it sits, how many particles
// it asks for each frame, its emitting and pausing phases, and how it initialises each particle
// its system hands to it. Kinds place particles (initParticlePosition, initParticleDirection).
#include <cstdint>
#include <string>

#include "quillon/3d/QLParticle3DEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"
#include "quillon/math/QLQuaternion.h"
#include "quillon/math/QLVec3.h"
#include "quillon/math/QLVec4.h"

NS_QL_BEGIN

class PUDynamicAttribute;
// The name alone is enough here, because the system appears only as a friend and as a returned
// pointer.
class PUParticleSystem3D;

// v turned by exactly `angle` (radians) about a random axis perpendicular to it; `up` seeds the
// axis (perpendicular(v) when it is zero).
Vec3 randomDeviant(const Vec3& v, float angle, const Vec3& up);
// A unit vector perpendicular to v.
Vec3 perpendicular(const Vec3& v);

// Abstract, since clone is pure, and the constructor is protected, so an emitter exists only as a
// concrete kind. A kind that adds settings has to extend copyAttributesTo too, or a copy filled
// through it lacks them.
class PUEmitter : public Particle3DEmitter {
    // The system can reach the protected state below directly, so a change to those fields may
    // affect more than this class and its kinds.
    friend class PUParticleSystem3D;

public:
    ~PUEmitter() override;

    virtual void notifyStart();
    // Stop, pause, resume and preUpdateEmitter have empty bodies, so a kind overrides just what it
    // needs and has no base work to repeat.
    virtual void notifyStop() {}
    virtual void notifyPause() {}
    virtual void notifyResume() {}
    // Replaces the scale and does not multiply it: (2, 2, 2) followed by (3, 3, 3) leaves (3, 3,
    // 3). An override has to store the scale or call this one, because getEmitterScale reads the
    // field.
    virtual void notifyRescaled(const Vec3& scale) { _emitterScale = scale; }
    virtual void prepare();
    virtual void unPrepare();
    virtual void preUpdateEmitter(float /*deltaTime*/) {}
    virtual void postUpdateEmitter(float deltaTime);
    // The count is an unsigned short, so with the usual 16 bits one call can ask for at most 65535
    // particles.
    virtual unsigned short calculateRequestedParticles(float timeElapsed);
    virtual PUEmitter* clone() = 0;
    virtual void copyAttributesTo(PUEmitter* emitter);
    // What the emitter holds besides itself that grows with its script (its names, its curves'
    // points, a kind's list), in bytes: each copy holds as much again, and the system weighs its
    // copies with it.
    virtual size_t heldBytes() const;
    virtual void initParticlePosition(PUParticle3D* particle);
    virtual void initParticleDirection(PUParticle3D* particle);
    virtual void initParticleOrientation(PUParticle3D* particle);
    virtual void initParticleVelocity(PUParticle3D* particle);
    virtual void initParticleMass(PUParticle3D* particle);
    virtual void initParticleColor(PUParticle3D* particle);
    virtual void initParticleTextureCoords(PUParticle3D* particle);
    // Unlike the init methods around it, this one gets no particle: it returns the lifetime and
    // leaves storing it to the caller.
    virtual float calculateParticleTimeToLive();
    virtual void initParticleDimensions(PUParticle3D* particle);
    virtual void initParticleForEmission(PUParticle3D* particle);

    // Not const, unlike getPosition, so it cannot be called through a const emitter.
    const Vec3& getDerivedPosition();
    // Writes _position alone; _derivedPosition is a separate field that this call does not touch.
    void setPosition(const Vec3& pos) { _position = pos; }
    const Vec3& getPosition() const { return _position; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setEmitterType(const std::string& type) { _emitterType = type; }
    const std::string& getEmitterType() const { return _emitterType; }
    const Vec3& getEmitterScale() const { return _emitterScale; }

    void setParticleDirection(const Vec3& direction);
    const Vec3& getParticleDirection() const { return _particleDirection; }
    const Vec3& getOriginalParticleDirection() const { return _originalParticleDirection; }
    const Vec3& getUpVector() const { return _upVector; }
    void setParticleOrientation(const Quaternion& orientation) { _particleOrientation = orientation; }
    void setParticleOrientationRangeStart(const Quaternion& start);
    void setParticleOrientationRangeEnd(const Quaternion& end);

    // Each setter takes over the caller's reference to the attribute and lets go of the one it
    // replaces.
    void setDynAngle(PUDynamicAttribute* angle);
    void setDynEmissionRate(PUDynamicAttribute* rate);
    void setDynTotalTimeToLive(PUDynamicAttribute* ttl);
    void setDynParticleMass(PUDynamicAttribute* mass);
    void setDynVelocity(PUDynamicAttribute* velocity);
    void setDynDuration(PUDynamicAttribute* duration);
    void setDynRepeatDelay(PUDynamicAttribute* delay);
    void setDynParticleAllDimensions(PUDynamicAttribute* dimensions);
    void setDynParticleWidth(PUDynamicAttribute* width);
    void setDynParticleHeight(PUDynamicAttribute* height);
    void setDynParticleDepth(PUDynamicAttribute* depth);
    // These getters lend the pointer without passing on a reference. Each slot starts as null, so
    // a caller has to expect null for an attribute that was not set.
    PUDynamicAttribute* getDynAngle() const { return _dynAngle; }
    PUDynamicAttribute* getDynEmissionRate() const { return _dynEmissionRate; }
    PUDynamicAttribute* getDynTotalTimeToLive() const { return _dynTotalTimeToLive; }
    PUDynamicAttribute* getDynParticleMass() const { return _dynParticleMass; }
    PUDynamicAttribute* getDynVelocity() const { return _dynVelocity; }
    PUDynamicAttribute* getDynDuration() const { return _dynDuration; }
    PUDynamicAttribute* getDynRepeatDelay() const { return _dynRepeatDelay; }
    PUDynamicAttribute* getDynParticleAllDimensions() const { return _dynParticleAllDimensions; }
    PUDynamicAttribute* getDynParticleWidth() const { return _dynParticleWidth; }
    PUDynamicAttribute* getDynParticleHeight() const { return _dynParticleHeight; }
    PUDynamicAttribute* getDynParticleDepth() const { return _dynParticleDepth; }

    void setEmitsName(const std::string& name);
    const std::string& getEmitsName() const { return _emitsName; }
    void setEmitsType(int type) { _emitsType = type; }
    int getEmitsType() const { return _emitsType; }
    // A borrowed pointer, null at first: the emitter does not own the entity, so holding this
    // emitter does not keep the entity alive.
    Ref* getEmittedEntity() const { return _emitsEntity; }
    // Sets the fixed colour only. A range given earlier keeps its ends and its flag; the fixed
    // orientation and the fixed texture coordinates are likewise stored apart from their ranges.
    void setParticleColor(const Vec4& color) { _particleColor = color; }
    void setParticleColorRangeStart(const Vec4& start);
    void setParticleColorRangeEnd(const Vec4& end);
    void setParticleTextureCoords(unsigned short coords) { _particleTextureCoords = coords; }
    void setParticleTextureCoordsRangeStart(unsigned short start);
    void setParticleTextureCoordsRangeEnd(unsigned short end);
    void setAutoDirection(bool autoDirection) { _autoDirection = autoDirection; }
    bool isAutoDirection() const { return _autoDirection; }
    void setKeepLocal(bool keepLocal) { _keepLocal = keepLocal; }
    bool isKeepLocal() const { return _keepLocal; }
    bool applyKeepLocal(PUParticle3D* particle);
    void setForceEmission(bool forceEmission);
    bool isForceEmission() const { return _forceEmission; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return _isEnabled; }
    // Disabled is not enough: with a repeat delay set, a disabled emitter may start again. Enabled
    // gives false, disabled with a delay gives false, and disabled without one gives true.
    bool isFinished() const { return !_isEnabled && !_dynRepeatDelaySet; }
    void setMarkedForEmission(bool marked) { _isMarkedForEmission = marked; }
    bool isMarkedForEmission() const { return _isMarkedForEmission; }
    PUParticleSystem3D* getOwnerSystem() const;
    // The angle of the next particle in radians (a fixed angle is a maximum).
    float drawEmissionAngle();

protected:
    PUEmitter();
    void initPhaseTimer();
    float evaluate(PUDynamicAttribute* attribute, float defaultValue) const;
    float timeSinceStart() const;
    // Takes the slot by reference so that it can overwrite the setter's own member pointer, and it
    // is static because it needs nothing else from the emitter.
    static void replaceAttribute(PUDynamicAttribute*& slot, PUDynamicAttribute* attribute);

    Vec3 _position;
    Vec3 _latestPosition;
    Vec3 _latestPositionDiff;
    Vec3 _derivedPosition;
    Vec3 _emitterScale = Vec3(1, 1, 1);
    std::string _emitterType;
    std::string _name;
    // The current and the original direction are kept apart but start out equal, pointing along
    // +y.
    Vec3 _particleDirection = Vec3(0, 1, 0);
    Vec3 _originalParticleDirection = Vec3(0, 1, 0);
    Quaternion _particleOrientation;
    Quaternion _particleOrientationRangeStart;
    Quaternion _particleOrientationRangeEnd;
    bool _particleOrientationRangeSet = false;
    // Each dynamic attribute slot holds the reference its setter took over. Putting the same
    // pointer into another emitter therefore needs a reference of its own, or it would be released
    // twice.
    PUDynamicAttribute* _dynAngle = nullptr;
    PUDynamicAttribute* _dynEmissionRate = nullptr;
    std::string _emitsName;
    PUDynamicAttribute* _dynTotalTimeToLive = nullptr;
    PUDynamicAttribute* _dynParticleMass = nullptr;
    PUDynamicAttribute* _dynVelocity = nullptr;
    PUDynamicAttribute* _dynDuration = nullptr;
    PUDynamicAttribute* _dynRepeatDelay = nullptr;
    PUDynamicAttribute* _dynParticleAllDimensions = nullptr;
    bool _dynParticleAllDimensionsSet = false;
    PUDynamicAttribute* _dynParticleWidth = nullptr;
    bool _dynParticleWidthSet = false;
    PUDynamicAttribute* _dynParticleHeight = nullptr;
    bool _dynParticleHeightSet = false;
    PUDynamicAttribute* _dynParticleDepth = nullptr;
    bool _dynParticleDepthSet = false;
    Vec3 _upVector;
    float _remainder = 0;
    float _durationRemain = 0;
    bool _dynDurationSet = false;
    float _repeatDelayRemain = 0;
    bool _dynRepeatDelaySet = false;
    bool _autoDirection = false;
    bool _forceEmission = false;
    bool _originalForceEmission = false;
    bool _forceEmissionExecuted = false;
    bool _originalForceEmissionExecuted = false;
    Vec4 _particleColor = Vec4(1, 1, 1, 1);
    // The default range runs from opaque black to opaque white: red, green and blue span 0 to 1,
    // while alpha is 1 at both ends.
    Vec4 _particleColorRangeStart = Vec4(0, 0, 0, 1);
    Vec4 _particleColorRangeEnd = Vec4(1, 1, 1, 1);
    bool _particleColorRangeSet = false;
    bool _keepLocal = false;
    unsigned short _particleTextureCoords = 0;
    unsigned short _particleTextureCoordsRangeStart = 0;
    unsigned short _particleTextureCoordsRangeEnd = 0;
    bool _particleTextureCoordsRangeSet = false;
    bool _originEnabled = true;
    bool _originEnabledSet = false;
    // Emits plain visual particles unless told otherwise. It is held as an int, and setEmitsType
    // stores the number it gets without checking it.
    int _emitsType = PUParticle3D::VISUAL_PARTICLE;
    Ref* _emitsEntity = nullptr;  // not owned
    bool _isMarkedForEmission = false;
};

NS_QL_END
