#pragma once
// One line of the energy popup: an achievement (achieved) or a miss.
#include <string>

#include "phone/foundation/Json.h"

struct ZREnergyAchievementMessage {
    bool achieved = false;
    std::string text;

    // From a server line {"mark": bool, "message": text}.
    static ZREnergyAchievementMessage fromJson(const phone::Json& line);
};
