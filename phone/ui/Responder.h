#pragma once
// The responder chain: views, view controllers, windows and the application are responders.
// What a responder does not handle goes to its next responder: touches and router events are
// passed up unchanged by default, and dropped at the end of the chain.
#include <any>
#include <map>
#include <string>

#include "phone/ui/Touch.h"

namespace phone {

// A router event's user info: named values of any kind (records as std::shared_ptr<T>,
// numbers, strings). Empty when the event carries none.
using UserInfo = std::map<std::string, std::any>;

// The value under `key` as T, or nullptr when it is missing or of another type.
template <class T>
const T* userInfoValue(const UserInfo& info, const std::string& key) {
    auto it = info.find(key);
    return it == info.end() ? nullptr : std::any_cast<T>(&it->second);
}

// A key whose value has one type, declared once beside its event's name: the sender writes
// `{kKey(value)}`, the receiver reads `userInfoValue(info, kKey)`, so both agree on the type at
// compile time (a value of another type is converted to it or fails to compile).
template <class T>
struct UserInfoKey {
    const char* name;
    UserInfo::value_type operator()(T value) const { return {name, std::any(std::move(value))}; }
};

template <class T>
const T* userInfoValue(const UserInfo& info, const UserInfoKey<T>& key) {
    return userInfoValue<T>(info, key.name);
}

class Responder {
public:
    Responder() = default;
    virtual ~Responder();
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;

    // The responder that gets what this one passes on; nullptr ends the chain.
    virtual Responder* nextResponder() const { return nullptr; }

    // A named user action climbing the chain. The default hands the same name and user info to
    // the next responder; a responder that handles some names overrides it and passes the rest on.
    virtual void routerEventWithName(const std::string& name, const UserInfo& userInfo = {});

    // --- first responder (one for the whole process: there is one key window) ---
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Makes this the first responder after the current one resigns. False when this cannot
    // become first responder or the current one refuses to resign.
    virtual bool becomeFirstResponder();
    // Gives up first responder status; false when canResignFirstResponder() says no.
    // True (and nothing happens) when this is not the first responder.
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static Responder* currentFirstResponder();

    // --- touches (delivered by the window; the defaults pass them to the next responder) ---
    virtual void touchesBegan(const TouchSet& touches, const Event* event);
    virtual void touchesMoved(const TouchSet& touches, const Event* event);
    virtual void touchesEnded(const TouchSet& touches, const Event* event);
    virtual void touchesCancelled(const TouchSet& touches, const Event* event);
};

}  // namespace phone
