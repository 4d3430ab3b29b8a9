/*
 * Decides when a condition is tested and runs the handlers when it holds. Each frame
 * preUpdateObserver() opens or shuts the interval gate, then updateObserver() filters by particle
 * type and passes on to handleObserve(), which checks the gate, calls observe() and leads to
 * handleEvent(). The gate and the "already executed" flag are shared by all particles of the
 * system, and notifyStart() resets both.
 */
#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"

#include "quillon/extensions/Particle3D/PU/QLPUEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUEventHandlerManager.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

const float PUObserver::DEFAULT_INTERVAL = 0.05f;
const bool PUObserver::DEFAULT_UNTIL_EVENT = false;
const bool PUObserver::DEFAULT_ENABLED = true;

PUObserver::~PUObserver() { destroyAllEventHandlers(); }

void PUObserver::setEnabled(bool enabled) {
    _enabled = enabled;
    // Only the first call is recorded, so a later switch by script or handler lasts until the next
    // notifyStart(). If nothing was set before the first start, that start records the default,
    // true.
    if (!_originalEnabledSet) {
        _originalEnabled = enabled;
        _originalEnabledSet = true;
    }
}

void PUObserver::notifyStart() {
    _eventHandlersExecuted = false;
    _observe = true;
    setEnabled(_originalEnabled);
}

void PUObserver::notifyRescaled(const Vec3& scale) {
    _observerScale = scale;
    for (PUEventHandler* handler : _eventHandlers) handler->notifyRescaled(scale);
}

void PUObserver::preUpdateObserver(float deltaTime) {
    // Without an interval the gate is left as it is, open from construction or the last start, so
    // every frame observes.
    if (!_enabled || !_observeIntervalSet) return;
    _observeIntervalRemainder -= deltaTime;
    if (_observeIntervalRemainder < 0) {
        // Adding the interval, not resetting to it, keeps the average rate. With interval 0.05 and
        // frames of 0.02, the remainder goes 0.03 (observe), 0.01 (skip), 0.04 (observe).
        _observeIntervalRemainder += _observeInterval;
        _observe = true;
    } else {
        _observe = false;
    }
}

void PUObserver::updateObserver(PUParticle3D* particle, float timeElapsed, bool firstParticle) {
    if (!_enabled) return;
    // Runs before the type filter, so the per-frame hook is reached even when the first particle
    // is of another type.
    if (firstParticle) firstParticleUpdate(particle, timeElapsed);
    if (_particleTypeToObserveSet && particle && particle->particleType != _particleTypeToObserve) return;
    handleObserve(particle, timeElapsed);
}

void PUObserver::handleObserve(PUParticle3D* particle, float timeElapsed) {
    if (!_enabled || !_observe) return;
    // With "until event" the handlers run for one match only; the remaining particles of the same
    // frame are skipped too.
    if (_observeUntilEvent && _eventHandlersExecuted) return;
    if (observe(particle, timeElapsed)) handleEvent(particle, timeElapsed);
}

void PUObserver::handleEvent(PUParticle3D* particle, float timeElapsed) {
    // Returning here leaves the executed flag unset, so an observer without handlers does not use
    // up its "until event".
    if (_eventHandlers.empty()) return;
    // A handler may act on this observer's system; iterate over a snapshot of the list.
    const std::vector<PUEventHandler*> handlers = _eventHandlers;
    for (PUEventHandler* handler : handlers) handler->handle(_particleSystem, particle, timeElapsed);
    _eventHandlersExecuted = true;
}

void PUObserver::setParticleTypeToObserve(int particleTypeToObserve) {
    _particleTypeToObserve = particleTypeToObserve;
    _particleTypeToObserveSet = true;
}

void PUObserver::setObserveInterval(float observeInterval) {
    _observeInterval = observeInterval;
    _observeIntervalSet = true;
}

void PUObserver::addEventHandler(PUEventHandler* eventHandler) {
    if (!eventHandler) return;
    eventHandler->retain();
    _eventHandlers.push_back(eventHandler);
    eventHandler->setParentObserver(this);
    // The current scale is passed on at once, so a handler added after a rescale does not miss it.
    eventHandler->notifyRescaled(_observerScale);
}

PUEventHandler* PUObserver::getEventHandler(size_t index) const {
    QLASSERT(index < _eventHandlers.size(), "EventHandler index out of bounds!");
    return _eventHandlers[index];
}

void PUObserver::destroyAllEventHandlers() {
    for (PUEventHandler* handler : _eventHandlers) handler->release();
    _eventHandlers.clear();
}

void PUObserver::copyAttributesTo(PUObserver* observer) {
    observer->setName(_name);
    observer->setObserverType(_observerType);
    // Fields are written directly because the setters have side effects: setEnabled() could record
    // a new original state and setObserveInterval() would mark the interval as set. The scale must
    // be in place before the handlers are added, as addEventHandler() hands it to them.
    observer->_particleTypeToObserve = _particleTypeToObserve;
    observer->_particleTypeToObserveSet = _particleTypeToObserveSet;
    observer->_particleSystem = _particleSystem;
    observer->_observerScale = _observerScale;
    observer->_observeInterval = _observeInterval;
    observer->_observeIntervalRemainder = _observeIntervalRemainder;
    observer->_observeIntervalSet = _observeIntervalSet;
    observer->_observeUntilEvent = _observeUntilEvent;
    observer->_eventHandlersExecuted = _eventHandlersExecuted;
    observer->_enabled = _enabled;
    observer->_originalEnabled = _originalEnabled;
    observer->_originalEnabledSet = _originalEnabledSet;
    // Copying onto itself must stop here: the loop below would append to the very list it walks.
    if (observer == this) return;
    for (PUEventHandler* handler : _eventHandlers) {
        // A handler made in code without a known type name cannot be re-created: it is left out.
        PUEventHandler* copy = PUEventHandlerManager::getInstance()->createEventHandler(handler->getEventHandlerType());
        if (!copy) continue;
        handler->copyAttributesTo(copy);
        observer->addEventHandler(copy);
    }
}

NS_QL_END
