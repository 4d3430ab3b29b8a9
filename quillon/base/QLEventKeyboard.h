#pragma once
// quillon::EventKeyboard: a key pressed or released. No source in this system makes one.
#include "quillon/base/QLEvent.h"

NS_QL_BEGIN

class EventKeyboard : public Event {
public:
    // The system back key is code 6: the game's back handling tests that number.
    enum class KeyCode {
        KEY_NONE = 0,
        KEY_PAUSE,
        KEY_PRINT,
        KEY_ESCAPE,
        KEY_BACKSPACE,
        KEY_TAB,
        KEY_BACK,
        KEY_SHIFT,
        KEY_CTRL,
        KEY_ALT,
        KEY_MENU,
        KEY_LEFT_ARROW,
        KEY_RIGHT_ARROW,
        KEY_UP_ARROW,
        KEY_DOWN_ARROW,
        KEY_SPACE,
        KEY_ENTER,
        KEY_RETURN,
    };
    static_assert(static_cast<int>(KeyCode::KEY_BACK) == 6, "the back key's code is 6");

    EventKeyboard(KeyCode keyCode, bool isPressed);

    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _isPressed; }

private:
    KeyCode _keyCode;
    bool _isPressed;
};

NS_QL_END
