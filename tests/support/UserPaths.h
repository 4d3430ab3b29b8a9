#pragma once
// The user centre's paths on the API double: what the app's account services call.
#include "tests/support/ApiDouble.h"

namespace zestrel::testing {

// "umenguuid.shtml": answers ok when a push registration id is sent with a valid token.
void installUserPaths(ApiDouble& api);

}  // namespace zestrel::testing
