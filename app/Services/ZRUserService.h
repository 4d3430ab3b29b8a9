#pragma once
// The account's background duties that belong to no screen: the token check, the push id
// upload, the version check and the feedback prompt's count. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "app/Foundation/ZRShellNotifications.h"
#include "phone/foundation/Date.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/Json.h"

class ZRUserService {
public:
    static constexpr const char* kRegIdKey = "ZRJPushRegId";
    static constexpr const char* kUploadSucceedKey = "ZRJPushRegIdUploadSucceedKey";
    static constexpr const char* kAppNewVersionKey = "ZRAppNewVersion";
    static constexpr const char* kLastFeedbackVersionKey = "ZRLastFeedbackVersion";
    static constexpr const char* kLastFeedbackOverRunTimeKey = "ZRLastFeedbackOverRunTime";
    static constexpr const ZRTypedNotification<std::string>& kTokenInvalidateNotification = kZRTokenInvalidateNotification;
    static constexpr double kTokenCheckInterval = 1800;
    // Delay of the invalid-token notice after the first check of the process, so that the home
    // screen it reaches has finished appearing.
    static constexpr double kFirstInvalidTokenDelay = 3;

    static ZRUserService& sharedService();

    // Checks the user's token with "reflushtoken.shtml" unless a check completed less than
    // 1800 s ago. Status 110 ends in handleError (3 s later when it was the process's first
    // check); other failures are logged. Every completed check restarts the interval.
    void checkTokenValidate();
    // When the last check completed (none yet in this process: nullopt).
    const std::optional<phone::Date>& lastTokenCheckDate() const { return lastTokenCheckDate_; }
    // Posts ZRTokenInvalidateNotification with the error's message (text) as its object.
    void handleError(const phone::Error& error);

    // Uploads the push client's registration id once per account: when the user's token and
    // ZRJPushRegId are both set and "ZRJPushRegIdUploadSucceedKey-<accountId>" is not yet YES,
    // POSTs {token, umenguuid} to "umenguuid.shtml"; success sets that flag. Failures are only
    // logged, so the next call tries again.
    void uploadDeviceToken();

    // Asks "versionCheck.shtml" for a newer build unless one at least as new as the installed
    // build was already reported (ZRAppNewVersion); a reported version is stored and its popup
    // queued. Errors are ignored.
    void checkVersion();

    // Counts calls per build (restarting when the build number grew by 2 or more) and queues
    // the feedback prompt on the third.
    void showFeedbackAlertIfNeed();

    bool shouldCheckNewVersion() const { return shouldCheckNewVersion_; }
    void setShouldCheckNewVersion(bool check) { shouldCheckNewVersion_ = check; }

    // "ZRJPushRegIdUploadSucceedKey-<accountId>".
    static std::string uploadSucceedKey(const std::string& accountId);

    // The popups the service asks for, shown by the shell: the new-version popup with the
    // reply's "version" dictionary, and the feedback prompt. Without a hook nothing shows.
    using NewVersionHook = std::function<void(const phone::Json& version)>;
    void setNewVersionHook(NewVersionHook hook) { newVersionHook_ = std::move(hook); }
    void setFeedbackHook(std::function<void()> hook) { feedbackHook_ = std::move(hook); }

    // Forgets the last check and checks versions again, as in a new process (tests).
    void reset();

private:
    ZRUserService() = default;
    std::optional<phone::Date> lastTokenCheckDate_;
    NewVersionHook newVersionHook_;
    std::function<void()> feedbackHook_;
    bool shouldCheckNewVersion_ = true;
};
