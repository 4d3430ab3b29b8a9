/*
 * Builds a CUSTOM event whose name doubles as its listener id.
 */
#include "quillon/base/QLEventCustom.h"

NS_QL_BEGIN

EventCustom::EventCustom(const std::string& eventName) : Event(Type::CUSTOM), _eventName(eventName) {}

NS_QL_END
