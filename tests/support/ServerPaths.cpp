/*
 * Hands one API double to six installers in turn, each adding its own group of paths. The social
 * handlers keep a reference to it, so it must outlive them.
 */
#include "tests/support/ServerPaths.h"

#include "tests/support/AccountPaths.h"
#include "tests/support/CardPaths.h"
#include "tests/support/CardSettingPaths.h"
#include "tests/support/GamePaths.h"
#include "tests/support/SocialPaths.h"
#include "tests/support/UserPaths.h"

namespace zestrel::testing {

void installServerPaths(ApiDouble& api) {
    installUserPaths(api);
    installCardPaths(api);
    installCardSettingPaths(api);
    installAccountPaths(api);
    installGamePaths(api);
    installSocialPaths(api);
}

}  // namespace zestrel::testing
