#pragma once
// The push-notification client, and the push network behind it. Neither service exists here,
// so this is a local implementation of their contract:
// - registerForRemoteNotificationTypes asks the user-notification centre for permission and
//   hands the device token to the app delegate (didRegisterForRemoteNotificationsWithDeviceToken,
//   as the platform's description "<xxxxxxxx xxxxxxxx ...>"), or the failure when the user
//   refused (didFailToRegisterForRemoteNotificationsWithError);
// - setUp connects the client: it then logs in, gets its registration id and posts
//   kDidLoginNotification;
// - deliverRemoteNotification and deliverCustomMessage stand in for the push service sending
//   to this device (tests and scenario steps call them).
// The device token and the registration id are made once per installation and kept in the
// app's preferences folder. Every call is written to an event log (JSON lines) without the
// application key, tokens or payload texts. Callbacks and notifications arrive on the main run
// loop, never inside the call. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "phone/foundation/Json.h"
#include "phone/ui/Application.h"

namespace phone {

class PushClient {
public:
    // Posted when the client has logged in (registrationID() is then set). Object: none.
    static constexpr const char* kDidLoginNotification = "PushClientDidLoginNotification";
    // Posted for a custom message; user info {"content", "title", "extras" (an object)}.
    static constexpr const char* kDidReceiveMessageNotification = "PushClientDidReceiveMessageNotification";
    // Remote-notification types (combinable): badge 1, sound 2, alert 4.
    enum Types : unsigned { TypeBadge = 1, TypeSound = 2, TypeAlert = 4 };

    static PushClient& shared();

    // Connects the client with the launch options (a remote notification the app was launched
    // from is handled as if the app had passed it on), the application key, the distribution
    // channel and whether it is the production environment. Without a key it does not connect
    // (an error is logged). A second call is ignored.
    void setUp(const LaunchOptions& launchOptions, const std::string& appKey, const std::string& channel,
               bool isProduction);
    bool isSetUp() const { return setUp_; }
    bool isLoggedIn() const { return loggedIn_; }
    const std::string& channel() const { return channel_; }
    bool isProduction() const { return production_; }

    // Registers for remote notifications of `types` (categories are not supported here).
    void registerForRemoteNotificationTypes(unsigned types);
    unsigned registeredTypes() const { return types_; }
    // The app hands over the device token it received; the client sends it with its login.
    void registerDeviceToken(const std::string& tokenDescription);
    const std::string& deviceToken() const { return token_; }
    // The id the push service knows this installation by (empty before the first login).
    const std::string& registrationID() const { return registrationId_; }
    // The app passes a remote notification it received to the client.
    void handleRemoteNotification(const Json& payload);
    const std::vector<Json>& handledNotifications() const { return handled_; }

    // --- the push service sending to this device ---
    // A remote notification ({"aps": {"alert": ..., "badge": ..., "sound": ...}, ...}): while
    // the app is active it goes to the user-notification centre's delegate when one is set,
    // otherwise to the app delegate's didReceiveRemoteNotification; behind the app the centre
    // shows it. Nothing arrives without a registration for remote notifications.
    void deliverRemoteNotification(const Json& payload);
    // A custom message over the client's own connection: posted as kDidReceiveMessageNotification
    // while logged in; kept and posted at the login otherwise.
    void deliverCustomMessage(const std::string& content, const Json& extras = Json::object(),
                              const std::string& title = std::string());

    // The event log (default "push-client.log" in the app's caches folder).
    void setLogPath(const std::string& path) { logPath_ = path; }
    std::string logPath() const;
    std::vector<Json> loggedEvents() const;

    // Forgets everything but the stored token and registration id (tests).
    void reset();

private:
    PushClient() = default;
    void log(Json event) const;
    void loadIdentity();
    void login();
    void postMessage(const Json& userInfo);

    bool setUp_ = false;
    bool loggedIn_ = false;
    std::string channel_;
    bool production_ = false;
    unsigned types_ = 0;
    bool registered_ = false;
    std::string token_;
    std::string registrationId_;
    std::string storedToken_;
    std::string storedRegistrationId_;
    std::vector<Json> handled_;
    std::vector<Json> pendingMessages_;
    std::string logPath_;
    uint64_t generation_ = 0;  // work posted before a reset() is dropped
};

}  // namespace phone
