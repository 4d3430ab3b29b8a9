#pragma once
// quillon::PUObserver: tests a condition on the particles of its system (or on the system) every
// frame, gated by an interval and by "until event", and runs its event handlers when it holds.
#include <string>
#include <vector>

#include "quillon/base/QLRef.h"
#include "quillon/math/QLVec3.h"

NS_QL_BEGIN

class PUEventHandler;
class PUParticleSystem3D;
struct PUParticle3D;

class PUObserver : public Ref {
    friend class PUParticleSystem3D;

public:
    static const float DEFAULT_INTERVAL;
    static const bool DEFAULT_UNTIL_EVENT;
    static const bool DEFAULT_ENABLED;

    ~PUObserver() override;

    virtual bool isEnabled() const { return _enabled; }
    // The first call also records the state that every start restores.
    virtual void setEnabled(bool enabled);
    virtual void notifyStart();
    virtual void notifyStop() {}
    virtual void notifyRescaled(const Vec3& scale);
    // The interval gate, once per frame before the particles.
    virtual void preUpdateObserver(float deltaTime);
    virtual void updateObserver(PUParticle3D* particle, float timeElapsed, bool firstParticle);
    virtual void postUpdateObserver(float /*deltaTime*/) {}
    virtual void firstParticleUpdate(PUParticle3D* /*particle*/, float /*timeElapsed*/) {}
    // The kind's condition; the particle may be null.
    virtual bool observe(PUParticle3D* particle, float timeElapsed) = 0;
    virtual void copyAttributesTo(PUObserver* observer);
    virtual void handleObserve(PUParticle3D* particle, float timeElapsed);
    virtual void handleEvent(PUParticle3D* particle, float timeElapsed);

    // Retains the handler, appends it (a handler added twice runs twice) and hands it the scale.
    void addEventHandler(PUEventHandler* eventHandler);
    // Contract: index < getNumEventHandlers().
    PUEventHandler* getEventHandler(size_t index) const;
    size_t getNumEventHandlers() const { return _eventHandlers.size(); }
    void destroyAllEventHandlers();

    PUParticleSystem3D* getParticleSystem() const { return _particleSystem; }
    void setParticleSystem(PUParticleSystem3D* particleSystem) { _particleSystem = particleSystem; }
    const std::string& getObserverType() const { return _observerType; }
    void setObserverType(const std::string& observerType) { _observerType = observerType; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    int getParticleTypeToObserve() const { return _particleTypeToObserve; }
    void setParticleTypeToObserve(int particleTypeToObserve);
    bool isParticleTypeToObserveSet() const { return _particleTypeToObserveSet; }
    float getObserveInterval() const { return _observeInterval; }
    void setObserveInterval(float observeInterval);
    bool getObserveUntilEvent() const { return _observeUntilEvent; }
    void setObserveUntilEvent(bool observeUntilEvent) { _observeUntilEvent = observeUntilEvent; }
    bool getEventHandlersExecuted() const { return _eventHandlersExecuted; }
    const Vec3& getObserverScale() const { return _observerScale; }

protected:
    PUObserver() = default;

    PUParticleSystem3D* _particleSystem = nullptr;  // not retained: the system owns the observer
    std::string _observerType;
    std::string _name;
    bool _enabled = true;
    bool _originalEnabled = true;
    bool _originalEnabledSet = false;
    bool _observe = true;
    bool _observeUntilEvent = false;
    bool _eventHandlersExecuted = false;
    Vec3 _observerScale = Vec3(1, 1, 1);
    int _particleTypeToObserve = 0;
    bool _particleTypeToObserveSet = false;
    std::vector<PUEventHandler*> _eventHandlers;  // each retained
    float _observeInterval = 0.05f;
    float _observeIntervalRemainder = 0;
    bool _observeIntervalSet = false;
};

NS_QL_END
