/*
 * Adapts a typed acceleration callback to the generic one the base stores. The stored lambda reads
 * onAccelerationEvent at delivery, so replacing that public field later takes effect without
 * another init.
 */
#include "quillon/base/QLEventListenerAcceleration.h"

#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

const std::string EventListenerAcceleration::LISTENER_ID = "__ql_acceleration";

bool EventListenerAcceleration::init(const std::function<void(Acceleration*, Event*)>& callback) {
    // Captures this, so the lambda is valid for this object alone; clone goes through create to
    // get one bound to the copy.
    auto listener = [this](Event* event) {
        // The cast is unchecked and relies on acceleration events alone being delivered here.
        auto* accEvent = static_cast<EventAcceleration*>(event);
        if (onAccelerationEvent) onAccelerationEvent(const_cast<Acceleration*>(&accEvent->getAcceleration()), event);
    };
    if (EventListener::init(Type::ACCELERATION, LISTENER_ID, listener)) {
        onAccelerationEvent = callback;
        return true;
    }
    return false;
}

EventListenerAcceleration* EventListenerAcceleration::create(
    const std::function<void(Acceleration*, Event*)>& callback) {
    return createAutoreleased<EventListenerAcceleration>([&](EventListenerAcceleration* listener) {
        return listener->init(callback);
    });
}

bool EventListenerAcceleration::checkAvailable() {
    QLASSERT(onAccelerationEvent, "onAccelerationEvent can't be nullptr!");
    return static_cast<bool>(onAccelerationEvent);
}

EventListenerAcceleration* EventListenerAcceleration::clone() { return create(onAccelerationEvent); }

NS_QL_END
