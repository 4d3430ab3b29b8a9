/*
 * Runs the account's chores that no screen owns, each started by its own public call and
 * independent of the others. The three that talk to the server test their local conditions first,
 * return without a request when one fails, and record the outcome in the reply block. The time of
 * the last token check lives in memory, while the upload flag, the reported version and the
 * feedback count live in UserDefaults and survive a restart.
 */
#include "app/Services/ZRUserService.h"

#include <cstdlib>

#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/UserDefaults.h"

namespace {
// The platform's integerValue: leading digits, 0 for none.
long long userServiceIntegerValue(const std::string& text) { return std::atoll(text.c_str()); }
}  // namespace

ZRUserService& ZRUserService::sharedService() {
    static ZRUserService service;
    return service;
}

std::string ZRUserService::uploadSucceedKey(const std::string& accountId) {
    return std::string(kUploadSucceedKey) + "-" + accountId;
}

void ZRUserService::reset() {
    lastTokenCheckDate_.reset();
    shouldCheckNewVersion_ = true;
}

void ZRUserService::checkTokenValidate() {
    auto user = ZRDataService::sharedService().user();
    if (!user || user->token.empty()) return;
    // The interval runs from the last reply, not from the last request, so a call made while the
    // first check is still under way sends another one.
    if (lastTokenCheckDate_ && phone::Date::now().timeIntervalSince(*lastTokenCheckDate_) < kTokenCheckInterval) return;

    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::userAPIWithString("reflushtoken.shtml"), phone::Json{{"token", user->token}},
        [this](const phone::Json&) { lastTokenCheckDate_ = phone::Date::now(); },
        [this](const phone::Error& error) {
            if (error.code == 110) {
                // Must be read before the assignment at the end of this block: an empty date is
                // what marks the first completed check. Setting the date earlier would send every
                // notice at once and lose the delay.
                if (lastTokenCheckDate_) {
                    handleError(error);
                } else {
                    phone::RunLoop::main().postAfter(kFirstInvalidTokenDelay, [this, error] { handleError(error); });
                }
            } else {
                phone::Logger::shared().error("检测 Token 状态失败, " + error.description());
            }
            lastTokenCheckDate_ = phone::Date::now();
        });
}

void ZRUserService::handleError(const phone::Error& error) {
    kTokenInvalidateNotification.post(error.message);
}

void ZRUserService::uploadDeviceToken() {
    auto user = ZRDataService::sharedService().user();
    if (!user || user->token.empty()) return;
    auto& defaults = phone::UserDefaults::standard();
    std::string regId = defaults.stringForKey(kRegIdKey).value_or("");
    if (regId.empty()) return;
    const std::string key = uploadSucceedKey(user->accountId);
    if (defaults.boolForKey(key)) return;

    phone::Json params = {{"token", user->token}, {"umenguuid", regId}};
    // The key is captured by value, so the flag is set for the account that sent the request even
    // if another user has signed in before the reply.
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::userAPIWithString("umenguuid.shtml"), params,
        [key](const phone::Json&) {
            auto& defaults = phone::UserDefaults::standard();
            defaults.setBool(key, true);
            defaults.synchronize();
        },
        [](const phone::Error&) { phone::Logger::shared().error("上传 Device Token 失败!"); });
}

void ZRUserService::checkVersion() {
    if (!shouldCheckNewVersion_) return;
    const std::string build = ZRAppConfig::settings().buildVersion;
    auto known = phone::UserDefaults::standard().stringForKey(kAppNewVersionKey);
    // Compares whole leading numbers: with "120" stored, build 118 returns here and build 121 asks
    // the server.
    if (known && userServiceIntegerValue(*known) >= userServiceIntegerValue(build)) return;

    phone::Json params = {{"token", ZRHTTPManager::sharedManager().token()}, {"version", build}};
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::userAPIWithString("versionCheck.shtml"), params,
        [this](const phone::Json& reply) {
            if (!reply.is_object() || !reply.contains("version") || !reply["version"].is_object()) return;
            const phone::Json& version = reply["version"];
            std::string versionId;
            if (version.contains("versionId")) {
                const auto& v = version["versionId"];
                // The id may arrive as text or as a number. Any other type gives empty text, which
                // reads as 0 in the comparison above, so it holds back no later check of a
                // positive build.
                versionId = v.is_string() ? v.get<std::string>() : v.is_number() ? v.dump() : std::string();
            }
            auto& defaults = phone::UserDefaults::standard();
            defaults.setString(kAppNewVersionKey, versionId);
            defaults.synchronize();
            if (newVersionHook_) newVersionHook_(version);
        },
        [](const phone::Error&) {});
}

void ZRUserService::showFeedbackAlertIfNeed() {
    auto& defaults = phone::UserDefaults::standard();
    const std::string build = ZRAppConfig::settings().buildVersion;
    auto last = defaults.stringForKey(kLastFeedbackVersionKey);
    int64_t count = defaults.integerForKey(kLastFeedbackOverRunTimeKey);
    if (!last) {
        defaults.setString(kLastFeedbackVersionKey, build);
        defaults.synchronize();
    }
    // A missing version counts as 0, so a first call on build 57 takes the else branch and starts
    // at 1. Build 58 then goes on counting (58 - 57 = 1) with 57 still stored, and build 59
    // restarts at 1.
    if (userServiceIntegerValue(build) - userServiceIntegerValue(last.value_or("")) <= 1) {
        count += 1;
    } else {
        defaults.setString(kLastFeedbackVersionKey, build);
        defaults.synchronize();
        count = 1;
    }
    defaults.setInteger(kLastFeedbackOverRunTimeKey, count);
    defaults.synchronize();
    // Tests for exactly 3, so the fourth and later calls stay silent until a restart of the count.
    if (count == 3 && feedbackHook_) feedbackHook_();
}
