#pragma once
// quillon::EventCustom: a notification by name; its listeners are those registered for the name.
#include <string>

#include "quillon/base/QLEvent.h"

NS_QL_BEGIN

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName);

    void* getUserData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }
    const std::string& getEventName() const { return _eventName; }

private:
    void* _userData = nullptr;
    std::string _eventName;
};

NS_QL_END
