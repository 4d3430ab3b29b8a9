/*
 * Asks the application object for the API address and the session token on every call, so a
 * changed setting counts from the next call on.
 */
#include "app/game/GameConstants.h"

#include "app/Foundation/ZRAppConfig.h"
#include "app/game/AppDelegate.h"

std::string intToString(int value) { return std::to_string(value); }

std::string kGameApiBaseUrl() {
    if (AppDelegate* app = AppDelegate::shared(); app && !app->gameApiBaseUrl().empty()) return app->gameApiBaseUrl();
    return ZRAppConfig::server() + "/userCenter/api/";
}

std::string gameSessionToken() {
    AppDelegate* app = AppDelegate::shared();
    return app ? app->sessionToken() : std::string();
}
