#pragma once
// quillon::PUAffector: the base of every script-driven affector. The system hands each live
// particle to process(), which skips excluded emitters' particles and calls the kind's
// updatePUAffector; the other hooks follow the system's start, stop, preparation and frame.
#include <string>
#include <vector>

#include "quillon/3d/QLParticle3DAffector.h"
#include "quillon/math/QLVec3.h"

NS_QL_BEGIN

class PUParticleSystem3D;
struct PUParticle3D;

// Fixed underlying type: set from a number, an unknown specialisation is a value (the default
// factor), not undefined behaviour.
enum PUAffectSpecialisation : int {
    SPECIAL_DEFAULT = 0,
    SPECIAL_TTL_INCREASE = 1,
    SPECIAL_TTL_DECREASE = 2,
};

class PUAffector : public Particle3DAffector {
    friend class PUParticleSystem3D;

public:
    ~PUAffector() override = default;

    virtual void notifyStart() {}
    virtual void notifyStop() {}
    virtual void notifyPause() {}
    virtual void notifyResume() {}
    virtual void notifyRescaled(const Vec3& scale) { _affectorScale = scale; }
    virtual void prepare() {}
    virtual void unPrepare() {}
    virtual void preUpdateAffector(float /*deltaTime*/) {}
    virtual void updatePUAffector(PUParticle3D* /*particle*/, float /*deltaTime*/) {}
    virtual void postUpdateAffector(float /*deltaTime*/) {}
    virtual void firstParticleUpdate(PUParticle3D* /*particle*/, float /*deltaTime*/) {}
    virtual void initParticleForEmission(PUParticle3D* /*particle*/) {}
    virtual void copyAttributesTo(PUAffector* affector);

    // The one per-particle entry of the system.
    void process(PUParticle3D* particle, float delta, bool firstParticle);

    // The world position: the system's derived position plus the scaled local position turned
    // by the system's derived orientation. Recomputed at every call.
    const Vec3& getDerivedPosition();
    // 1, the particle's time fraction, or 1 minus it, after the affect specialisation.
    float calculateAffectSpecialisationFactor(const PUParticle3D* particle);

    void addEmitterToExclude(const std::string& emitterName);
    void removeEmitterToExclude(const std::string& emitterName);
    const std::vector<std::string>& getEmittersToExclude() const { return _excludedEmitters; }

    PUParticleSystem3D* getOwnerSystem() const;
    const Vec3& getPosition() const { return _position; }
    void setPosition(const Vec3& pos) { _position = pos; }
    const Vec3& getLocalScale() const { return _affectorScale; }
    void setLocalScale(const Vec3& scale) { _affectorScale = scale; }
    PUAffectSpecialisation getAffectSpecialisation() const { return _affectSpecialisation; }
    void setAffectSpecialisation(const PUAffectSpecialisation& affectSpecialisation) {
        _affectSpecialisation = affectSpecialisation;
    }
    void setAffectSpecialisation(int affectSpecialisation) {
        _affectSpecialisation = static_cast<PUAffectSpecialisation>(affectSpecialisation);
    }
    const std::string& getAffectorType() const { return _affectorType; }
    void setAffectorType(const std::string& affectorType) { _affectorType = affectorType; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    float getMass() const { return _mass; }
    void setMass(float mass) { _mass = mass; }

protected:
    PUAffector() = default;

    Vec3 _position;
    Vec3 _affectorScale = Vec3(1, 1, 1);
    Vec3 _derivedPosition;
    PUAffectSpecialisation _affectSpecialisation = SPECIAL_DEFAULT;
    std::string _affectorType;
    std::vector<std::string> _excludedEmitters;
    std::string _name;
    float _mass = 1.0f;
};

NS_QL_END
