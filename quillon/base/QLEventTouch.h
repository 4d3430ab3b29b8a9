#pragma once
// quillon::EventTouch: one phase of the platform's touches, made for one dispatch.
#include <vector>

#include "quillon/base/QLEvent.h"
#include "quillon/base/QLTouch.h"

NS_QL_BEGIN

class EventTouch : public Event {
public:
    static const int MAX_TOUCHES = 15;

    enum class EventCode {
        BEGAN = 0,
        MOVED = 1,
        ENDED = 2,
        CANCELLED = 3,
    };

    EventTouch();

    EventCode getEventCode() const { return _eventCode; }
    void setEventCode(EventCode eventCode) { _eventCode = eventCode; }
    // Plain pointers; the event does not retain its touches.
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

private:
    EventCode _eventCode = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

NS_QL_END
