/*
 * Sets up the state that the listener kinds share, leaving a fresh listener unregistered, paused
 * and enabled.
 */
#include "quillon/base/QLEventListener.h"

NS_QL_BEGIN

const std::string LISTENER_ID_MOUSE = "__ql_mouse";
const std::string LISTENER_ID_FOCUS = "__ql_focus_event";
const std::string LISTENER_ID_GAME_CONTROLLER = "__ql_controller";

EventListener::EventListener() = default;

EventListener::~EventListener() = default;

bool EventListener::init(Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback) {
    _onEvent = callback;
    _type = type;
    _listenerID = listenerID;
    _isRegistered = false;
    _paused = true;
    _isEnabled = true;
    return true;
}

// Kinds that pass a null callback to init, as the touch listeners do, must override this, since it
// would answer false for them.
bool EventListener::checkAvailable() { return static_cast<bool>(_onEvent); }

NS_QL_END
