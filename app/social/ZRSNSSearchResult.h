#pragma once
// One page of users as every social list operation returns it.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/Records/ZRSNSUser.h"
#include "phone/foundation/Json.h"

struct ZRSNSSearchResult {
    std::vector<std::shared_ptr<ZRSNSUser>> users;
    int64_t allUserCount = 0;  // for the new-fans and new-likes lists: the number of new ones
    int64_t pageNumber = 0;    // pages count from 1
    int64_t allPageNumber = 0;
    // Only the mutual-friends list fills it: "followCount" and "fansCount".
    phone::Json userInfo = phone::Json::object();
};
