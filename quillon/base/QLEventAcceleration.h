#pragma once
// quillon::Acceleration, one accelerometer sample, and the event that carries a copy of it.
#include "quillon/base/QLEvent.h"

NS_QL_BEGIN

class Acceleration : public Ref {
public:
    Acceleration() = default;
    Acceleration(const Acceleration& other)
        : Ref(), x(other.x), y(other.y), z(other.z), timestamp(other.timestamp) {}

    // In g, and seconds.
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acc);

    const Acceleration& getAcceleration() const { return _acc; }

private:
    Acceleration _acc;
};

NS_QL_END
