/*
 * Decides whether an arriving notification reaches the delivered list and the app's icon badge.
 * The first permission request fixes the answer and the options. deliver() checks both and ends in
 * one shared show step, run at once behind the app, or by the delegate's completion when the app
 * is in front. A generation count ties such a completion to the state it was made in.
 */
#include "phone/services/UserNotificationCenter.h"

#include "phone/foundation/RunLoop.h"
#include "phone/ui/Application.h"

namespace phone {

UserNotificationCenter& UserNotificationCenter::current() {
    static UserNotificationCenter center;
    return center;
}

void UserNotificationCenter::requestAuthorization(unsigned options,
                                                  std::function<void(bool granted, const Error* error)> completion) {
    if (!authorized_) {
        // Later requests keep the first options too: asking for Alert and then for Badge leaves
        // badges off.
        authorized_ = userAnswer_;
        options_ = options;
    }
    bool granted = *authorized_;
    if (completion) RunLoop::main().post([completion, granted] { completion(granted, nullptr); });
}

void UserNotificationCenter::deliver(const UserNotification& notification) {
    if (!isAuthorized()) return;
    auto show = [this, notification](unsigned options) {
        options &= options_;  // only what the user allowed
        if ((options & UserNotificationOptionBadge) && notification.content.badge)
            Application::shared().setApplicationIconBadgeNumber(*notification.content.badge);
        if (options & UserNotificationOptionAlert) delivered_.push_back(notification);
    };
    if (Application::shared().applicationState() != ApplicationState::Active || !delegate_) {
        // Behind the app (or with nobody to ask in front) the system shows it as allowed.
        if (Application::shared().applicationState() != ApplicationState::Active) show(options_);
        return;
    }
    // The delegate may answer late, and after a reset() the counts differ and its answer does
    // nothing.
    uint64_t gen = generation_;
    delegate_->userNotificationCenterWillPresentNotification(*this, notification, [this, gen, show](unsigned options) {
        if (gen == generation_) show(options);
    });
}

void UserNotificationCenter::reset() {
    delegate_ = nullptr;
    authorized_.reset();
    options_ = 0;
    userAnswer_ = true;
    delivered_.clear();
    ++generation_;
}

}  // namespace phone
