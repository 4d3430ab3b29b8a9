#pragma once
// Every path of the app's server on the API double, as the api-double program serves them: a
// test that goes through the real start-up and screens installs these, so every request the app
// makes on its own is answered as the server would (the user centre, the cards and their
// settings, the accounts, the game map, the social paths).
#include "tests/support/ApiDouble.h"

namespace zestrel::testing {

void installServerPaths(ApiDouble& api);

}  // namespace zestrel::testing
