#pragma once
// The account's background duties. This holds the push id upload; the token check, version
// check and feedback count belong here too.
#include <string>

class ZRUserService {
public:
    static constexpr const char* kRegIdKey = "ZRJPushRegId";
    static constexpr const char* kUploadSucceedKey = "ZRJPushRegIdUploadSucceedKey";

    static ZRUserService& sharedService();

    // Uploads the push client's registration id once per account: when the user's token and
    // ZRJPushRegId are both set and "ZRJPushRegIdUploadSucceedKey-<accountId>" is not yet YES,
    // POSTs {token, umenguuid} to "umenguuid.shtml"; success sets that flag. Failures are only
    // logged, so the next call tries again.
    void uploadDeviceToken();

    // "ZRJPushRegIdUploadSucceedKey-<accountId>".
    static std::string uploadSucceedKey(const std::string& accountId);

private:
    ZRUserService() = default;
};
