#pragma once
// The user centre's account paths on the API double: phone registration with SMS codes, login,
// platform login, visitor accounts and their upgrade, password reset (POST only), head image,
// nickname check, profile update, feedback, logout, token check and version check. State lives
// in the double's database (tables account_users, account_codes, account_feedback,
// account_version).
#include <string>

#include "phone/foundation/Json.h"
#include "tests/support/ApiDouble.h"

namespace zestrel::testing {

// Every SMS code the double sends is this one.
inline constexpr const char* kAccountSmsCode = "1234";

void installAccountPaths(ApiDouble& api);

// A full phone account ("<phone>", "<password>") with a complete profile when `complete`;
// answers its account id.
std::string addPhoneAccount(ApiDouble& api, const std::string& phone, const std::string& password,
                            bool complete = true, const std::string& nickName = "跑者");
// The newest build the server knows ("version" object of versionCheck.shtml: versionId,
// versionName, versionContent); a null value means none.
void setLatestVersion(ApiDouble& api, const phone::Json& version);
// The stored profile of an account (the "userinfo" the double answers), null when none.
phone::Json accountUserInfo(ApiDouble& api, const std::string& accountId);

}  // namespace zestrel::testing
