/*
 * Routes a keyboard event to the press or the release callback. Both are public fields filled in
 * after create, and the stored lambda reads them at delivery, so they need to be set by the time
 * checkAvailable is asked.
 */
#include "quillon/base/QLEventListenerKeyboard.h"

#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

const std::string EventListenerKeyboard::LISTENER_ID = "__ql_keyboard";

bool EventListenerKeyboard::init() {
    auto listener = [this](Event* event) {
        auto* keyboardEvent = static_cast<EventKeyboard*>(event);
        if (keyboardEvent->isPressed()) {
            if (onKeyPressed) onKeyPressed(keyboardEvent->getKeyCode(), event);
        } else {
            if (onKeyReleased) onKeyReleased(keyboardEvent->getKeyCode(), event);
        }
    };
    return EventListener::init(Type::KEYBOARD, LISTENER_ID, listener);
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return createAutoreleased<EventListenerKeyboard>();
}

bool EventListenerKeyboard::checkAvailable() {
    // One callback is enough: a listener with just onKeyPressed passes, and the lambda then
    // ignores releases.
    if (onKeyPressed == nullptr && onKeyReleased == nullptr) {
        QLASSERT(false, "Invalid EventListenerKeyboard!");
        return false;
    }
    return true;
}

EventListenerKeyboard* EventListenerKeyboard::clone() {
    // The copy already has its own lambda from init, bound to itself, so the two user callbacks
    // are all that is carried over.
    EventListenerKeyboard* copy = create();
    if (copy) {
        copy->onKeyPressed = onKeyPressed;
        copy->onKeyReleased = onKeyReleased;
    }
    return copy;
}

NS_QL_END
