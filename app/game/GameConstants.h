#pragma once
// The game scene's shared constants and the small helpers its files share.
#include <string>

#include "quillon/math/QLGeometry.h"

// Design resolutions of the game-map screen: phones, and pads and 3.5-inch phones.
inline const quillon::Size kDesignSizePhone(750, 1334);
inline const quillon::Size kDesignSizeWide(900, 1334);
// The version path of the game API; the base URL is a setting (`kGameApiBaseUrl`).
inline constexpr const char* kGameApiVersionPath = "/1.1/";

// The map in map points (its two halves are half as wide each), origin at its lower left corner.
inline constexpr float kMapWidth = 2622;
inline constexpr float kMapHeight = 1800;
inline constexpr const char* kDefaultLogo = "res/default_logo.png";

// The decimal text of an integer.
std::string intToString(int value);

// The game API's base URL, ending in "/userCenter/api/": the application object's setting, or
// the app's configured server followed by that path when no application object holds one.
std::string kGameApiBaseUrl();
// The user's session token, handed to the game in memory (never stored in its files, never
// logged); empty without an application object.
std::string gameSessionToken();
