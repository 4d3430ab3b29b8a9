/*
 * Reserves room for MAX_TOUCHES pointers up front; the list itself starts empty.
 */
#include "quillon/base/QLEventTouch.h"

NS_QL_BEGIN

EventTouch::EventTouch() : Event(Type::TOUCH) { _touches.reserve(MAX_TOUCHES); }

NS_QL_END
