#pragma once
// A finger on the screen and the event that carries touches to responders. The window fills
// them in and delivers them; a test may build them by hand and call the touch hooks directly.
#include <memory>
#include <vector>

#include "phone/graphics/Geometry.h"

namespace phone {

class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch {
public:
    Touch() = default;
    Touch(Point locationInWindow, TouchPhase phase, double timestamp = 0, int tapCount = 1)
        : location(locationInWindow), previousLocation(locationInWindow), phase(phase),
          tapCount(tapCount), timestamp(timestamp) {}

    Point location;          // in the window's (root view's) coordinates
    Point previousLocation;  // the location at the previous phase
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
    double timestamp = 0;    // seconds on the main run loop's clock
    std::weak_ptr<View> view;  // the view the touch began in (hit-tested)
    Window* window = nullptr;

    // The location in `view`'s bounds coordinates (window coordinates for nullptr). A view in
    // no window reads the location as given in its root view's coordinates.
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;

    // Moves the touch: the old location becomes the previous one.
    void moveTo(Point locationInWindow, TouchPhase newPhase, double time);
};

using TouchPtr = std::shared_ptr<Touch>;
using TouchSet = std::vector<TouchPtr>;

enum class EventType { Touches, Motion, RemoteControl };

struct Event {
    EventType type = EventType::Touches;
    double timestamp = 0;
    TouchSet touches;  // every touch of the event, not only those that changed

    const TouchSet& allTouches() const { return touches; }
};

}  // namespace phone
