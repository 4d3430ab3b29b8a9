#include "programs/zestrel/Demo.h"

#include <cstdio>

#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRAPIDebugInfo.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Services/ZRUserService.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/UserDefaults.h"

namespace {

constexpr const char* kDemoAccount = "demo01";
constexpr const char* kDemoToken = "demo-token";

}  // namespace

int runDemo(const std::string& server) {
    ZRAppSettings settings = ZRAppConfig::settingsFromEnvironment();
    settings.productionServer = server;
    settings.testEnvironment = false;
    ZRAppConfig::setSettings(settings);

    auto& data = ZRDataService::sharedService();
    data.loadUserInfo();
    if (data.user() && data.isDatabaseOpen()) {
        std::printf("zestrel: reopened the stored login of %s\n", data.user()->accountId.c_str());
    } else {
        auto user = std::make_shared<ZRUser>();
        user->accountId = kDemoAccount;
        user->token = kDemoToken;
        user->nickName = "演示用户";
        data.updateUser(user);
        if (!data.setUser(user)) {
            std::fprintf(stderr, "zestrel: could not store the demo login\n");
            return 1;
        }
        std::printf("zestrel: stored a demo login for %s\n", kDemoAccount);
    }

    // A push registration id not yet sent makes uploadDeviceToken call the user centre.
    const std::string account = data.user()->accountId;
    auto& defaults = phone::UserDefaults::standard();
    defaults.setString(ZRUserService::kRegIdKey, "demo-registration-id");
    defaults.removeObjectForKey(ZRUserService::uploadSucceedKey(account));
    ZRUserService::sharedService().uploadDeviceToken();

    auto db = data.database();
    auto calls = [&] { return db ? db->objects<ZRAPIDebugInfo>().count() : 0; };
    const size_t before = calls();
    phone::RunLoop::main().runUntil([&] { return calls() > before; }, 35);

    if (calls() == before) {
        std::fprintf(stderr, "zestrel: the call to %s got no answer\n", server.c_str());
        return 1;
    }
    auto last = db->objects<ZRAPIDebugInfo>().sorted("date", false).first();
    std::printf("zestrel: POST %s%s\n", last->domain.c_str(), last->url.c_str());
    std::printf("zestrel:   sent  %s\n", last->params.value_or("{}").c_str());
    std::printf("zestrel:   reply %s\n", last->response.value_or("").c_str());
    const bool ok = last->succeed && defaults.boolForKey(ZRUserService::uploadSucceedKey(account));
    std::printf("zestrel: envelope round trip %s\n", ok ? "succeeded" : "failed");
    return ok ? 0 : 1;
}
