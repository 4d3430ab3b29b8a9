#pragma once
// Turns the "game_result" of an upload reply into a ZREnergyAchievement and announces it with
// "ZREnergyAchievementNotification" (posted synchronously on the caller's thread). No state.
#include <cstdint>
#include <memory>

#include "app/Category/ZRTypedNotification.h"
#include "phone/foundation/Json.h"

class ZRCalendarCard;
struct ZREnergyAchievement;

// The kinds of check-in whose upload reply the energy service reads.
enum ZREnergyCardType : uint64_t {
    ZREnergyCardTypeNormal = 0,  // a catalogue or custom card (any other value reads as this)
    ZREnergyCardTypeWalk = 1,
    ZREnergyCardTypeRun = 2,
    ZREnergyCardTypeWeight = 3,
};

class ZREnergyService {
public:
    static constexpr ZRTypedNotification<std::shared_ptr<ZREnergyAchievement>> kAchievementNotification{
        "ZREnergyAchievementNotification"};

    static ZREnergyService& sharedService();

    // `info` may be null (no game result): every number reads 0 and every flag NO. A walk
    // check-in that earned no energy posts nothing.
    void handleEnergyWithCard(const std::shared_ptr<ZRCalendarCard>& card, const phone::Json& info, uint64_t type);  // a ZREnergyCardType
    // The achievement handleEnergyWithCard announces, without announcing it; nullptr where it
    // posts nothing.
    std::shared_ptr<ZREnergyAchievement> achievementWithCard(const std::shared_ptr<ZRCalendarCard>& card,
                                                             const phone::Json& info, uint64_t type);
    void handleEnergyWithWeightCard(const std::shared_ptr<ZRCalendarCard>& card);

private:
    ZREnergyService() = default;
};
