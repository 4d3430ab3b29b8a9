#pragma once
// quillon::PUBehaviour: per-particle logic. A system keeps templates; every particle of its pools
// holds its own clone of each and calls it at emission, every frame and at expiry.
#include <string>

#include "quillon/base/QLRef.h"
#include "quillon/math/QLVec3.h"

NS_QL_BEGIN

class PUParticleSystem3D;
struct PUParticle3D;

class PUBehaviour : public Ref {
    friend class PUParticleSystem3D;

public:
    static PUBehaviour* create();
    ~PUBehaviour() override = default;

    virtual void notifyRescaled(const Vec3& scale) { _behaviourScale = scale; }
    virtual void prepare() {}
    virtual void unPrepare() {}
    virtual void updateBehaviour(PUParticle3D* particle, float deltaTime);
    virtual void initParticleForEmission(PUParticle3D* particle);
    virtual void initParticleForExpiration(PUParticle3D* particle, float timeElapsed);
    // A new autoreleased behaviour with this one's settings.
    virtual PUBehaviour* clone();
    virtual void copyAttributesTo(PUBehaviour* behaviour);

    const std::string& getBehaviourType() const { return _behaviourType; }
    void setBehaviourType(const std::string& behaviourType) { _behaviourType = behaviourType; }
    PUParticleSystem3D* getOwner() const { return _particleSystem; }
    void setOwner(PUParticleSystem3D* particleSystem) { _particleSystem = particleSystem; }
    const Vec3& getBehaviourScale() const { return _behaviourScale; }

    PUBehaviour() = default;

protected:
    PUParticleSystem3D* _particleSystem = nullptr;  // not retained: the system owns the template
    std::string _behaviourType;
    Vec3 _behaviourScale = Vec3(1, 1, 1);
};

NS_QL_END
