/*
 * Stores the event's type, which the dispatcher later reads for routing.
 */
#include "quillon/base/QLEvent.h"

NS_QL_BEGIN

Event::Event(Type type) : _type(type) {}

Event::~Event() = default;

NS_QL_END
