#pragma once
// quillon::PUPointEmitter: emits every particle from the emitter's derived position.
#include "quillon/extensions/Particle3D/PU/QLPUEmitter.h"

NS_QL_BEGIN

class PUPointEmitter : public PUEmitter {
public:
    // Its kind name "Point" is set, so a copied system can make it again.
    static PUPointEmitter* create();
    PUPointEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;

protected:
    PUPointEmitter() = default;

    friend struct CreateAccess;
};

NS_QL_END
