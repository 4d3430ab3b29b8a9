#pragma once
// The user-notification centre: the system's list of notifications shown to the user, the
// app's permission to show them, and the delegate that hears of a notification arriving while
// the app is in front.
//
// Notifications reach it from the push client (remote ones) or from deliver() in tests. While
// the application is active, the delegate's userNotificationCenterWillPresentNotification
// decides how it is presented (its completion takes presentation options; none means it is
// not shown, and so does an active app without a delegate); in the background it is shown
// with every option the user allowed. Without permission (requestAuthorization refused or
// never asked) nothing is shown, and the delegate is not asked. The delegate is not owned.
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "phone/foundation/Date.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/Json.h"

namespace phone {

class UserNotificationCenter;

// How a notification may be presented (combinable with |), as the platform numbers them.
enum UserNotificationOptions : unsigned {
    UserNotificationOptionNone = 0,
    UserNotificationOptionBadge = 1,
    UserNotificationOptionSound = 2,
    UserNotificationOptionAlert = 4,
};

struct UserNotificationContent {
    std::string title;
    std::string body;
    std::optional<int64_t> badge;
    std::string sound;
    Json userInfo = nullptr;  // the whole payload of a remote notification
};

struct UserNotification {
    std::string identifier;
    Date date;
    UserNotificationContent content;
    bool remote = false;
};

class UserNotificationCenterDelegate {
public:
    virtual ~UserNotificationCenterDelegate() = default;
    // A notification arrived while the app is in front; `completion` takes the options it is
    // presented with (the default: not presented).
    virtual void userNotificationCenterWillPresentNotification(UserNotificationCenter& center,
                                                               const UserNotification& notification,
                                                               std::function<void(unsigned options)> completion) {
        (void)center; (void)notification; completion(UserNotificationOptionNone);
    }
};

class UserNotificationCenter {
public:
    static UserNotificationCenter& current();

    UserNotificationCenterDelegate* delegate() const { return delegate_; }
    void setDelegate(UserNotificationCenterDelegate* delegate) { delegate_ = delegate; }

    // Asks the user for permission to present with `options`; the answer arrives on the main
    // run loop (granted unless setUserAnswer(false)). Asked once: later calls get the same answer.
    void requestAuthorization(unsigned options, std::function<void(bool granted, const Error* error)> completion);
    bool isAuthorized() const { return authorized_.value_or(false); }
    bool hasAsked() const { return authorized_.has_value(); }
    unsigned authorizedOptions() const { return authorized_.value_or(false) ? options_ : 0; }

    // --- the system's side ---
    // A notification arrives (see the header comment). Presented with the alert option, it joins
    // the delivered list; with the badge option its badge becomes the app's.
    void deliver(const UserNotification& notification);
    // What the user can see in the notification list, oldest first.
    const std::vector<UserNotification>& deliveredNotifications() const { return delivered_; }
    void removeAllDeliveredNotifications() { delivered_.clear(); }
    // How the user answers the permission question (tests; the default grants it).
    void setUserAnswer(bool grant) { userAnswer_ = grant; }

    // Forgets delegate, permission and notifications (tests).
    void reset();

private:
    UserNotificationCenter() = default;

    UserNotificationCenterDelegate* delegate_ = nullptr;
    std::optional<bool> authorized_;
    unsigned options_ = 0;
    bool userAnswer_ = true;
    std::vector<UserNotification> delivered_;
    uint64_t generation_ = 0;  // completions from before a reset() are dropped
};

}  // namespace phone
