#pragma once
// The server's side of the walking card's daily step target: "card/getplan" lists the user's
// settings, "card/updateplan" stores one (table walk_plans, per user and card). The walk results
// themselves go to "card/result/common" of installCardPaths.
#include <cstdint>
#include <optional>
#include <string>

#include "tests/support/ApiDouble.h"

namespace zestrel::testing {

void installWalkPaths(ApiDouble& api);

// Stores a setting as "card/updateplan" would; `value` goes out as the server sends it (a
// number, or text when `asText`).
void seedWalkPlan(ApiDouble& api, const std::string& userId, const std::string& cardId, int64_t value,
                  bool asText = false);

// The step target the double holds for the user's walking card, if any.
std::optional<int64_t> storedWalkPlan(ApiDouble& api, const std::string& userId);

}  // namespace zestrel::testing
