/*
 * Plays both the client and the sending service inside one process. setUp() posts login() to the
 * main run loop, and login() loads the identity, announces itself and releases the custom messages
 * kept until then. Registration runs beside this and may finish before or after it, so both paths
 * call loadIdentity(). Deferred work carries the generation_ it was created under and does nothing
 * if reset() has raised it since.
 */
#include "phone/services/PushClient.h"

#include <cstdio>
#include <fstream>
#include <random>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Date.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/RunLoop.h"
#include "phone/services/UserNotificationCenter.h"
#include "phone/ui/Application.h"

namespace phone {

namespace {

// Each digit carries 4 random bits, so 64 digits make a 32-byte token.
std::string randomHex(size_t digits) {
    static std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string s;
    for (size_t i = 0; i < digits; ++i) s += "0123456789abcdef"[digit(device)];
    return s;
}

// The platform's description of a device token: 32 bytes as eight groups of hex digits.
std::string describeToken(const std::string& hex) {
    std::string out = "<";
    // Groups of 8 digits: 64 digits become eight groups with seven spaces between them. A blank
    // goes before each group but the first.
    for (size_t i = 0; i < hex.size(); i += 8) {
        if (i) out += ' ';
        out += hex.substr(i, 8);
    }
    return out + ">";
}

std::string identityPath() { return AppFolders::join(AppFolders::preferences(), "PushClient.json"); }

// Reads the payload leniently: a missing field or one of the wrong type leaves the content's
// default. The whole payload is kept in userInfo even when "aps" is unusable. An alert given as a
// plain string fills only the body, so {"aps": {"alert": "Hi"}} sets body "Hi" and no title.
UserNotificationContent contentOf(const Json& payload) {
    UserNotificationContent c;
    c.userInfo = payload;
    if (!payload.is_object() || !payload.contains("aps") || !payload["aps"].is_object()) return c;
    const Json& aps = payload["aps"];
    if (aps.contains("alert")) {
        const Json& alert = aps["alert"];
        if (alert.is_string()) {
            c.body = alert.get<std::string>();
        } else if (alert.is_object()) {
            if (alert.contains("title") && alert["title"].is_string()) c.title = alert["title"].get<std::string>();
            if (alert.contains("body") && alert["body"].is_string()) c.body = alert["body"].get<std::string>();
        }
    }
    if (aps.contains("badge") && aps["badge"].is_number_integer()) c.badge = aps["badge"].get<int64_t>();
    if (aps.contains("sound") && aps["sound"].is_string()) c.sound = aps["sound"].get<std::string>();
    return c;
}

}  // namespace

PushClient& PushClient::shared() {
    static PushClient client;
    return client;
}

std::string PushClient::logPath() const {
    return logPath_.empty() ? AppFolders::join(AppFolders::caches(), "push-client.log") : logPath_;
}

// Takes the event by value to add the time to its own copy. Failures end in the logger, so an
// unwritable log does not stop the push call that made the entry.
void PushClient::log(Json event) const {
    event["time"] = Date::now().timeIntervalSince1970();
    try {
        std::string path = logPath();
        auto slash = path.rfind('/');
        // A bare file name has no folder part to create.
        if (slash != std::string::npos) AppFolders::createDirectories(path.substr(0, slash));
        std::ofstream out(path, std::ios::app);
        out << event.dump() << '\n';
        // The stream reports failure through its state, not by throwing; the throw brings both
        // kinds of error to the one handler below.
        if (!out) throw std::runtime_error("write failed");
    } catch (const std::exception& e) {
        Logger::shared().error(std::string("PushClient: cannot write its event log: ") + e.what());
    }
}

// A missing file gives an empty list, and a line that is not valid JSON is skipped.
std::vector<Json> PushClient::loggedEvents() const {
    std::vector<Json> out;
    std::ifstream in(logPath());
    std::string line;
    while (std::getline(in, line)) {
        Json j = parseJsonText(line);
        if (!j.is_discarded()) out.push_back(std::move(j));
    }
    return out;
}

// Repeated calls are cheap and keep the same pair, because a non-empty storedToken_ means it is
// already loaded.
void PushClient::loadIdentity() {
    if (!storedToken_.empty()) return;
    std::string path = identityPath();
    if (AppFolders::fileExists(path)) {
        Json j = parseJsonText(AppFolders::readFile(path));
        // Both values must be usable: with a token of another length or an empty id, a new pair is
        // made and written over the file.
        if (j.is_object() && j.value("deviceToken", "").size() == 64 && !j.value("registrationID", "").empty()) {
            storedToken_ = j["deviceToken"].get<std::string>();
            storedRegistrationId_ = j["registrationID"].get<std::string>();
            return;
        }
    }
    // One identity per installation, as the push network hands out.
    storedToken_ = randomHex(64);
    storedRegistrationId_ = "1a" + randomHex(17);
    // If saving fails, the new pair still serves this process from memory.
    try {
        AppFolders::createDirectories(AppFolders::preferences());
        AppFolders::writeFileAtomically(
            path, Json{{"deviceToken", storedToken_}, {"registrationID", storedRegistrationId_}}.dump() + "\n", 0600);
    } catch (const std::exception& e) {
        Logger::shared().error(std::string("PushClient: cannot keep its identity: ") + e.what());
    }
}

// A call without a key leaves setUp_ false, so a later call with one still connects. The launch
// notification is handled at once, ahead of the login.
void PushClient::setUp(const LaunchOptions& launchOptions, const std::string& appKey, const std::string& channel,
                       bool isProduction) {
    if (setUp_) return;
    if (appKey.empty()) {
        Logger::shared().error("PushClient: set up without an application key; push is off");
        return;
    }
    setUp_ = true;
    channel_ = channel;
    production_ = isProduction;
    log({{"event", "setup"}, {"channel", channel}, {"production", isProduction}});
    if (launchOptions.remoteNotification.is_object()) handleRemoteNotification(launchOptions.remoteNotification);
    uint64_t gen = generation_;
    // Posted so that setUp() returns before the login notification goes out, which lets the caller
    // add its observers afterwards.
    RunLoop::main().post([this, gen] {
        if (gen == generation_) login();
    });
}

// The registration id and loggedIn_ are set before the notification, so observers already find
// them in place.
void PushClient::login() {
    loadIdentity();
    registrationId_ = storedRegistrationId_;
    loggedIn_ = true;
    log({{"event", "login"}, {"deviceToken", !token_.empty()}});
    NotificationCenter::defaultCenter().post(kDidLoginNotification);
    std::vector<Json> pending;
    // Swapped out before posting, so an observer that delivers another message cannot change the
    // list being walked. With loggedIn_ already true, such a message goes to the run loop instead.
    pending.swap(pendingMessages_);
    for (const auto& m : pending) postMessage(m);
}

// types_ records what was asked for, before the user answers. Each bit is translated separately: 5
// (badge 1 and alert 4) asks for the badge and alert options without sound.
void PushClient::registerForRemoteNotificationTypes(unsigned types) {
    types_ = types;
    log({{"event", "register"}, {"types", types}});
    unsigned options = 0;
    if (types & TypeBadge) options |= UserNotificationOptionBadge;
    if (types & TypeSound) options |= UserNotificationOptionSound;
    if (types & TypeAlert) options |= UserNotificationOptionAlert;
    uint64_t gen = generation_;
    UserNotificationCenter::current().requestAuthorization(options, [this, gen](bool granted, const Error*) {
        if (gen != generation_) return;
        Application& app = Application::shared();
        ApplicationDelegate* delegate = app.delegate();
        if (!granted) {
            registered_ = false;
            if (delegate)
                delegate->didFailToRegisterForRemoteNotificationsWithError(app, "remote notifications are not allowed");
            return;
        }
        loadIdentity();
        // Set before the delegate is told, so a notification delivered from inside that callback
        // is accepted.
        registered_ = true;
        if (delegate) delegate->didRegisterForRemoteNotificationsWithDeviceToken(app, describeToken(storedToken_));
    });
}

// Keeps the description the app hands back, apart from storedToken_. The login event records
// whether it had arrived by then.
void PushClient::registerDeviceToken(const std::string& tokenDescription) {
    token_ = tokenDescription;
    log({{"event", "deviceToken"}});
}

void PushClient::handleRemoteNotification(const Json& payload) {
    handled_.push_back(payload);
    log({{"event", "remoteNotification"}});
}

// Without a registration the payload is dropped silently. The application state and the centre's
// delegate are looked at on arrival, not at the call, so either may change in between.
void PushClient::deliverRemoteNotification(const Json& payload) {
    if (!registered_) return;
    Application& app = Application::shared();
    UserNotificationCenter& center = UserNotificationCenter::current();
    // Not touched by reset(), so identifiers stay unique for the whole process.
    static int counter = 0;
    UserNotification n{"remote-" + std::to_string(++counter), Date::now(), contentOf(payload), true};
    uint64_t gen = generation_;
    RunLoop::main().post([this, gen, n, payload, &app, &center] {
        if (gen != generation_) return;
        if (app.applicationState() == ApplicationState::Active && !center.delegate()) {
            if (ApplicationDelegate* delegate = app.delegate()) delegate->didReceiveRemoteNotification(app, payload);
            return;
        }
        center.deliver(n);
    });
}

void PushClient::postMessage(const Json& userInfo) {
    log({{"event", "customMessage"}});
    NotificationCenter::defaultCenter().post(kDidReceiveMessageNotification, {}, userInfo);
}

void PushClient::deliverCustomMessage(const std::string& content, const Json& extras, const std::string& title) {
    // Extras that are not an object become {}, so observers can rely on the type.
    Json userInfo = {{"content", content}, {"title", title}, {"extras", extras.is_object() ? extras : Json::object()}};
    if (!loggedIn_) {
        pendingMessages_.push_back(std::move(userInfo));
        return;
    }
    uint64_t gen = generation_;
    RunLoop::main().post([this, gen, userInfo] {
        if (gen == generation_) postMessage(userInfo);
    });
}

// Raising generation_ disables the logins, answers and deliveries still on their way. Clearing the
// stored pair only forces the next loadIdentity() to read it from its file again.
void PushClient::reset() {
    ++generation_;
    setUp_ = false;
    loggedIn_ = false;
    channel_.clear();
    production_ = false;
    types_ = 0;
    registered_ = false;
    token_.clear();
    registrationId_.clear();
    storedToken_.clear();
    storedRegistrationId_.clear();
    handled_.clear();
    pendingMessages_.clear();
    logPath_.clear();
}

}  // namespace phone
