#pragma once
// The server's card settings, one pair of paths for every card kind that has one: "card/getplan"
// lists the user's settings as data.settings[] (the walking card's step target, card 1, from
// table walk_plans; the weight target, card 50, from table plans), "card/updateplan" stores one
// by its card_id. installWalkPaths and installBodyPaths both install these, so either order serves both.
#include "tests/support/ApiDouble.h"

namespace zestrel::testing {

void createCardSettingTables(ApiDouble& api);
void installCardSettingPaths(ApiDouble& api);

}  // namespace zestrel::testing
