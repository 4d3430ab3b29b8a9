#pragma once
// quillon::Event: one piece of input or one notification on its way to the listeners.
#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class Node;

class Event : public Ref {
public:
    enum class Type {
        TOUCH = 0,
        KEYBOARD = 1,
        ACCELERATION = 2,
        MOUSE = 3,
        FOCUS = 4,
        GAME_CONTROLLER = 5,
        CUSTOM = 6,
    };

    explicit Event(Type type);
    ~Event() override;

    Type getType() const { return _type; }
    // Once set, the dispatcher hands the event to no further listener.
    void stopPropagation() { _isStopped = true; }
    bool isStopped() const { return _isStopped; }
    // The node whose listener is being called (not retained); set by the dispatcher.
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }

protected:
    Type _type;
    bool _isStopped = false;
    Node* _currentTarget = nullptr;
};

NS_QL_END
