#pragma once
// quillon::PURender: the base of every render of a script-driven particle system: the hooks the
// system calls (prepare, per-particle update, clone) on top of the engine's particle render.
#include <cstddef>
#include <string>

#include "quillon/3d/QLParticle3DRender.h"

NS_QL_BEGIN

struct PUParticle3D;
class PUParticleSystem3D;

class PURender : public Particle3DRender {
public:
    ~PURender() override = default;

    virtual void prepare() {}
    // What a render keeps for each particle it makes room for (a slot: its per-particle objects
    // and arrays, made when prepared or at the first draw), in bytes, and how many slots it
    // would make for `particles` visual particles. The system weighs the slots against its bound
    // on records when it builds its pools (getRenderSlots), and the render makes the slots it
    // was given there, not one per particle of the quota: otherwise every copy of an emitted
    // technique made a render's worth of slots for particles its pool never got.
    virtual size_t slotBytes() const { return 0; }
    virtual size_t slotsFor(size_t particles) const { return particles; }
    virtual void unPrepare() {}
    virtual void updateRender(PUParticle3D* /*particle*/, float /*deltaTime*/, bool /*firstParticle*/) {}
    virtual PURender* clone() = 0;
    void copyAttributesTo(PURender* render);

    const std::string& getRenderType() const { return _renderType; }
    void setRenderType(const std::string& type) { _renderType = type; }
    bool rotatesWithSystem() const { return _rotatesWithSystem; }
    // The owning system is going: the render must not reach back into it afterwards (it may
    // outlive it through another reference).
    void forgetParticleSystem() { _particleSystem = nullptr; }
    // Replaced on its system: leave its listeners and take its visual data off the particles
    // while the system is still there.
    void leaveParticleSystem() override;

protected:
    PURender() = default;
    PUParticleSystem3D* ownerSystem() const;

    bool _rotatesWithSystem = false;
    std::string _renderType;
};

NS_QL_END
