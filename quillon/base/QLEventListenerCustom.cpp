/*
 * Wraps a callback taking EventCustom in the generic one the base stores, with the event name
 * itself serving as listener id.
 */
#include "quillon/base/QLEventListenerCustom.h"

#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

bool EventListenerCustom::init(const ListenerID& listenerId, const std::function<void(EventCustom*)>& callback) {
    _onCustomEvent = callback;
    auto listener = [this](Event* event) {
        if (_onCustomEvent) _onCustomEvent(static_cast<EventCustom*>(event));
    };
    return EventListener::init(Type::CUSTOM, listenerId, listener);
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    return createAutoreleased<EventListenerCustom>([&](EventListenerCustom* listener) {
        return listener->init(eventName, callback);
    });
}

bool EventListenerCustom::checkAvailable() {
    // After init the base callback is the wrapping lambda and so is set even when the user's
    // callback is empty; the second test is what refuses that case.
    return EventListener::checkAvailable() && _onCustomEvent != nullptr;
}

EventListenerCustom* EventListenerCustom::clone() { return create(_listenerID, _onCustomEvent); }

NS_QL_END
