/*
 * Copies the accelerometer sample into an event tagged with type ACCELERATION.
 */
#include "quillon/base/QLEventAcceleration.h"

NS_QL_BEGIN

EventAcceleration::EventAcceleration(const Acceleration& acc) : Event(Type::ACCELERATION), _acc(acc) {}

NS_QL_END
