#pragma once
// What an object's blocks need to know about its life. Notifications observed through the guard
// are removed when it ends, and a block wrapped by it does nothing afterwards, so a timer, an
// animation's completion or a service's answer that comes late never runs on a freed screen.
// Main thread only, like the blocks it guards.
//
// Hold it as a member and call end() first thing in the owner's destructor: the body and the
// members' destructors can still fire blocks (a view taken out, a timer stopped). The guard's
// own destructor ends it too.
#include <memory>
#include <string>
#include <utility>

#include "app/Category/ZRTypedNotification.h"
#include "phone/foundation/NotificationCenter.h"

class ZRObserverGuard {
public:
    // A copyable view of a guard, for helpers that hand blocks on: true while the guard lives.
    class Watch {
    public:
        Watch() = default;
        explicit operator bool() const { return !life_.expired(); }
        // `f` as a block, with any arguments, that runs only while the guard lives.
        template <class F>
        auto wrap(F f) const {
            return [life = life_, f = std::move(f)](auto&&... args) mutable {
                if (!life.expired()) f(std::forward<decltype(args)>(args)...);
            };
        }

    private:
        friend class ZRObserverGuard;
        explicit Watch(std::weak_ptr<const int> life) : life_(std::move(life)) {}
        std::weak_ptr<const int> life_;
    };

    ZRObserverGuard();
    ~ZRObserverGuard();
    ZRObserverGuard(const ZRObserverGuard&) = delete;
    ZRObserverGuard& operator=(const ZRObserverGuard&) = delete;

    // Calls `block` for each `name` notification (from `object` only, when given) until
    // stopObserving() or end(). Does nothing once ended.
    phone::ObserverToken observe(const std::string& name, phone::NotificationCenter::Block block,
                                 const void* object = nullptr);
    // The same for a notification that carries a typed payload: `block` gets the payload.
    template <class Payload>
    phone::ObserverToken observe(const ZRTypedNotification<Payload>& note,
                                 typename ZRTypedNotification<Payload>::Block block, const void* object = nullptr) {
        if (!block) return {};
        return observe(note.name(), note.handler(std::move(block)), object);
    }
    // Removes one observation (the token is cleared), or all of them.
    void stopObserving(phone::ObserverToken& token);
    void stopObserving();

    template <class F>
    auto wrap(F f) const { return watch().wrap(std::move(f)); }
    Watch watch() const { return Watch(life_); }

    // Removes every observation and turns every wrapped block off, for good.
    void end();
    bool ended() const { return !life_; }

private:
    std::shared_ptr<const int> life_;
};
