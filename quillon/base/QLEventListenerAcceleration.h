#pragma once
// The acceleration listener: accelerometer samples.
#include <functional>

#include "quillon/base/QLEventAcceleration.h"
#include "quillon/base/QLEventListener.h"

NS_QL_BEGIN

class EventListenerAcceleration : public EventListener {
public:
    static const std::string LISTENER_ID;  // "__ql_acceleration"

    static EventListenerAcceleration* create(const std::function<void(Acceleration*, Event*)>& callback);

    // Contract: the callback is set. Without it the listener is not registered either, since
    // its events would have nowhere to go.
    bool checkAvailable() override;
    EventListenerAcceleration* clone() override;

    std::function<void(Acceleration*, Event*)> onAccelerationEvent;

protected:
    friend struct CreateAccess;
    EventListenerAcceleration() = default;
    bool init(const std::function<void(Acceleration*, Event*)>& callback);
};

NS_QL_END
