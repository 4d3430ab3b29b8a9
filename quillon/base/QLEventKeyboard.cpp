/*
 * Tags the base event as KEYBOARD and stores the key code and direction.
 */
#include "quillon/base/QLEventKeyboard.h"

NS_QL_BEGIN

EventKeyboard::EventKeyboard(KeyCode keyCode, bool isPressed)
    : Event(Type::KEYBOARD), _keyCode(keyCode), _isPressed(isPressed) {}

NS_QL_END
