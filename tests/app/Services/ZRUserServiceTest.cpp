#include <gtest/gtest.h>

#include "app/Services/ZRUserService.h"
#include "tests/app/Foundation/AppFoundationFixture.h"

using phone::Json;
using zestrel::testing::ApiDouble;
using zestrel::testing::ApiReply;
using zestrel::testing::ApiRequest;

namespace {
class ZRUserServiceTest : public zestrel::testing::AppFoundationTest {
protected:
    const std::string path = ApiDouble::userAPI("umenguuid.shtml");
};
}  // namespace

TEST_F(ZRUserServiceTest, UploadsTheRegistrationIdOncePerAccount) {
    int calls = 0;
    api.on(path, [&](const ApiRequest&) {
        ++calls;
        return ApiReply::ok();
    });
    auto& defaults = phone::UserDefaults::standard();
    auto& service = ZRUserService::sharedService();

    service.uploadDeviceToken();  // nobody logged in
    logIn("u7", "tok-7");
    service.uploadDeviceToken();  // no registration id yet
    phone::RunLoop::main().runUntil([] { return false; }, 0.1);
    EXPECT_EQ(calls, 0);

    defaults.setString("ZRJPushRegId", "reg-123");
    service.uploadDeviceToken();
    ASSERT_TRUE(waitFor([&] { return defaults.boolForKey("ZRJPushRegIdUploadSucceedKey-u7"); }));
    ApiRequest req = api.lastRequest(path);
    EXPECT_EQ(req.params, (Json{{"token", "tok-7"}, {"umenguuid", "reg-123"}}));
    EXPECT_EQ(req.userId, "u7");

    service.uploadDeviceToken();
    phone::RunLoop::main().runUntil([] { return false; }, 0.1);
    EXPECT_EQ(calls, 1);

    // Another account uploads again.
    ZRDataService::sharedService().setUser(nullptr);
    logIn("u8", "tok-8");
    service.uploadDeviceToken();
    ASSERT_TRUE(waitFor([&] { return defaults.boolForKey("ZRJPushRegIdUploadSucceedKey-u8"); }));
    EXPECT_EQ(calls, 2);
}

TEST_F(ZRUserServiceTest, AFailedUploadIsLoggedAndTriedAgainNextTime) {
    api.on(path, [](const ApiRequest&) { return ApiReply::ok(); });
    api.failWithServerError(path, 1);
    phone::UserDefaults::standard().setString("ZRJPushRegId", "reg-1");
    logIn("u9", "tok-9");
    ZRUserService::sharedService().uploadDeviceToken();
    ASSERT_TRUE(waitFor([&] { return !errors.empty() && errors.back() == "上传 Device Token 失败!"; }));
    EXPECT_FALSE(phone::UserDefaults::standard().boolForKey("ZRJPushRegIdUploadSucceedKey-u9"));

    ZRUserService::sharedService().uploadDeviceToken();
    ASSERT_TRUE(waitFor([&] { return phone::UserDefaults::standard().boolForKey("ZRJPushRegIdUploadSucceedKey-u9"); }));
    EXPECT_EQ(api.requestsTo(path).size(), 2u);
}
