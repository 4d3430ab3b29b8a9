#include "app/Services/ZRUserService.h"

#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/UserDefaults.h"

ZRUserService& ZRUserService::sharedService() {
    static ZRUserService service;
    return service;
}

std::string ZRUserService::uploadSucceedKey(const std::string& accountId) {
    return std::string(kUploadSucceedKey) + "-" + accountId;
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
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::userAPIWithString("umenguuid.shtml"), params,
        [key](const phone::Json&) {
            auto& defaults = phone::UserDefaults::standard();
            defaults.setBool(key, true);
            defaults.synchronize();
        },
        [](const phone::Error&) { phone::Logger::shared().error("上传 Device Token 失败!"); });
}
