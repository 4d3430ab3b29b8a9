/*
 * Builds and copies point emitters; clone takes a fresh emitter from create, so the kind name is
 * already set when the base attributes are copied in.
 */
#include "quillon/extensions/Particle3D/PU/QLPUPointEmitter.h"

#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

PUPointEmitter* PUPointEmitter::create() {
    return createAutoreleased<PUPointEmitter>([](PUPointEmitter* e) {
        e->setEmitterType("Point");
        return true;
    });
}

PUPointEmitter* PUPointEmitter::clone() {
    PUPointEmitter* copy = create();
    copyAttributesTo(copy);
    return copy;
}

void PUPointEmitter::copyAttributesTo(PUEmitter* emitter) { PUEmitter::copyAttributesTo(emitter); }

NS_QL_END
