#pragma once
// One entry of the social service's profile cache.
#include <memory>

#include "app/Records/ZRSNSUser.h"
#include "phone/foundation/Date.h"

struct ZRSNSUserCache {
    std::shared_ptr<ZRSNSUser> user;
    phone::Date date;  // when it was cached
};
