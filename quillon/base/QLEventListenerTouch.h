#pragma once
// Touch listeners: one-by-one (claims single touches, may swallow them) and all-at-once.
#include <functional>
#include <vector>

#include "quillon/base/QLEventListener.h"

NS_QL_BEGIN

class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    static const std::string LISTENER_ID;  // "__ql_touch_one_by_one"

    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool needSwallow) { _needSwallow = needSwallow; }
    bool isSwallowTouches() const { return _needSwallow; }

    // True when onTouchBegan is set; otherwise a contract failure.
    bool checkAvailable() override;
    EventListenerTouchOneByOne* clone() override;

    // Returning true claims the touch for this listener.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // Touches claimed and not yet ended (not retained); only the touch dispatch changes it.
    std::vector<Touch*> _claimedTouches;

protected:
    EventListenerTouchOneByOne() = default;
    friend struct CreateAccess;
    bool init();

    bool _needSwallow = false;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static const std::string LISTENER_ID;  // "__ql_touch_all_at_once"

    static EventListenerTouchAllAtOnce* create();

    // True when at least one of the four callbacks is set; otherwise a contract failure.
    bool checkAvailable() override;
    EventListenerTouchAllAtOnce* clone() override;

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

protected:
    EventListenerTouchAllAtOnce() = default;
    friend struct CreateAccess;
    bool init();
};

NS_QL_END
