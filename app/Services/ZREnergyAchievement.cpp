/*
 * Asks the game map service on each call, so a newer route reply shows at once.
 */
#include "app/Services/ZREnergyAchievement.h"

#include "app/Services/ZRGameMapService.h"

int64_t ZREnergyAchievement::maxEnergy() const { return ZRGameMapService::sharedService().maxEnergy(); }
