/*
 * Joins an EventCustom callback to the generic listener base. Creation goes through create,
 * because the constructor and init are protected and opened to CreateAccess alone.
 */
#pragma once
// The custom-event listener: its listener id is the event name it listens for.
#include <functional>

#include "quillon/base/QLEventCustom.h"
#include "quillon/base/QLEventListener.h"

NS_QL_BEGIN

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       const std::function<void(EventCustom*)>& callback);

    bool checkAvailable() override;
    EventListenerCustom* clone() override;

protected:
    friend struct CreateAccess;
    EventListenerCustom() = default;
    bool init(const ListenerID& listenerId, const std::function<void(EventCustom*)>& callback);

    // Set by init and reused by clone; an empty one passes init but fails checkAvailable.
    std::function<void(EventCustom*)> _onCustomEvent;
};

NS_QL_END
