#pragma once
// A notification name together with the type of what it carries, for notifications whose payload
// goes from one folder to another: posting something else, or reading it as something else,
// fails to compile. Its observers get the payload itself. A notification of the name that carries
// something else (posted by name through the center) reaches no observer and logs one line
// naming it, instead of being dropped without a word. Main thread only, like the center.
//
//     inline constexpr ZRTypedNotification<std::shared_ptr<ZRCalendarCard>> kZRAddCanlendarCardNotification{
//         "ZRAddCanlendarCardNotification"};
//     kZRAddCanlendarCardNotification.post(card);
//     guard_.observe(kZRAddCanlendarCardNotification, [this](const CardPtr& card) { ... });
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "phone/foundation/Logger.h"
#include "phone/foundation/NotificationCenter.h"

template <class Payload>
class ZRTypedNotification {
public:
    using Block = std::function<void(const Payload&)>;

    constexpr explicit ZRTypedNotification(const char* name) : name_(name) {}
    constexpr const char* name() const { return name_; }

    // Posts `payload` (a record's identity is its address, as the center's own post gives it).
    void post(const Payload& payload, phone::Json userInfo = nullptr) const {
        phone::NotificationCenter::defaultCenter().post(
            phone::Notification{name_, payload, senderOf(payload), std::move(userInfo)});
    }
    // The payload of a notification of this name; nullptr, logged, when it carries another type.
    const Payload* payloadOf(const phone::Notification& note) const {
        const Payload* payload = note.objectAs<Payload>();
        if (!payload)
            phone::Logger::shared().error(std::string("notification ") + name_ +
                                          ": its payload is not of the type it carries; no observer gets it");
        return payload;
    }
    // The center's block that calls `block` with the payload.
    phone::NotificationCenter::Block handler(Block block) const {
        return [note = *this, block = std::move(block)](const phone::Notification& n) {
            if (const Payload* payload = note.payloadOf(n)) block(*payload);
        };
    }
    // As NotificationCenter::addObserver, with the payload.
    phone::ObserverToken observe(Block block, const void* object = nullptr, const void* owner = nullptr) const {
        return phone::NotificationCenter::defaultCenter().addObserver(name_, handler(std::move(block)), object, owner);
    }

private:
    template <class T>
    static const void* senderOf(const std::shared_ptr<T>& p) { return p.get(); }
    template <class T>
    static const void* senderOf(const T& p) {
        if constexpr (std::is_pointer_v<T>) return p;
        else return nullptr;
    }

    const char* name_;
};
