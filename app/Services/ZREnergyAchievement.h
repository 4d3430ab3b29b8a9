#pragma once
// The energy reward of one check-in, the object of "ZREnergyAchievementNotification".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Services/ZREnergyAchievementMessage.h"

class ZRCalendarCard;

struct ZREnergyAchievement {
    std::shared_ptr<ZRCalendarCard> card;
    uint64_t type = 0;  // 0 normal or custom, 1 walk, 2 run, 3 weight
    int64_t newEnergy = 0;
    int64_t currentEnergy = 0;
    bool isCheat = false;
    bool cardLimit = false;
    std::string title;
    std::optional<std::string> desTitle;
    std::vector<ZREnergyAchievementMessage> messages;

    // The energy before this check-in, never below 0.
    int64_t initEnergy() const { return currentEnergy - newEnergy > 0 ? currentEnergy - newEnergy : 0; }
    // The capacity of the energy pool (the game map's, read afresh).
    int64_t maxEnergy() const;
};
