#include "app/Services/ZREnergyService.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "app/Category/DictionaryHelper.h"
#include "app/Services/ZRStatisticalService.h"
#include "app/cards/ZRCalendarCard.h"
#include "app/cards/ZRCardResult.h"
#include "app/cards/ZRWalkResult.h"
#include "app/stats/ZREnergyAchievement.h"
#include "phone/foundation/NotificationCenter.h"

namespace {
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}
}  // namespace

ZREnergyService& ZREnergyService::sharedService() {
    static ZREnergyService service;
    return service;
}

void ZREnergyService::handleEnergyWithCard(const std::shared_ptr<ZRCalendarCard>& card, const phone::Json& info,
                                           uint64_t type) {
    auto a = std::make_shared<ZREnergyAchievement>();
    a->card = card;
    a->type = type;
    if (info.is_object()) {
        a->newEnergy = DictionaryHelper::zr_intForKey(info, "energy");
        auto route = DictionaryHelper::zr_dictionaryForKey(info, "accountRoute");
        a->currentEnergy = route ? DictionaryHelper::zr_intForKey(*route, "energyValue") : 0;
        a->cardLimit = DictionaryHelper::zr_intForKey(info, "cardLimit") != 0;
        a->isCheat = DictionaryHelper::zr_boolForKey(info, "isCheat");
    }
    a->title = format("打了一张%s卡, 连续打卡%ld天", card ? card->name.c_str() : "",
                      static_cast<long>(ZRStatisticalService::sharedService().continuePunchDays()));
    switch (type) {
        case kWeight:
            break;
        case kRun:
            if (info.is_object()) {
                if (auto lines = DictionaryHelper::zr_arrayForKey(info, "messages"))
                    for (const auto& line : *lines) a->messages.push_back(ZREnergyAchievementMessage::fromJson(line));
            }
            break;
        case kWalk:
            if (a->newEnergy == 0) return;
            a->messages.push_back(
                {true, format("达成了%ld步目标", static_cast<long>(card && card->walkResult ? card->walkResult->targetValue : 0))});
            break;
        default:
            if (card && card->cardResult) {
                const auto& r = *card->cardResult;
                const char* fmt = r.unit == "分钟" ? "运动了%.0f%s" : "完成了%.0f%s";
                a->messages.push_back({true, format(fmt, std::round(r.value), r.unit.c_str())});
            }
            if (card && !card->isCustomCard()) a->desTitle = "消耗了1颗花生的热量";
            break;
    }
    phone::NotificationCenter::defaultCenter().post(kAchievementNotification, a);
}

void ZREnergyService::handleEnergyWithWeightCard(const std::shared_ptr<ZRCalendarCard>&) {
    auto a = std::make_shared<ZREnergyAchievement>();
    a->type = kWeight;
    phone::NotificationCenter::defaultCenter().post(kAchievementNotification, a);
}
