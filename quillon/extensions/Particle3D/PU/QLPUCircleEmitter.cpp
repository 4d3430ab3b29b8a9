/*
 * Puts each new particle on the rim of a circle and can send it outward from there.
 * initParticlePosition picks an angle, leaves its cosine and sine in _x and _z and places the
 * particle; with automatic direction on, initParticleDirection reads that pair back, so the
 * position has to be set first for the same particle. The stepping mode also carries _circleAngle
 * from one particle to the next, and notifyStart rewinds it.
 */
#include "quillon/extensions/Particle3D/PU/QLPUCircleEmitter.h"

#include <cmath>

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/math/QLMat4.h"

NS_QL_BEGIN

PUCircleEmitter* PUCircleEmitter::create() {
    return createAutoreleased<PUCircleEmitter>([](PUCircleEmitter* e) {
        e->setEmitterType("Circle");
        return true;
    });
}

PUCircleEmitter* PUCircleEmitter::clone() {
    PUCircleEmitter* copy = create();
    copyAttributesTo(copy);
    return copy;
}

void PUCircleEmitter::copyAttributesTo(PUEmitter* emitter) {
    PUEmitter::copyAttributesTo(emitter);
    // The cast is unchecked, so the target must be a circle emitter. _x and _z are left out
    // because the next placement writes them anew.
    auto* circle = static_cast<PUCircleEmitter*>(emitter);
    circle->_radius = _radius;
    circle->_circleAngle = _circleAngle;
    circle->_originalCircleAngle = _originalCircleAngle;
    circle->_step = _step;
    circle->_random = _random;
    circle->_normal = _normal;
    circle->_orientation = _orientation;
}

void PUCircleEmitter::setCircleAngle(float angle) {
    _originalCircleAngle = angle;
    _circleAngle = angle;
}

void PUCircleEmitter::notifyStart() {
    // Kept as circles have always started: only the angle is reset, not the base's emission
    // state (enabled flag, remainder, phase timers, forced burst).
    _circleAngle = _originalCircleAngle;
}

void PUCircleEmitter::setNormal(const Vec3& normal) {
    Vec3 u(0, 1, 0);
    Vec3 n = normal;
    u.normalize();
    n.normalize();
    const float d = u.dot(n);
    if (d >= 1.0f) {
        _orientation = Quaternion();
    } else if (d < 1e-6f - 1.0f) {
        // For a normal pointing straight down the cross product below vanishes and s nears zero,
        // so a half turn about the x axis is given directly.
        _orientation = Quaternion(Vec3(1, 0, 0), 3.14159265f);
    } else {
        // Half-angle form of the turn from +y to n. For n = (1, 0, 0), d is 0, s is 1.414 and c is
        // (0, 0, -1), giving (0, 0, -0.707, 0.707), a quarter turn about z.
        const float s = std::sqrt((1 + d) * 2);
        const float invs = 1 / s;
        Vec3 c;
        Vec3::cross(u, n, &c);
        _orientation = Quaternion(c.x * invs, c.y * invs, c.z * invs, s * 0.5f);
        _orientation.normalize();
    }
    _normal = normal;
}

void PUCircleEmitter::initParticlePosition(PUParticle3D* particle) {
    float angle = 0;
    if (_random) {
        angle = static_cast<float>(randomDouble(0, 2.0 * 3.141592653589793));
    } else {
        // The step is added before use: from angle 0 with step 0.1 the first particle sits at 0.1.
        // Past a full turn the angle wraps, so 6.35 becomes about 0.067.
        _circleAngle += _step;
        if (static_cast<double>(_circleAngle) > 6.283185307179586)
            _circleAngle = static_cast<float>(_circleAngle - 6.283185307179586);
        angle = _circleAngle;
    }
    _x = std::cos(angle);
    _z = std::sin(angle);
    PUParticleSystem3D* system = getOwnerSystem();
    const Quaternion systemOrientation = system ? system->getDerivedOrientation() : Quaternion();
    Mat4 rotMat;
    Mat4::createRotation(systemOrientation * _orientation, &rotMat);
    particle->position =
        getDerivedPosition() + rotMat * Vec3(_x * _radius * _emitterScale.x, 0, _z * _radius * _emitterScale.z);
    particle->emissionPosition = particle->position;
}

void PUCircleEmitter::initParticleDirection(PUParticle3D* particle) {
    if (!_autoDirection) {
        PUEmitter::initParticleDirection(particle);
        return;
    }
    const float angle = drawEmissionAngle();
    Mat4 rotMat;
    Mat4::createRotation(_orientation, &rotMat);
    // _x and _z lie on the unit circle, so neither the radius nor the emitter scale affects the
    // length of this vector.
    const Vec3 radial = rotMat * Vec3(_x, 0, _z);
    particle->direction = angle != 0 ? randomDeviant(radial, angle, _upVector) : radial;
    particle->emissionDirection = particle->direction;
}

NS_QL_END
