#pragma once
// quillon::PUDoPlacementParticleEventHandler: makes a named emitter emit particles at once,
// placed at the observed particle and inheriting what its flags say.
#include <string>

#include "quillon/extensions/Particle3D/PU/QLPUEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUListener.h"

NS_QL_BEGIN

class PUEmitter;

class PUDoPlacementParticleEventHandler : public PUEventHandler, public PUListener {
public:
    static const unsigned int DEFAULT_NUMBER_OF_PARTICLES;

    static PUDoPlacementParticleEventHandler* create();

    void handle(PUParticleSystem3D* particleSystem, PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUEventHandler* eventHandler) override;
    void particleEmitted(PUParticleSystem3D* particleSystem, PUParticle3D* particle) override;
    void particleExpired(PUParticleSystem3D* /*particleSystem*/, PUParticle3D* /*particle*/) override {}
    void listenedSystemDestroyed(PUParticleSystem3D* particleSystem) override;

    const std::string& getForceEmitterName() const { return _forceEmitterName; }
    void setForceEmitterName(const std::string& forceEmitterName) { _forceEmitterName = forceEmitterName; }
    PUEmitter* getForceEmitter() const { return _emitter; }
    unsigned int getNumberOfParticles() const { return _numberOfParticles; }
    void setNumberOfParticles(unsigned int numberOfParticles) { _numberOfParticles = numberOfParticles; }

    bool isInheritPosition() const { return _inheritPosition; }
    bool isInheritDirection() const { return _inheritDirection; }
    bool isInheritOrientation() const { return _inheritOrientation; }
    bool isInheritTimeToLive() const { return _inheritTimeToLive; }
    bool isInheritMass() const { return _inheritMass; }
    bool isInheritTextureCoordinate() const { return _inheritTextureCoordinate; }
    bool isInheritColour() const { return _inheritColour; }
    bool isInheritParticleWidth() const { return _inheritParticleWidth; }
    bool isInheritParticleHeight() const { return _inheritParticleHeight; }
    bool isInheritParticleDepth() const { return _inheritParticleDepth; }
    void setInheritPosition(bool inherit) { _inheritPosition = inherit; }
    void setInheritDirection(bool inherit) { _inheritDirection = inherit; }
    void setInheritOrientation(bool inherit) { _inheritOrientation = inherit; }
    void setInheritTimeToLive(bool inherit) { _inheritTimeToLive = inherit; }
    void setInheritMass(bool inherit) { _inheritMass = inherit; }
    void setInheritTextureCoordinate(bool inherit) { _inheritTextureCoordinate = inherit; }
    void setInheritColour(bool inherit) { _inheritColour = inherit; }
    void setInheritParticleWidth(bool inherit) { _inheritParticleWidth = inherit; }
    void setInheritParticleHeight(bool inherit) { _inheritParticleHeight = inherit; }
    void setInheritParticleDepth(bool inherit) { _inheritParticleDepth = inherit; }

    PUDoPlacementParticleEventHandler() = default;
    // Leaves the listener list it joined, so that system never calls a destroyed handler.
    ~PUDoPlacementParticleEventHandler() override;

protected:
    std::string _forceEmitterName;
    unsigned int _numberOfParticles = 1;
    // The system the emitter was found in, not retained: two handlers in sibling techniques
    // that each force the other's emitter would keep both alive. A system that goes first says
    // so (listenedSystemDestroyed), and the emitter is searched for again.
    PUParticleSystem3D* _system = nullptr;
    PUEmitter* _emitter = nullptr;
    bool _found = false;
    PUParticle3D* _baseParticle = nullptr;
    bool _inheritPosition = true;
    bool _inheritDirection = false;
    bool _inheritOrientation = false;
    bool _inheritTimeToLive = false;
    bool _inheritMass = false;
    bool _inheritTextureCoordinate = false;
    bool _inheritColour = false;
    bool _inheritParticleWidth = false;
    bool _inheritParticleHeight = false;
    bool _inheritParticleDepth = false;
};

NS_QL_END
