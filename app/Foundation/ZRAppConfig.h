#pragma once
// Server settings and the two families of API URLs. The values are settings, not code: each is
// read once from the environment (ZESTREL_API_SERVER, ZESTREL_TEST_API_SERVER,
// ZESTREL_TEST_ENVIRONMENT, ZESTREL_CLIENT_ID, ZESTREL_APP_KEY, ZESTREL_APP_VERSION,
// ZESTREL_APP_BUILD, ZESTREL_ANALYTICS_KEY, ZESTREL_MAP_KEY, ZESTREL_PUSH_KEY, ZESTREL_SHARE_KEY,
// ZESTREL_QQ_APP_ID, ZESTREL_QQ_APP_KEY, ZESTREL_WECHAT_APP_ID, ZESTREL_WECHAT_APP_SECRET,
// ZESTREL_WEIBO_APP_KEY, ZESTREL_WEIBO_APP_SECRET), with the shipped values as defaults, and can
// be replaced as a whole (the host and tests do).
#include <string>
#include <vector>

struct ZRAppSettings {
    std::string productionServer = "https://api.zestrel.example";
    // The development server on the local network (port 8080); used only with testEnvironment.
    std::string testServer = "http://127.0.0.1:8080";
    bool testEnvironment = false;
    // The envelope's client identifier (also sent as client_secret) and application key. They
    // identify the app; they authenticate nothing.
    std::string clientId = "Wexfordlyn_app";
    std::string appKey = "moxley_app";
    std::string shortVersion = "2.6.0";  // the bundle's short version string
    std::string buildVersion = "260";    // the bundle's build version
    // Keys of the outside services, given to their clients at launch and never logged.
    std::string analyticsAppKey = "a1b2c3d4e5f60718293a4b5c";       // 24 hex digits
    std::string mapApiKey = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";      // 32 hex digits
    std::string pushAppKey = "b7c8d9e0f1a2b3c4d5e6f708";            // 24 hex digits

    // The sharing kit's application key and each platform's keys (never logged).
    std::string shareAppKey = "f2b4c6d8e1a3c";                       // 13 hex digits
    std::string qqAppId = "4471630925";                              // 10 digits
    std::string qqAppKey = "Qm7vLp2XwR9kZt3N";                        // 16 letters and digits
    std::string wechatAppId = "wx1d2e3f4a5b6c7d8e";                  // "wx" and 16 hex digits
    std::string wechatAppSecret = "5d6e7f8091a2b3c4d5e6f708192a3b4c";  // 32 hex digits
    std::string weiboAppKey = "5139046628";                          // 10 digits
    std::string weiboAppSecret = "e0d1c2b3a4958677685a4b3c2d1e0f9a";   // 32 hex digits
    std::string weiboRedirectURL = "https://api.weibo.com/oauth2/default.html";

    // Texts of shares: the product's slogan, its web site and the maker's.
    std::string productSlogan = "每天打卡，遇见更好的自己";
    std::string productWebURL = "https://www.zestrel.example";
    std::string makerWebURL = "https://www.wexfordlyn.example";
    // The app's review page in the app store and the product's WeChat account (the "more" menu).
    std::string appReviewURL = "https://apps.example/zestrel/review";
    std::string wechatAccountName = "zestrel_app";

    // The web page screen shows https pages of the app's own hosts (the servers and the two
    // web sites above) and nothing else; these exact origins ("http://127.0.0.1:8931") are
    // allowed besides, for the API double in tests. Empty in the shipped app.
    std::vector<std::string> extraWebPageOrigins;

    // The app's page and its review page in the app store (they hold its store identifier).
    std::string appStoreURL = "https://store.phone.example/app/id1100000000";
    std::string appStoreReviewURL = "https://store.phone.example/app/id1100000000?action=write-review";

    // The makers' contacts on the contact screen: the QQ group (its number and join key) and
    // the e-mail address; the WeChat account above and productWebURL complete the list.
    std::string qqGroupNumber = "418263905";
    std::string qqGroupKey = "Zq7Lw2Vx9Kp4Nt6Rb1Hc3Md8Sf5Gj0Ye";
    std::string makerEmail = "hello@zestrel.example";
};

class ZRAppConfig {
public:
    static const char* const kAPIVersion;  // "2.6"

    // The production or, in the test environment, the test base URL.
    static std::string server();
    // "%@/userCenter/api/i/%@/%@": user centre, social and game paths ("login.shtml").
    static std::string userAPIWithString(const std::string& path);
    // "%@/zestrel/i/%@/%@": card, run and walk paths ("card/result/common").
    static std::string apiWithString(const std::string& path);
    static bool isTestEnvironment();

    static ZRAppSettings settings();
    static void setSettings(const ZRAppSettings& settings);
    // The settings from the environment over the shipped defaults.
    static ZRAppSettings settingsFromEnvironment();
};
