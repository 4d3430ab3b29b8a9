/*
 * Decides how many particles an emitter requests per update and gives new particles their starting
 * state. Setters and copyAttributesTo fill in the settings; prepare then resolves the emitted
 * entity and seeds the position tracking. On update, calculateRequestedParticles turns rate and
 * time into a count while running the enabled and paused phases, and initParticleForEmission fills
 * in a particle. Varying settings are dynamic attributes owned by the emitter and read through
 * evaluate against the system's elapsed time. The particle system pointer is shared by these steps
 * and may be null, in which case time counts as 0 and positions stay local.
 */
#include "quillon/extensions/Particle3D/PU/QLPUEmitter.h"

#include <cmath>
#include <limits>

#include "quillon/base/QLRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeHelper.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/math/QLMat4.h"

NS_QL_BEGIN

namespace {
// The new attribute carries the reference it was created with, which passes to the slot that
// stores it.
PUDynamicAttribute* fixedEmitterAttribute(float value) {
    auto* attribute = new PUDynamicAttributeFixed();
    attribute->setValue(value);
    return attribute;
}

PUDynamicAttribute* cloneEmitterAttribute(PUDynamicAttribute* attribute) {
    if (!attribute) return nullptr;
    return attribute->clone();  // the caller's to own
}

// The emission count of a remainder: nothing below one particle (a negative rate must not wrap
// into a burst), saturated to 32 bits, then the low 16 bits.
unsigned short emissionCountOf(float value) {
    // The negated comparison also sends NaN to 0, which a plain value < 1 test would let through
    // to the cast.
    if (!(value >= 1.0f)) return 0;
    // Converting a float outside the int32_t range is undefined, so the limit is tested before the
    // cast.
    const int32_t whole = value >= 2147483647.0f ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(value);
    // The count wraps rather than saturates at 16 bits: 70000 comes out as 4464, and 65536 as 0.
    return static_cast<unsigned short>(static_cast<uint32_t>(whole) & 0xFFFFu);
}
}  // namespace

// Returns a unit vector at right angles to v. The cross product with the x axis vanishes when v
// lies along x, so the y axis takes over there: (1, 0, 0) yields (0, 0, 1).
Vec3 perpendicular(const Vec3& v) {
    static const float fSquareZero = 1e-06f * 1e-06f;
    Vec3 perp;
    Vec3::cross(v, Vec3(1, 0, 0), &perp);
    if (perp.lengthSquared() < fSquareZero) Vec3::cross(v, Vec3(0, 1, 0), &perp);
    perp.normalize();
    return perp;
}

// Tilts v by angle, in radians, towards a random side. The up vector is first spun about v by a
// random part of a full turn, then v is rotated about the spun vector. The tilt equals angle only
// if up is perpendicular to v; a zero up asks for a perpendicular to be computed here.
Vec3 randomDeviant(const Vec3& v, float angle, const Vec3& up) {
    Vec3 newUp = (up == Vec3(0, 0, 0)) ? perpendicular(v) : up;
    Quaternion q;
    q.set(v, static_cast<float>(randomUnitFloat() * 2.0 * 3.141592653589793));
    Mat4 mat;
    Mat4::createRotation(q, &mat);
    newUp = mat * newUp;
    q.set(newUp, angle);
    Mat4::createRotation(q, &mat);
    return mat * v;
}

// Gives the attribute slots fixed starting values. The zeros for duration, repeat delay and
// dimensions have no effect by themselves, because the code reading them first checks a matching
// "set" flag, which the setters raise.
PUEmitter::PUEmitter() {
    _dynAngle = fixedEmitterAttribute(20);
    _dynEmissionRate = fixedEmitterAttribute(10);
    _dynTotalTimeToLive = fixedEmitterAttribute(3);
    _dynParticleMass = fixedEmitterAttribute(1);
    _dynVelocity = fixedEmitterAttribute(100);
    _dynDuration = fixedEmitterAttribute(0);
    _dynRepeatDelay = fixedEmitterAttribute(0);
    _dynParticleAllDimensions = fixedEmitterAttribute(0);
    _dynParticleWidth = fixedEmitterAttribute(0);
    _dynParticleHeight = fixedEmitterAttribute(0);
    _dynParticleDepth = fixedEmitterAttribute(0);
}

PUEmitter::~PUEmitter() {
    // The system is not owned, so the pointer is dropped without a release; the attributes below
    // are owned and released.
    _particleSystem = nullptr;
    for (PUDynamicAttribute** slot :
         {&_dynAngle, &_dynEmissionRate, &_dynTotalTimeToLive, &_dynParticleMass, &_dynVelocity, &_dynDuration,
          &_dynRepeatDelay, &_dynParticleAllDimensions, &_dynParticleWidth, &_dynParticleHeight, &_dynParticleDepth}) {
        QL_SAFE_RELEASE_NULL(*slot);
    }
}

// The cast is unchecked, so whatever is stored in _particleSystem must really be a
// PUParticleSystem3D or null.
PUParticleSystem3D* PUEmitter::getOwnerSystem() const { return static_cast<PUParticleSystem3D*>(_particleSystem); }

float PUEmitter::timeSinceStart() const {
    PUParticleSystem3D* system = getOwnerSystem();
    return system ? system->getTimeElapsedSinceStart() : 0.0f;
}

// Reads an attribute at the system's current elapsed time, so a time-dependent attribute can give
// a different value on a later call. Callers that need one value in two places must keep the
// result.
float PUEmitter::evaluate(PUDynamicAttribute* attribute, float defaultValue) const {
    return PUDynamicAttributeHelper().calculate(attribute, timeSinceStart(), defaultValue);
}

// Takes over the caller's reference without retaining. An attribute handed to two slots or two
// emitters would therefore be released twice; copyAttributesTo clones for this reason. Storing the
// pointer already held is a no-op, since releasing it first could destroy the object being kept.
void PUEmitter::replaceAttribute(PUDynamicAttribute*& slot, PUDynamicAttribute* attribute) {
    if (slot == attribute) return;
    // the emitter holds the one reference of each attribute it keeps
    QL_SAFE_RELEASE(slot);
    slot = attribute;
}

// Returns a reference to a member that the next call overwrites, so copy the result if it must
// outlast that call. An emitter that is itself marked for emission, or has no system, reports its
// plain local position.
const Vec3& PUEmitter::getDerivedPosition() {
    PUParticleSystem3D* system = getOwnerSystem();
    if (_isMarkedForEmission || !system) {
        _derivedPosition = _position;
    } else {
        Mat4 rotMat;
        Mat4::createRotation(system->getDerivedOrientation(), &rotMat);
        // Scale comes first, then rotation, then translation. With position (1, 0, 0), scale (2,
        // 1, 1), no rotation and the system at (5, 0, 0), the result is (7, 0, 0).
        _derivedPosition = system->getDerivedPosition() +
                           rotMat * Vec3(_position.x * _emitterScale.x, _position.y * _emitterScale.y,
                                         _position.z * _emitterScale.z);
    }
    return _derivedPosition;
}

// Keeps the direction as given in one field and its unit form in another. The up vector is derived
// again here because randomDeviant needs it perpendicular to the current direction.
void PUEmitter::setParticleDirection(const Vec3& direction) {
    _originalParticleDirection = direction;
    _particleDirection = direction;
    _particleDirection.normalize();
    _upVector = perpendicular(_particleDirection);
    _upVector.normalize();
}

// Setting either end of the range switches initParticleOrientation from the single orientation to
// the range; the other end keeps the value it had.
void PUEmitter::setParticleOrientationRangeStart(const Quaternion& start) {
    _particleOrientationRangeStart = start;
    _particleOrientationRangeSet = true;
}

void PUEmitter::setParticleOrientationRangeEnd(const Quaternion& end) {
    _particleOrientationRangeEnd = end;
    _particleOrientationRangeSet = true;
}

void PUEmitter::setDynAngle(PUDynamicAttribute* angle) { replaceAttribute(_dynAngle, angle); }
void PUEmitter::setDynEmissionRate(PUDynamicAttribute* rate) { replaceAttribute(_dynEmissionRate, rate); }
void PUEmitter::setDynTotalTimeToLive(PUDynamicAttribute* ttl) { replaceAttribute(_dynTotalTimeToLive, ttl); }
void PUEmitter::setDynParticleMass(PUDynamicAttribute* mass) { replaceAttribute(_dynParticleMass, mass); }
void PUEmitter::setDynVelocity(PUDynamicAttribute* velocity) { replaceAttribute(_dynVelocity, velocity); }

// The flag is raised before initPhaseTimer, which ignores the duration otherwise. On an enabled
// emitter the running phase restarts at once with the new duration.
void PUEmitter::setDynDuration(PUDynamicAttribute* duration) {
    replaceAttribute(_dynDuration, duration);
    _dynDurationSet = true;
    initPhaseTimer();
}

// Only a disabled emitter draws the new delay immediately; an enabled one draws it when it is next
// disabled.
void PUEmitter::setDynRepeatDelay(PUDynamicAttribute* delay) {
    replaceAttribute(_dynRepeatDelay, delay);
    _dynRepeatDelaySet = true;
    initPhaseTimer();
}

void PUEmitter::setDynParticleAllDimensions(PUDynamicAttribute* dimensions) {
    replaceAttribute(_dynParticleAllDimensions, dimensions);
    _dynParticleAllDimensionsSet = true;
}

void PUEmitter::setDynParticleWidth(PUDynamicAttribute* width) {
    replaceAttribute(_dynParticleWidth, width);
    _dynParticleWidthSet = true;
}

void PUEmitter::setDynParticleHeight(PUDynamicAttribute* height) {
    replaceAttribute(_dynParticleHeight, height);
    _dynParticleHeightSet = true;
}

void PUEmitter::setDynParticleDepth(PUDynamicAttribute* depth) {
    replaceAttribute(_dynParticleDepth, depth);
    _dynParticleDepthSet = true;
}

// Forgetting the resolved entity makes the next prepare look the new name up, as prepare skips the
// search while an entity is held.
void PUEmitter::setEmitsName(const std::string& name) {
    _emitsName = name;
    _emitsEntity = nullptr;
}

void PUEmitter::setParticleColorRangeStart(const Vec4& start) {
    _particleColorRangeStart = start;
    _particleColorRangeSet = true;
}

void PUEmitter::setParticleColorRangeEnd(const Vec4& end) {
    _particleColorRangeEnd = end;
    _particleColorRangeSet = true;
}

void PUEmitter::setParticleTextureCoordsRangeStart(unsigned short start) {
    _particleTextureCoordsRangeStart = start;
    _particleTextureCoordsRangeSet = true;
}

void PUEmitter::setParticleTextureCoordsRangeEnd(unsigned short end) {
    _particleTextureCoordsRangeEnd = end;
    _particleTextureCoordsRangeSet = true;
}

// Shifts a particle by the emitter's last movement, as recorded by postUpdateEmitter, so it
// travels along with the emitter. The result is false only when keep-local is off; a null particle
// gives true.
bool PUEmitter::applyKeepLocal(PUParticle3D* particle) {
    if (!particle) return true;
    if (!_keepLocal) return false;
    particle->position += _latestPositionDiff;
    return true;
}

// Also rearms the one-time burst, and stores both values as the state that notifyStart restores.
void PUEmitter::setForceEmission(bool forceEmission) {
    _forceEmission = forceEmission;
    _originalForceEmission = forceEmission;
    _forceEmissionExecuted = false;
    _originalForceEmissionExecuted = false;
}

// The first call fixes the state that notifyStart returns to. Later calls, including the phase
// switches in calculateRequestedParticles, leave that original state alone.
void PUEmitter::setEnabled(bool enabled) {
    _isEnabled = enabled;
    if (!_originEnabledSet) {
        _originEnabled = enabled;
        _originEnabledSet = true;
    }
    initPhaseTimer();
}

// Draws the length of the phase just entered: the duration when enabled, the pause when disabled.
// Values are drawn anew at each switch, so random attributes can vary from cycle to cycle.
void PUEmitter::initPhaseTimer() {
    if (_isEnabled) {
        if (_dynDurationSet) _durationRemain = evaluate(_dynDuration, 0);
        if (_durationRemain > 0) _repeatDelayRemain = 0;
    } else if (_dynRepeatDelaySet) {
        _repeatDelayRemain = evaluate(_dynRepeatDelay, 0);
    }
}

void PUEmitter::notifyStart() {
    _forceEmission = _originalForceEmission;
    _forceEmissionExecuted = _originalForceEmissionExecuted;
    _remainder = 0;
    _durationRemain = 0;
    _repeatDelayRemain = 0;
    // Must come after the timers are zeroed, because it draws the first duration or pause through
    // initPhaseTimer.
    setEnabled(_originEnabled);
}

void PUEmitter::prepare() {
    PUParticleSystem3D* system = getOwnerSystem();
    // An entity already resolved is kept, so repeated calls do not search again.
    if (!_emitsEntity && system) {
        if (_emitsType == PUParticle3D::EMITTER_PARTICLE) {
            PUEmitter* emitter = system->getEmitter(_emitsName);
            if (emitter) {
                // Marking the target changes its getDerivedPosition to return its local position
                // instead of one derived from the system.
                emitter->setMarkedForEmission(true);
                _emitsEntity = emitter;
            }
        } else if (_emitsType == PUParticle3D::TECHNIQUE_PARTICLE) {
            // Techniques are looked up among the children of the parent system, that is, this
            // system's siblings. The first child with the name settles the search, even if it
            // turns out not to be a particle system.
            PUParticleSystem3D* parent = system->getParentParticleSystem();
            if (parent) {
                for (Node* child : parent->getChildren()) {
                    if (child->getName() == _emitsName) {
                        auto* technique = dynamic_cast<PUParticleSystem3D*>(child);
                        if (!technique) break;
                        technique->setMarkedForEmission(true);
                        _emitsEntity = technique;
                        break;
                    }
                }
            }
        }
    }
    // Seeds the tracking so that the first postUpdateEmitter measures movement from here and not
    // from a stale position.
    _latestPosition = getDerivedPosition();
}

// Passing the current value back in leaves the mode unchanged but clears the executed flags, so a
// forced burst can fire again.
void PUEmitter::unPrepare() { setForceEmission(_forceEmission); }

// Records the movement since the previous call, or since prepare, for applyKeepLocal to add to
// particles.
void PUEmitter::postUpdateEmitter(float /*deltaTime*/) {
    const Vec3 currentDerived = getDerivedPosition();
    _latestPositionDiff = currentDerived - _latestPosition;
    _latestPosition = currentDerived;
}

// Returns the particles due for this step and advances the phase timers. The count is settled
// before the duration is checked, so the step in which the duration runs out still emits. Without
// a repeat delay set, an emitter that has run out stays disabled until something else enables it.
unsigned short PUEmitter::calculateRequestedParticles(float timeElapsed) {
    unsigned short requested = 0;
    if (_isEnabled) {
        if (_dynEmissionRate) {
            const float rate = evaluate(_dynEmissionRate, 0);
            // In forced mode the rate is itself the count and time plays no part: a rate of 50
            // asks for 50 particles once, then none until the flag is rearmed.
            if (_forceEmission) {
                if (!_forceEmissionExecuted) {
                    requested = emissionCountOf(rate);
                    _forceEmissionExecuted = true;
                }
            } else {
                // Fractions carry over between steps. At rate 10 and steps of 0.25 s, the first
                // step reaches 2.5, requests 2 and keeps 0.5; the second reaches 3.0 and requests
                // 3.
                _remainder += rate * timeElapsed;
                requested = emissionCountOf(_remainder);
            }
            _remainder -= requested;
        }
        if (_dynDurationSet) {
            _durationRemain -= timeElapsed;
            if (_durationRemain <= 0) setEnabled(false);
        }
    }
    // A step of its own: the pause drawn when the duration ran out in this call already counts
    // this call's time.
    if (!_isEnabled && _dynRepeatDelaySet) {
        // With 0.1 s of duration left, a step of 0.25 s and a delay of 1 s, the pause is drawn as
        // 1 and stands at 0.75 after this call. A pause no longer than the step ends within the
        // same call.
        _repeatDelayRemain -= timeElapsed;
        if (_repeatDelayRemain <= 0) setEnabled(true);
    }
    return requested;
}

// Counts string lengths and what the attributes report, not the emitter object itself or spare
// string capacity.
size_t PUEmitter::heldBytes() const {
    size_t bytes = _emitterType.size() + _name.size() + _emitsName.size();
    for (const PUDynamicAttribute* attribute :
         {_dynAngle, _dynEmissionRate, _dynTotalTimeToLive, _dynParticleMass, _dynVelocity, _dynDuration,
          _dynRepeatDelay, _dynParticleAllDimensions, _dynParticleWidth, _dynParticleHeight, _dynParticleDepth}) {
        if (attribute) bytes += attribute->heldBytes();
    }
    return bytes;
}

// Copies the settings onto another emitter, leaving it with its own clones of the attributes. A
// null target or the emitter itself is ignored.
void PUEmitter::copyAttributesTo(PUEmitter* emitter) {
    if (!emitter || emitter == this) return;
    emitter->setName(_name);
    emitter->setEmitterType(_emitterType);
    emitter->setEmitsName(_emitsName);
    emitter->setEmitsType(_emitsType);
    emitter->_position = _position;
    // Written directly, since setEnabled would draw timers and could fix the target's original
    // state. It also has to precede the duration and delay setters below, whose initPhaseTimer
    // acts on the target's enabled state.
    emitter->_isEnabled = _isEnabled;
    emitter->_originEnabled = _originEnabled;
    emitter->_originEnabledSet = _originEnabledSet;
    emitter->_particleDirection = _particleDirection;
    emitter->_originalParticleDirection = _originalParticleDirection;
    emitter->_particleOrientation = _particleOrientation;
    emitter->_particleOrientationRangeStart = _particleOrientationRangeStart;
    emitter->_particleOrientationRangeEnd = _particleOrientationRangeEnd;
    emitter->_particleOrientationRangeSet = _particleOrientationRangeSet;
    emitter->_isMarkedForEmission = _isMarkedForEmission;
    // Needed before the attribute setters, so that the timers they start are evaluated at this
    // system's elapsed time.
    emitter->_particleSystem = _particleSystem;
    emitter->_autoDirection = _autoDirection;
    // The target starts with its burst unspent, even if this emitter has already fired.
    emitter->setForceEmission(_forceEmission);
    emitter->_dynDurationSet = _dynDurationSet;
    emitter->_dynRepeatDelaySet = _dynRepeatDelaySet;
    emitter->_dynParticleAllDimensionsSet = _dynParticleAllDimensionsSet;
    emitter->_dynParticleWidthSet = _dynParticleWidthSet;
    emitter->_dynParticleHeightSet = _dynParticleHeightSet;
    emitter->_dynParticleDepthSet = _dynParticleDepthSet;
    emitter->_emitterScale = _emitterScale;
    emitter->_particleColor = _particleColor;
    emitter->_particleColorRangeStart = _particleColorRangeStart;
    emitter->_particleColorRangeEnd = _particleColorRangeEnd;
    emitter->_particleColorRangeSet = _particleColorRangeSet;
    emitter->_particleTextureCoords = _particleTextureCoords;
    emitter->_particleTextureCoordsRangeStart = _particleTextureCoordsRangeStart;
    emitter->_particleTextureCoordsRangeEnd = _particleTextureCoordsRangeEnd;
    emitter->_particleTextureCoordsRangeSet = _particleTextureCoordsRangeSet;
    emitter->_keepLocal = _keepLocal;
    emitter->setDynEmissionRate(cloneEmitterAttribute(_dynEmissionRate));
    emitter->setDynTotalTimeToLive(cloneEmitterAttribute(_dynTotalTimeToLive));
    emitter->setDynVelocity(cloneEmitterAttribute(_dynVelocity));
    // The setters raise their flag unconditionally, so an unset duration must be skipped; copying
    // it would turn the default of 0 into an active setting. The delay and dimensions below follow
    // the same rule.
    if (_dynDurationSet) emitter->setDynDuration(cloneEmitterAttribute(_dynDuration));
    if (_dynRepeatDelaySet) emitter->setDynRepeatDelay(cloneEmitterAttribute(_dynRepeatDelay));
    emitter->setDynParticleMass(cloneEmitterAttribute(_dynParticleMass));
    emitter->setDynAngle(cloneEmitterAttribute(_dynAngle));
    if (_dynParticleAllDimensionsSet)
        emitter->setDynParticleAllDimensions(cloneEmitterAttribute(_dynParticleAllDimensions));
    if (_dynParticleWidthSet) emitter->setDynParticleWidth(cloneEmitterAttribute(_dynParticleWidth));
    if (_dynParticleHeightSet) emitter->setDynParticleHeight(cloneEmitterAttribute(_dynParticleHeight));
    if (_dynParticleDepthSet) emitter->setDynParticleDepth(cloneEmitterAttribute(_dynParticleDepth));
}

void PUEmitter::initParticlePosition(PUParticle3D* particle) {
    particle->position = getDerivedPosition();
    particle->emissionPosition = particle->position;
    particle->latestPosition = particle->position;
}

// Converts the angle from degrees to radians. A fixed angle acts as an upper limit, scaled by a
// random factor so that particles fill the cone: 20 degrees with a factor of 0.5 gives 10. Other
// attribute types are used as evaluated.
float PUEmitter::drawEmissionAngle() {
    float angle = evaluate(_dynAngle, 0) * 0.017453292f;
    if (_dynAngle && _dynAngle->getType() == PUDynamicAttribute::DAT_FIXED) angle = angle * randomUnitFloat();
    return angle;
}

// Sets the direction before any speed is applied, so the recorded emission direction and length
// are those of the unscaled vector.
void PUEmitter::initParticleDirection(PUParticle3D* particle) {
    const float angle = drawEmissionAngle();
    particle->direction = angle != 0 ? randomDeviant(_particleDirection, angle, _upVector) : _particleDirection;
    particle->emissionDirection = particle->direction;
    particle->emissionDirectionLength = particle->direction.length();
}

// Multiplies the direction in place, so it must run once per emission and after
// initParticleDirection. From then on, the direction holds the speed as well.
void PUEmitter::initParticleVelocity(PUParticle3D* particle) {
    const float velocity = evaluate(_dynVelocity, 1.0f);
    particle->direction *= velocity;
    particle->emissionVelocity = velocity;
    particle->emissionScaledDirectionLength = particle->direction.length();
}

void PUEmitter::initParticleOrientation(PUParticle3D* particle) {
    if (_particleOrientationRangeSet) {
        // The clamp keeps the interpolation factor within 0 to 1, so the result never goes past
        // either end of the range.
        const float t = std::min(1.0f, std::max(0.0f, randomUnitFloat()));
        Quaternion::lerp(_particleOrientationRangeStart, _particleOrientationRangeEnd, t, &particle->orientation);
    } else {
        particle->orientation = _particleOrientation;
    }
    particle->emissionOrientation = particle->orientation;
}

void PUEmitter::initParticleMass(PUParticle3D* particle) {
    particle->mass = evaluate(_dynParticleMass, PUParticle3D::defaultMass);
}

void PUEmitter::initParticleColor(PUParticle3D* particle) {
    if (_particleColorRangeSet) {
        // Sorting the two ends lets a range be given in either order: 0.8 and 0.2 draw between 0.2
        // and 0.8. Channels are drawn independently, so the colour need not lie on the straight
        // blend between start and end.
        auto channel = [](float a, float b) { return random(std::min(a, b), std::max(a, b)); };
        particle->color.x = channel(_particleColorRangeStart.x, _particleColorRangeEnd.x);
        particle->color.y = channel(_particleColorRangeStart.y, _particleColorRangeEnd.y);
        particle->color.z = channel(_particleColorRangeStart.z, _particleColorRangeEnd.z);
        particle->color.w = channel(_particleColorRangeStart.w, _particleColorRangeEnd.w);
    } else {
        particle->color = _particleColor;
    }
    particle->emissionColor = particle->color;
}

void PUEmitter::initParticleTextureCoords(PUParticle3D* particle) {
    if (_particleTextureCoordsRangeSet) {
        // The cast truncates, so 0.999 is added to make the end index reachable: a range of 2 to 5
        // draws from 2 to 5.999 and yields 2, 3, 4 or 5.
        particle->textureCoordsCurrent = static_cast<unsigned short>(
            random(static_cast<float>(_particleTextureCoordsRangeStart),
                   static_cast<float>(_particleTextureCoordsRangeEnd) + 0.999f));
    } else {
        particle->textureCoordsCurrent = _particleTextureCoords;
    }
}

float PUEmitter::calculateParticleTimeToLive() { return evaluate(_dynTotalTimeToLive, PUParticle3D::defaultTimeToLive); }

// Chooses the size from one of three sources: the system's defaults when no dimension is set, the
// common value when that is set, or the separate width, height and depth. The common value wins
// over separate ones.
void PUEmitter::initParticleDimensions(PUParticle3D* particle) {
    PUParticleSystem3D* system = getOwnerSystem();
    if (!_dynParticleAllDimensionsSet && !_dynParticleWidthSet && !_dynParticleHeightSet && !_dynParticleDepthSet) {
        if (system) {
            particle->width = _emitterScale.x * system->getDefaultWidth();
            particle->height = _emitterScale.y * system->getDefaultHeight();
            particle->depth = _emitterScale.z * system->getDefaultDepth();
        }
        // The plain fields were written directly above, so the radius is recomputed here. Without
        // a system, it is computed from the size the particle already had.
        particle->calculateBoundingSphereRadius();
        return;
    }
    if (_dynParticleAllDimensionsSet && _dynParticleAllDimensions) {
        const float value = evaluate(_dynParticleAllDimensions, 0);
        particle->setOwnDimensions(_emitterScale.x * value, _emitterScale.y * value, _emitterScale.z * value);
        return;
    }
    // Axes without a value of their own are passed as 0: with only a width of 10 and a scale of 1,
    // the particle gets 10, 0, 0.
    float width = 0, height = 0, depth = 0;
    if (_dynParticleWidthSet && _dynParticleWidth) width = evaluate(_dynParticleWidth, 0);
    if (_dynParticleHeightSet && _dynParticleHeight) height = evaluate(_dynParticleHeight, 0);
    if (_dynParticleDepthSet && _dynParticleDepth) depth = evaluate(_dynParticleDepth, 0);
    if (_dynParticleWidthSet || _dynParticleHeightSet || _dynParticleDepthSet)
        particle->setOwnDimensions(_emitterScale.x * width, _emitterScale.y * height, _emitterScale.z * depth);
}

// Resets a particle, which must not be null, for a new life from this emitter. Direction has to
// come before velocity, which scales it.
void PUEmitter::initParticleForEmission(PUParticle3D* particle) {
    particle->parentEmitter = this;
    initParticlePosition(particle);
    initParticleDirection(particle);
    initParticleVelocity(particle);
    initParticleOrientation(particle);
    initParticleMass(particle);
    initParticleColor(particle);
    initParticleTextureCoords(particle);
    // Drawn once and stored twice, so the remaining and total lifetimes start equal even when the
    // attribute is random.
    const float ttl = calculateParticleTimeToLive();
    particle->timeToLive = ttl;
    particle->totalTimeToLive = ttl;
    initParticleDimensions(particle);
}

NS_QL_END
