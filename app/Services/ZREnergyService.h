#pragma once
// Turns the "game_result" of an upload reply into a ZREnergyAchievement and announces it with
// "ZREnergyAchievementNotification" (posted synchronously on the caller's thread). No state.
#include <cstdint>
#include <memory>

#include "app/Category/ZRTypedNotification.h"
#include "phone/foundation/Json.h"

class ZRCalendarCard;
struct ZREnergyAchievement;

class ZREnergyService {
public:
    static constexpr ZRTypedNotification<std::shared_ptr<ZREnergyAchievement>> kAchievementNotification{
        "ZREnergyAchievementNotification"};
    enum CardType : uint64_t { kNormal = 0, kWalk = 1, kRun = 2, kWeight = 3 };

    static ZREnergyService& sharedService();

    // `info` may be null (no game result): every number reads 0 and every flag NO. A walk
    // check-in that earned no energy posts nothing.
    void handleEnergyWithCard(const std::shared_ptr<ZRCalendarCard>& card, const phone::Json& info, uint64_t type);
    void handleEnergyWithWeightCard(const std::shared_ptr<ZRCalendarCard>& card);

private:
    ZREnergyService() = default;
};
