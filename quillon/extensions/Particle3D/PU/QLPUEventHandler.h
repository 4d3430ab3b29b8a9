#pragma once
// quillon::PUEventHandler: one action an observer runs when its condition holds (expire, freeze,
// scale, run an affector, enable a component, stop the system, emit at the particle's place).
#include <string>

#include "quillon/base/QLRef.h"
#include "quillon/math/QLVec3.h"

NS_QL_BEGIN

class PUObserver;
class PUParticleSystem3D;
struct PUParticle3D;

class PUEventHandler : public Ref {
public:
    ~PUEventHandler() override = default;

    virtual void notifyRescaled(const Vec3& scale) { _eventHandlerScale = scale; }
    // The kind's action; the particle may be null (observers of the system as a whole).
    virtual void handle(PUParticleSystem3D* particleSystem, PUParticle3D* particle, float timeElapsed) = 0;
    virtual void copyAttributesTo(PUEventHandler* eventHandler);

    PUObserver* getParentObserver() const { return _parentObserver; }
    void setParentObserver(PUObserver* parentObserver) { _parentObserver = parentObserver; }
    const std::string& getEventHandlerType() const { return _eventHandlerType; }
    void setEventHandlerType(const std::string& eventHandlerType) { _eventHandlerType = eventHandlerType; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    const Vec3& getEventHandlerScale() const { return _eventHandlerScale; }

protected:
    PUEventHandler() = default;

    PUObserver* _parentObserver = nullptr;  // not retained: the observer owns its handlers
    std::string _eventHandlerType;
    std::string _name;
    Vec3 _eventHandlerScale = Vec3(1, 1, 1);
};

NS_QL_END
