/*
 * Sets up the two touch listener kinds, each under its own id. Both leave the base callback null
 * and keep typed callbacks in public fields, which are filled in after create and which
 * checkAvailable then judges.
 */
#include "quillon/base/QLEventListenerTouch.h"

#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

const std::string EventListenerTouchOneByOne::LISTENER_ID = "__ql_touch_one_by_one";
const std::string EventListenerTouchAllAtOnce::LISTENER_ID = "__ql_touch_all_at_once";

bool EventListenerTouchOneByOne::init() {
    // With a null base callback the inherited availability test would answer false, hence the
    // override below.
    return EventListener::init(Type::TOUCH_ONE_BY_ONE, LISTENER_ID, nullptr);
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

bool EventListenerTouchOneByOne::checkAvailable() {
    // onTouchBegan is required because its true result is what claims a touch; a listener with
    // just onTouchMoved set is refused.
    if (onTouchBegan == nullptr) {
        QLASSERT(false, "Invalid EventListenerTouchOneByOne!");
        return false;
    }
    return true;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
    EventListenerTouchOneByOne* copy = create();
    if (copy) {
        copy->onTouchBegan = onTouchBegan;
        copy->onTouchMoved = onTouchMoved;
        copy->onTouchEnded = onTouchEnded;
        copy->onTouchCancelled = onTouchCancelled;
        // The claims are copied as plain pointers, so a clone made in mid-touch starts with the
        // same touches listed as claimed.
        copy->_claimedTouches = _claimedTouches;
        copy->_needSwallow = _needSwallow;
    }
    return copy;
}

bool EventListenerTouchAllAtOnce::init() {
    return EventListener::init(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID, nullptr);
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return createAutoreleased<EventListenerTouchAllAtOnce>();
}

bool EventListenerTouchAllAtOnce::checkAvailable() {
    // Unlike the one-by-one kind, no particular callback is required: onTouchesEnded alone passes.
    if (onTouchesBegan == nullptr && onTouchesMoved == nullptr && onTouchesEnded == nullptr &&
        onTouchesCancelled == nullptr) {
        QLASSERT(false, "Invalid EventListenerTouchAllAtOnce!");
        return false;
    }
    return true;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() {
    EventListenerTouchAllAtOnce* copy = create();
    if (copy) {
        copy->onTouchesBegan = onTouchesBegan;
        copy->onTouchesMoved = onTouchesMoved;
        copy->onTouchesEnded = onTouchesEnded;
        copy->onTouchesCancelled = onTouchesCancelled;
    }
    return copy;
}

NS_QL_END
