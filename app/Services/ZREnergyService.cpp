/*
 * Builds the achievement for one check-in in two stages and posts it. The first stage copies
 * energy and flags from the reply and sets a general title; the second switches on the card type
 * to add messages and, for weight, to replace that title. The service keeps nothing between calls,
 * and a null result means there is nothing to post.
 */
#include "app/Services/ZREnergyService.h"

#include <cmath>

#include "app/Category/DictionaryHelper.h"
#include "app/Services/ZRStatisticalService.h"
#include "app/Services/ZRValueMatchDescriptionService.h"
#include "app/Services/ZRWeightService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Services/ZREnergyAchievement.h"
#include "app/Category/ZRTextFormat.h"
#include "phone/foundation/NotificationCenter.h"

namespace {
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
    // again. `from` must not be empty: an empty string is found at each position and the loop
    // would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}
}  // namespace

ZREnergyService& ZREnergyService::sharedService() {
    static ZREnergyService service;
    return service;
}

void ZREnergyService::handleEnergyWithCard(const std::shared_ptr<ZRCalendarCard>& card, const phone::Json& info,
                                           uint64_t type) {
    if (auto a = achievementWithCard(card, info, type)) kAchievementNotification.post(a);
}

std::shared_ptr<ZREnergyAchievement> ZREnergyService::achievementWithCard(const std::shared_ptr<ZRCalendarCard>& card,
                                                                          const phone::Json& info, uint64_t type) {
    auto a = std::make_shared<ZREnergyAchievement>();
    a->card = card;
    a->type = type;
    // A reply without a game result earned nothing; within one, a missing or null number reads
    // -1, as the dictionary accessors read it: a reply without "cardLimit" counts as limited.
    if (info.is_object()) {
        a->newEnergy = DictionaryHelper::zr_intForKey(info, "energy");
        auto route = DictionaryHelper::zr_dictionaryForKey(info, "accountRoute");
        a->currentEnergy = route ? DictionaryHelper::zr_intForKey(*route, "energyValue") : 0;
        a->cardLimit = DictionaryHelper::zr_intForKey(info, "cardLimit") != 0;
        a->isCheat = DictionaryHelper::zr_boolForKey(info, "isCheat");
    }
    // Set before the switch so that each type starts with a title. A null card leaves the name
    // blank.
    a->title = zrTextFormat("打了一张%s卡, 连续打卡%ld天", card ? card->name.c_str() : "",
                            static_cast<long>(ZRStatisticalService::shareInstance().continuePunchDays()));
    switch (type) {
        case ZREnergyCardTypeWeight: {
            // The tips bring their own title, which takes the place of the general one.
            auto tips = ZRWeightService::sharedService().tipsParamsWithWeigthCard(card);
            a->title = tips.title;
            for (const auto& line : tips.messages) a->messages.push_back({true, line});
            break;
        }
        case ZREnergyCardTypeRun:
            // These lines come from the server with their own "mark", so misses can appear here;
            // the lines built in the other cases are marked achieved.
            if (info.is_object()) {
                if (auto lines = DictionaryHelper::zr_arrayForKey(info, "messages"))
                    for (const auto& line : *lines) a->messages.push_back(ZREnergyAchievementMessage::fromJson(line));
            }
            break;
        case ZREnergyCardTypeWalk:
            // Null `info` leaves newEnergy at 0, so a walk without a game result ends here.
            if (a->newEnergy == 0) return nullptr;
            a->messages.push_back(
                {true, zrTextFormat("达成了%ld步目标",
                                    static_cast<long>(card && card->walkResult ? card->walkResult->targetValue : 0))});
            break;
        default:
            // A custom card gets no calorie line, yet still gets the result message below. As an
            // example, "约等于2个苹果" becomes "消耗了2个苹果的热量".
            if (card && !card->isCustomCard()) {
                auto match = ZRValueMatchDescriptionService::sharedService().calorieMatchDescriptionWithCalorie(card->calories);
                if (match.empty() || match == ZRValueMatchDescriptionService::kPeanut)
                    a->desTitle = "消耗了1颗花生的热量";
                else
                    a->desTitle = replaceAll(match, "约等于", "消耗了") + "的热量";
            }
            if (card && card->cardResult) {
                const auto& r = *card->cardResult;
                // A unit of "分钟" reads as time spent, another unit as an amount done: 29.6 with
                // "分钟" gives "运动了30分钟". std::round takes halves away from zero, so 2.5 is already
                // 3 when it is formatted.
                const char* fmt = r.unit == "分钟" ? "运动了%.0f%s" : "完成了%.0f%s";
                a->messages.push_back({true, zrTextFormat(fmt, std::round(r.value), r.unit.c_str())});
            }
            break;
    }
    return a;
}

void ZREnergyService::handleEnergyWithWeightCard(const std::shared_ptr<ZRCalendarCard>&) {
    // Only the type is filled in: the card stays null and the title empty, so a listener must not
    // count on either.
    auto a = std::make_shared<ZREnergyAchievement>();
    a->type = ZREnergyCardTypeWeight;
    kAchievementNotification.post(a);
}
