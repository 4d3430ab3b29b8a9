#pragma once
// quillon::QLPUBoxEmitter: places particles at random inside a box centred on the emitter, turning with the system.
#include "quillon/extensions/Particle3D/PU/QLPUEmitter.h"

NS_QL_BEGIN

class QLPUBoxEmitter : public PUEmitter {
public:
    // Its kind name "Box" is set, so a copied system can make it again.
    static QLPUBoxEmitter* create();
    QLPUBoxEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;

    void initParticlePosition(PUParticle3D* particle) override;
    // Each sets the size along one axis (the range is half of it).
    void setBoxWidth(float width);
    void setBoxHeight(float height);
    void setBoxDepth(float depth);
    float getBoxWidth() const { return _boxWidth; }
    float getBoxHeight() const { return _boxHeight; }
    float getBoxDepth() const { return _boxDepth; }
protected:
    QLPUBoxEmitter() = default;
    float _boxHeight = 100;
    float _boxWidth = 100;
    float _boxDepth = 100;
    float _xRange = 50;
    float _yRange = 50;
    float _zRange = 50;
    friend struct CreateAccess;
};

NS_QL_END
