#pragma once
// One page of the continuous-punch ranking.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Records/ZRSNSUser.h"

struct ZRSNSRankResult {
    std::vector<std::shared_ptr<ZRSNSUser>> users;
    std::shared_ptr<ZRSNSUser> mine;  // the logged-in user's own row; nullptr when none
    std::string message;              // the footer's text
    int64_t allUserCount = 0;
    int64_t pageNumber = 0;
    int64_t allPageNumber = 0;
};
