#pragma once
// The keyboard listener: key presses and releases (no source makes keyboard events here).
#include <functional>

#include "quillon/base/QLEventKeyboard.h"
#include "quillon/base/QLEventListener.h"

NS_QL_BEGIN

class EventListenerKeyboard : public EventListener {
public:
    static const std::string LISTENER_ID;  // "__ql_keyboard"

    static EventListenerKeyboard* create();

    bool checkAvailable() override;
    EventListenerKeyboard* clone() override;

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

protected:
    EventListenerKeyboard() = default;
    friend struct CreateAccess;
    bool init();
};

NS_QL_END
