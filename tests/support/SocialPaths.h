#pragma once
// The user centre's social paths on the API double: search, follows and fans, mutual friends,
// new fans and likes, likes, companions, the continuous-punch ranking and single profiles.
// Users live in the double's database (social_users, social_follows, social_likes,
// social_together); lists are served in pages of kSocialPageSize.
#include <string>

#include "phone/foundation/Json.h"
#include "tests/support/ApiDouble.h"

namespace zestrel::testing {

inline constexpr int kSocialPageSize = 20;

void installSocialPaths(ApiDouble& api);

// A user the social paths know: `profile` holds his public fields ("nickName", "sex",
// "userFace", "vDistance", "listValue", ...), kept as given and answered with the relation
// fields added.
void addSocialUser(ApiDouble& api, const std::string& accountId, const phone::Json& profile);
void addFollow(ApiDouble& api, const std::string& follower, const std::string& followee);

}  // namespace zestrel::testing
