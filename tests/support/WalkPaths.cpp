/*
 * Writes and reads walk_plans rows straight in the double's database, while the request paths come
 * from the card setting installer. Both helpers create the tables first, so neither relies on
 * installWalkPaths.
 */
#include "tests/support/WalkPaths.h"

#include "tests/support/CardSettingPaths.h"

#include <cstdlib>

namespace zestrel::testing {

namespace {

void createTable(ApiDouble& api) { createCardSettingTables(api); }

}  // namespace

void seedWalkPlan(ApiDouble& api, const std::string& userId, const std::string& cardId, int64_t value, bool asText) {
    createTable(api);
    // The value is bound as text either way: 8000 with asText false is passed as "8000" and 0.
    api.db().exec("INSERT OR REPLACE INTO walk_plans(user, card_id, value, as_text) VALUES (?, ?, ?, ?)",
                  {userId, cardId, std::to_string(value), asText ? 1 : 0});
}

std::optional<int64_t> storedWalkPlan(ApiDouble& api, const std::string& userId) {
    createTable(api);
    // Reads card '1' only; a plan seeded under another card id gives nullopt.
    auto row = api.db().queryOne("SELECT value FROM walk_plans WHERE user = ? AND card_id = '1'", {userId});
    if (!row) return std::nullopt;
    return std::strtoll((*row)["value"].get<std::string>().c_str(), nullptr, 10);
}

void installWalkPaths(ApiDouble& api) { installCardSettingPaths(api); }

}  // namespace zestrel::testing
