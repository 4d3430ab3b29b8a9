#pragma once
// Named notifications, posted synchronously on the calling (main) thread.
#include "phone/foundation/Json.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace phone {

struct Notification {
    std::string name;
    // What the poster handed along: a record (std::shared_ptr<T>), a number, or nothing.
    std::any object;
    // The object's identity for observers that filter by object (its address for pointers).
    const void* sender = nullptr;
    Json userInfo;  // null when none

    // The object as T, or nullptr when there is none or it is of another type.
    template <class T>
    const T* objectAs() const { return std::any_cast<T>(&object); }
};

struct ObserverToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class NotificationCenter {
public:
    using Block = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // Calls block for each notification named `name` (empty: every name) whose sender is
    // `object` (nullptr: any sender). `owner` (optional) groups observers for removeObserver(owner).
    ObserverToken addObserver(const std::string& name, Block block, const void* object = nullptr,
                              const void* owner = nullptr);
    // Removes one observer; unknown or already removed tokens are ignored. An observer removed
    // while a notification is being delivered is not called afterwards.
    void removeObserver(ObserverToken token);
    // Removes every observer of `owner` (for `name` only, when given).
    void removeObserver(const void* owner, const std::string& name = std::string());

    // Delivers synchronously to the observers registered when the post starts, in the order
    // they were added. An exception thrown by an observer reaches the poster.
    void post(const Notification& notification);
    void post(const std::string& name, std::any object = {}, Json userInfo = nullptr);
    template <class T>
    void post(const std::string& name, const std::shared_ptr<T>& object, Json userInfo = nullptr) {
        post(Notification{name, object, object.get(), std::move(userInfo)});
    }
    template <class T>
    void post(const std::string& name, T* object, Json userInfo = nullptr) {
        post(Notification{name, object, object, std::move(userInfo)});
    }

    std::size_t observerCount() const;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace phone
