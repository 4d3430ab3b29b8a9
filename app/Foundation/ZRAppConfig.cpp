/*
 * Keeps one process-wide settings object behind a mutex and builds the API URLs from it. Readers
 * get copies through settings(), so no caller holds a reference into the shared object.
 */
#include "app/Foundation/ZRAppConfig.h"

#include <cstdlib>
#include <mutex>

const char* const ZRAppConfig::kAPIVersion = "2.6";

namespace {

std::mutex& settingsMutex() {
    static std::mutex m;
    return m;
}

// Call only with settingsMutex() held. The first call reads the environment, even when it comes
// from setSettings; later changes to the environment are not seen.
ZRAppSettings& current() {
    static ZRAppSettings s = ZRAppConfig::settingsFromEnvironment();
    return s;
}

void fromEnv(const char* name, std::string& into) {
    if (const char* v = std::getenv(name)) {
        // An empty variable counts as unset, so it cannot blank a default.
        if (*v) into = v;
    }
}

// Drops all trailing slashes, because the API paths are appended with their own leading "/".
std::string trimSlash(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

ZRAppSettings ZRAppConfig::settingsFromEnvironment() {
    ZRAppSettings s;
    fromEnv("ZESTREL_API_SERVER", s.productionServer);
    fromEnv("ZESTREL_TEST_API_SERVER", s.testServer);
    fromEnv("ZESTREL_CLIENT_ID", s.clientId);
    fromEnv("ZESTREL_APP_KEY", s.appKey);
    fromEnv("ZESTREL_APP_VERSION", s.shortVersion);
    fromEnv("ZESTREL_APP_BUILD", s.buildVersion);
    fromEnv("ZESTREL_ANALYTICS_KEY", s.analyticsAppKey);
    fromEnv("ZESTREL_MAP_KEY", s.mapApiKey);
    fromEnv("ZESTREL_PUSH_KEY", s.pushAppKey);
    fromEnv("ZESTREL_SHARE_KEY", s.shareAppKey);
    fromEnv("ZESTREL_QQ_APP_ID", s.qqAppId);
    fromEnv("ZESTREL_QQ_APP_KEY", s.qqAppKey);
    fromEnv("ZESTREL_WECHAT_APP_ID", s.wechatAppId);
    fromEnv("ZESTREL_WECHAT_APP_SECRET", s.wechatAppSecret);
    fromEnv("ZESTREL_WEIBO_APP_KEY", s.weiboAppKey);
    fromEnv("ZESTREL_WEIBO_APP_SECRET", s.weiboAppSecret);
    // Only "1" turns the test environment on; any other value turns it off, and an unset variable
    // keeps the default.
    if (const char* t = std::getenv("ZESTREL_TEST_ENVIRONMENT")) s.testEnvironment = std::string(t) == "1";
    return s;
}

ZRAppSettings ZRAppConfig::settings() {
    std::lock_guard<std::mutex> lock(settingsMutex());
    return current();
}

void ZRAppConfig::setSettings(const ZRAppSettings& settings) {
    std::lock_guard<std::mutex> lock(settingsMutex());
    current() = settings;
}

bool ZRAppConfig::isTestEnvironment() { return settings().testEnvironment; }

std::string ZRAppConfig::server() {
    // One copy serves both reads, so the flag and the address belong to the same settings even if
    // setSettings runs meanwhile.
    const ZRAppSettings s = settings();
    return trimSlash(s.testEnvironment ? s.testServer : s.productionServer);
}

// The path goes in without a leading slash: "login.shtml" gives the server followed by
// "/userCenter/api/i/2.6/login.shtml".
std::string ZRAppConfig::userAPIWithString(const std::string& path) {
    return server() + "/userCenter/api/i/" + kAPIVersion + "/" + path;
}

std::string ZRAppConfig::apiWithString(const std::string& path) {
    return server() + "/zestrel/i/" + kAPIVersion + "/" + path;
}
