#include "phone/ui/Touch.h"

#include "phone/ui/View.h"

namespace phone {

Point Touch::locationInView(const View* v) const {
    return v ? v->convertPointFromView(location, nullptr) : location;
}

Point Touch::previousLocationInView(const View* v) const {
    return v ? v->convertPointFromView(previousLocation, nullptr) : previousLocation;
}

void Touch::moveTo(Point locationInWindow, TouchPhase newPhase, double time) {
    previousLocation = location;
    location = locationInWindow;
    phase = newPhase;
    timestamp = time;
}

}  // namespace phone
