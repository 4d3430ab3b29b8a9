#pragma once
// quillon::EventListener: the base of the listener kinds that the event dispatcher holds.
#include <functional>
#include <string>

#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class Event;
class Node;

// Listener ids of event types that have no listener kind here; the dispatcher maps them.
extern const std::string LISTENER_ID_MOUSE;             // "__ql_mouse"
extern const std::string LISTENER_ID_FOCUS;             // "__ql_focus_event"
extern const std::string LISTENER_ID_GAME_CONTROLLER;   // "__ql_controller"

class EventListener : public Ref {
public:
    enum class Type {
        UNKNOWN = 0,
        TOUCH_ONE_BY_ONE = 1,
        TOUCH_ALL_AT_ONCE = 2,
        KEYBOARD = 3,
        MOUSE = 4,
        ACCELERATION = 5,
        FOCUS = 6,
        GAME_CONTROLLER = 7,
        CUSTOM = 8,
    };
    using ListenerID = std::string;

    ~EventListener() override;

    // Whether the listener may be registered: the base answers whether its callback is set.
    virtual bool checkAvailable() = 0;
    // A new, unregistered, autoreleased listener of the same kind and callbacks; nullptr on failure.
    virtual EventListener* clone() = 0;

    Type getType() const { return _type; }
    const ListenerID& getListenerID() const { return _listenerID; }
    bool isRegistered() const { return _isRegistered; }
    int getFixedPriority() const { return _fixedPriority; }
    Node* getAssociatedNode() const { return _node; }
    // True while the bound node is not running (and from creation until a dispatcher takes it).
    bool isPaused() const { return _paused; }
    bool isEnabled() const { return _isEnabled; }
    void setEnabled(bool enabled) { _isEnabled = enabled; }

protected:
    EventListener();
    // Stores the callback, type and a copy of the id; unregistered, paused, enabled.
    bool init(Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback);

    friend class EventDispatcher;
    void setRegistered(bool registered) { _isRegistered = registered; }
    void setFixedPriority(int fixedPriority) { _fixedPriority = fixedPriority; }
    void setAssociatedNode(Node* node) { _node = node; }
    void setPaused(bool paused) { _paused = paused; }
    const std::function<void(Event*)>& getCallback() const { return _onEvent; }

    std::function<void(Event*)> _onEvent;
    Type _type = Type::UNKNOWN;
    ListenerID _listenerID;
    bool _isRegistered = false;
    int _fixedPriority = 0;
    Node* _node = nullptr;
    bool _paused = true;
    bool _isEnabled = true;
};

NS_QL_END
