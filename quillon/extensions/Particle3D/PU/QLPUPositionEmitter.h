#pragma once
// quillon::PUPositionEmitter: emits from a list of positions relative to the emitter, at random or in list order.
#include "quillon/extensions/Particle3D/PU/QLPUEmitter.h"
#include <vector>
NS_QL_BEGIN

class PUPositionEmitter : public PUEmitter {
public:
    // Its kind name "Position" is set, so a copied system can make it again.
    static PUPositionEmitter* create();
    PUPositionEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;
    size_t heldBytes() const override { return PUEmitter::heldBytes() + _positionList.size() * sizeof(Vec3); }

    void notifyStart() override;
    unsigned short calculateRequestedParticles(float timeElapsed) override;
    void initParticlePosition(PUParticle3D* particle) override;
    void setRandomized(bool randomized) { _randomized = randomized; }
    bool isRandomized() const { return _randomized; }
    void addPosition(const Vec3& position) { _positionList.push_back(position); }
    const std::vector<Vec3>& getPositions() const { return _positionList; }
    void removeAllPositions() { _positionList.clear(); }
protected:
    PUPositionEmitter() = default;
    std::vector<Vec3> _positionList;
    bool _randomized = true;
    uint64_t _index = 0;
    friend struct CreateAccess;
};

NS_QL_END
