#pragma once
// quillon::PUSlaveEmitter: emits one particle of its own for every particle that a master
// technique (optionally only one of its emitters) emits, at the same place and moving the same
// way, and binds it to the master particle for a slave behaviour. Idle otherwise. Its system
// un-prepares it whatever its enabled flag, so it never stays a listener of its master after it
// is gone.
#include <string>

#include "quillon/extensions/Particle3D/PU/QLPUEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUListener.h"

NS_QL_BEGIN

class PUSlaveEmitter : public PUEmitter, public PUListener {
public:
    // Its kind name "Slave" is set, so a copied system can make it again.
    static PUSlaveEmitter* create();

    void notifyStart() override;
    void prepare() override;
    void unPrepare() override;
    PUSlaveEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;
    void initParticlePosition(PUParticle3D* particle) override;
    void initParticleDirection(PUParticle3D* particle) override;
    void particleEmitted(PUParticleSystem3D* particleSystem, PUParticle3D* particle) override;
    void particleExpired(PUParticleSystem3D* /*particleSystem*/, PUParticle3D* /*particle*/) override {}
    void listenedSystemDestroyed(PUParticleSystem3D* particleSystem) override;

    void setMasterTechniqueName(const std::string& name) { _masterTechniqueName = name; }
    const std::string& getMasterTechniqueName() const { return _masterTechniqueName; }
    void setMasterEmitterName(const std::string& name);
    const std::string& getMasterEmitterName() const { return _masterEmitterName; }

protected:
    PUSlaveEmitter() = default;
    ~PUSlaveEmitter() override;
    PUParticleSystem3D* findMasterTechnique() const;
    // Unbinds every slave particle of the own technique that follows a record of `master`.
    void forgetMasterParticles(PUParticleSystem3D* master);

    PUParticle3D* _masterParticle = nullptr;  // not owned
    // The technique listened to, kept from prepare() on: its own technique may have left the
    // parent they were found in by the time it un-prepares.
    PUParticleSystem3D* _master = nullptr;
    std::string _masterTechniqueName;
    std::string _masterEmitterName;
    Vec3 _masterPosition;
    Vec3 _masterDirection;
    bool _masterEmitterNameSet = false;

    friend struct CreateAccess;
};

NS_QL_END
