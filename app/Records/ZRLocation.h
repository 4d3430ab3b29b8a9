#pragma once
// A fix that passed the track filter, with the two flags the run data and the maps read.
#include <memory>

#include "phone/sensors/Location.h"

class ZRLocation : public phone::Location {
public:
    ZRLocation() = default;
    // The same coordinate, altitude, accuracies, course, speed and timestamp; both flags NO.
    explicit ZRLocation(const phone::Location& l) : phone::Location(l) {}

    bool pauseStatus = false;  // the first point accepted after a resume
    bool lineDash = false;     // the segment ending here is a gap: drawn dashed, adds no distance
};
using ZRLocationPtr = std::shared_ptr<ZRLocation>;

// The fix's GPS grade from its horizontal accuracy: 0 above 0 and below 10 m, 1 from 10 to
// 100 m, 2 otherwise (no accuracy, or worse than 100 m).
int gpsGrade(const phone::Location& fix);
