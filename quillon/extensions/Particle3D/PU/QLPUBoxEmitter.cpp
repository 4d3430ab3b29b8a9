/*
 * Places new particles at random points in a box that is centred on the emitter and turned with
 * the particle system.
 */
#include "quillon/extensions/Particle3D/PU/QLPUBoxEmitter.h"

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/math/QLMat4.h"

NS_QL_BEGIN

QLPUBoxEmitter* QLPUBoxEmitter::create() {
    return createAutoreleased<QLPUBoxEmitter>([](QLPUBoxEmitter* e) {
        e->setEmitterType("Box");
        return true;
    });
}

QLPUBoxEmitter* QLPUBoxEmitter::clone() {
    QLPUBoxEmitter* copy = create();
    copyAttributesTo(copy);
    return copy;
}

// The emitter passed in must be a QLPUBoxEmitter. The half sizes are copied as well, since the
// fields are set directly and not through the setters that derive them.
void QLPUBoxEmitter::copyAttributesTo(PUEmitter* emitter) {
    PUEmitter::copyAttributesTo(emitter);
    auto* box = static_cast<QLPUBoxEmitter*>(emitter);
    box->_boxHeight = _boxHeight;
    box->_boxWidth = _boxWidth;
    box->_boxDepth = _boxDepth;
    box->_xRange = _xRange;
    box->_yRange = _yRange;
    box->_zRange = _zRange;
}

void QLPUBoxEmitter::setBoxWidth(float width) {
    _boxWidth = width;
    _xRange = 0.5f * width;
}

void QLPUBoxEmitter::setBoxHeight(float height) {
    _boxHeight = height;
    _yRange = 0.5f * height;
}

void QLPUBoxEmitter::setBoxDepth(float depth) {
    _boxDepth = depth;
    _zRange = 0.5f * depth;
}

// Scales three signed random draws by the half sizes: width 100 gives a range of 50, so a draw of
// 0.5 with scale 2 lands 50 from the centre along x. The offset is rotated before the centre is
// added, so the box turns about its own middle.
void QLPUBoxEmitter::initParticlePosition(PUParticle3D* particle) {
    const Vec3 derived = getDerivedPosition();
    PUParticleSystem3D* system = getOwnerSystem();
    Mat4 rotMat;
    Mat4::createRotation(system ? system->getDerivedOrientation() : Quaternion(), &rotMat);
    const float rx = randomSignedUnitFloat();
    const float ry = randomSignedUnitFloat();
    const float rz = randomSignedUnitFloat();
    particle->position = derived + rotMat * Vec3(rx * _xRange * _emitterScale.x, ry * _yRange * _emitterScale.y,
                                                 rz * _zRange * _emitterScale.z);
    particle->emissionPosition = particle->position;
}

NS_QL_END
