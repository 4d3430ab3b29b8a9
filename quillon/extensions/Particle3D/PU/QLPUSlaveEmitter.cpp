/*
 * Listens to a master technique and answers each accepted particle with one forced emission in its
 * own system. prepare() finds the master among the parent's children and registers as listener;
 * particleEmitted() then stores the master's position, direction and record in members, from which
 * the init hooks fill the new particle. The bound records belong to the master's pool, so both
 * unPrepare() and the master's destruction clear them from this system's particles.
 */
#include "quillon/extensions/Particle3D/PU/QLPUSlaveEmitter.h"

#include <unordered_set>

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUSlaveBehaviour.h"

NS_QL_BEGIN

PUSlaveEmitter* PUSlaveEmitter::create() {
    return createAutoreleased<PUSlaveEmitter>([](PUSlaveEmitter* e) {
        e->setEmitterType("Slave");
        return true;
    });
}

PUSlaveEmitter* PUSlaveEmitter::clone() {
    PUSlaveEmitter* copy = create();
    copyAttributesTo(copy);
    return copy;
}

// The master pointer and the listener registration are not copied: the copy looks up its own
// master by name in prepare().
void PUSlaveEmitter::copyAttributesTo(PUEmitter* emitter) {
    PUEmitter::copyAttributesTo(emitter);
    auto* slave = static_cast<PUSlaveEmitter*>(emitter);
    slave->_masterTechniqueName = _masterTechniqueName;
    slave->_masterEmitterName = _masterEmitterName;
    slave->_masterEmitterNameSet = _masterEmitterNameSet;
}

void PUSlaveEmitter::setMasterEmitterName(const std::string& name) {
    _masterEmitterName = name;
    _masterEmitterNameSet = true;
}

void PUSlaveEmitter::particleEmitted(PUParticleSystem3D* /*particleSystem*/, PUParticle3D* particle) {
    // Without a name set, particles of every emitter pass. With one set, a particle that has no
    // parent emitter is refused as well.
    if (_masterEmitterNameSet && (!particle->parentEmitter || particle->parentEmitter->getName() != _masterEmitterName))
        return;
    _masterPosition = particle->position;
    _masterDirection = particle->direction;
    _masterParticle = particle;
    PUParticleSystem3D* system = getOwnerSystem();
    if (!system) return;
    // The emitter is enabled just around this single emission. The three master members must be
    // set before it, since the init hooks take no master argument and read them instead.
    _isEnabled = true;
    system->forceEmission(this, 1);
    _isEnabled = false;
}

void PUSlaveEmitter::initParticlePosition(PUParticle3D* particle) {
    particle->position = _masterPosition;
    particle->emissionPosition = _masterPosition;
}

void PUSlaveEmitter::initParticleDirection(PUParticle3D* particle) {
    particle->direction = _masterDirection;
    particle->emissionDirection = _masterDirection;
    particle->emissionDirectionLength = _masterDirection.length();
    for (PUBehaviour* behaviour : particle->behaviours) {
        // The type name is what justifies the static_cast, so a behaviour of another class must
        // not carry the name "Slave".
        if (behaviour->getBehaviourType() == "Slave")
            static_cast<PUSlaveBehaviour*>(behaviour)->masterParticle = _masterParticle;
    }
}

PUParticleSystem3D* PUSlaveEmitter::findMasterTechnique() const {
    PUParticleSystem3D* system = getOwnerSystem();
    PUParticleSystem3D* parent = system ? system->getParentParticleSystem() : nullptr;
    if (!parent) return nullptr;
    for (Node* child : parent->getChildren()) {
        // The first child with the name decides: if it is not a particle system, the cast gives
        // null and later children are not tried.
        if (child->getName() == _masterTechniqueName) return dynamic_cast<PUParticleSystem3D*>(child);
    }
    return nullptr;
}

void PUSlaveEmitter::forgetMasterParticles(PUParticleSystem3D* master) {
    _masterParticle = nullptr;
    PUParticleSystem3D* system = getOwnerSystem();
    if (!master || !system) return;
    // The slaves hold records of the master's pool, which go with the master: every slave of
    // this technique that follows one of them lets it go (slaves of another master keep theirs).
    std::unordered_set<const PUParticle3D*> records;
    const ParticlePool& masterPool = master->getParticlePool();
    for (const auto* list : {&masterPool.getActiveDataList(), &masterPool.getFreeDataList()})
        for (Particle3D* p : *list) records.insert(static_cast<PUParticle3D*>(p));
    if (records.empty()) return;
    const ParticlePool& pool = system->getParticlePool();
    // Free records are searched as well as active ones, because a pooled particle keeps its
    // behaviours and with them a possibly stale master pointer.
    for (const auto* list : {&pool.getActiveDataList(), &pool.getFreeDataList()}) {
        for (Particle3D* p : *list) {
            for (PUBehaviour* behaviour : static_cast<PUParticle3D*>(p)->behaviours) {
                if (behaviour->getBehaviourType() != "Slave") continue;
                auto* slave = static_cast<PUSlaveBehaviour*>(behaviour);
                if (records.count(slave->masterParticle)) slave->masterParticle = nullptr;
            }
        }
    }
}

PUSlaveEmitter::~PUSlaveEmitter() {
    if (_master) _master->removeListener(this);
}

void PUSlaveEmitter::prepare() {
    PUEmitter::prepare();
    // The check on _master keeps a repeated prepare() from registering a second time. With no
    // parent system or no match, _master stays null and a later prepare() tries again.
    if (!_master && getOwnerSystem() && getOwnerSystem()->getParentParticleSystem()) {
        _master = findMasterTechnique();
        if (_master) _master->addListener(this);
    }
    _isEnabled = false;
}

void PUSlaveEmitter::unPrepare() {
    PUEmitter::unPrepare();
    if (_master) {
        // No longer told when the master goes: its particles must not be followed past it.
        forgetMasterParticles(_master);
        _master->removeListener(this);
    }
    _master = nullptr;
    PUEmitter::unPrepare();
}

void PUSlaveEmitter::listenedSystemDestroyed(PUParticleSystem3D* particleSystem) {
    if (particleSystem != _master) return;
    // This reads the master's particle pool, so the notification has to arrive while that pool
    // still exists.
    forgetMasterParticles(_master);
    _master = nullptr;
}

void PUSlaveEmitter::notifyStart() {
    PUEmitter::notifyStart();
    setEnabled(false);
}

NS_QL_END
