/*
 * Builds a repeatable demo account and fills the shared data service with its history. The history
 * is made in one pass from the oldest day to today, drawing from a single random sequence, so the
 * order of the draws decides every figure after them. A check-in is stored as a pair, a calendar
 * card and its result, joined by a common resultId. The pairs are gathered in one list and stored
 * together at the end, followed by the weight target if wanted. Log the user in before storing, as
 * the gallery states do.
 */
#include "app/Shell/ZRStatsDemoData.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Category/ZRDateHelper.h"
#include "app/Shell/ZRDataMigration.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Services/ZRWeightService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "app/Records/ZRWeightTarget.h"

namespace {
// A small fixed-seed generator: the same history on every run.
struct ZRStatsDemoRandom {
    // Unsigned arithmetic wraps at 32 bits, which this generator relies on. The low 8 bits are
    // dropped because they repeat after few steps in a generator of this kind.
    uint32_t state = 20170615;
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // Both ends are included, and hi must not be below lo: range(-30, 30) has 61 outcomes,
    // remainder 0 giving -30 and 60 giving 30.
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1)); }
};

// Leaves resultId as the new card has it. The caller must copy it into the result, or as for runs
// set it from the result, or the two are not joined.
std::shared_ptr<ZRCalendarCard> demoCard(const char* id, const char* name, phone::Date day, int64_t kcal) {
    auto card = std::make_shared<ZRCalendarCard>();
    card->cardId = id;
    card->name = name;
    card->type = ZRCalendarCard::ZRCalendarCardTypePunch;
    card->punchSucceed = true;
    card->calories = kcal;
    card->setDate(ZRDateHelper::sharedHelper().dayStringWithDate(day));
    return card;
}
}  // namespace

void ZRStatsDemoData::logInDemoUser(double profileWeight, int64_t height) {
    ZRDataMigration::install();
    ZRWeightService::installInDataService();
    auto user = std::make_shared<ZRUser>();
    user->accountId = "gallery01";
    user->token = "gallery-token";
    user->nickName = "演示用户";
    user->height = height;
    user->storedWeight = profileWeight;
    // 1095 days back, so the account is older than the first day of a default history, which lies
    // 1094 days back.
    user->createTime = ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now().addingTimeInterval(-86400.0 * 3 * 365));
    ZRDataService::sharedService().setUser(user);
}

void ZRStatsDemoData::store(const Options& options) {
    auto& helper = ZRDateHelper::sharedHelper();
    auto& calendar = helper.calendar();
    ZRStatsDemoRandom random;
    std::vector<std::shared_ptr<phone::Object>> objects;
    const phone::Date today = helper.beginTimeCurrentDate(phone::Date::now());
    const struct {
        const char* id;
        const char* name;
        int kcal;
    } kinds[] = {{"100", "健身", 210}, {"101", "俯卧撑", 60}, {"104", "散步", 120}, {"105", "瑜伽", 150}, {"99", "太极", 90}};
    double weight = 77.2;
    int weighIns = 0;
    for (int back = options.days - 1; back >= 0; --back) {
        // Steps by calendar days, not by 86400 seconds, so a clock change can't shift the date;
        // the day then stands 8 hours after its start.
        phone::Date day = calendar.dateByAdding(phone::Calendar::Unit::Day, -back, today).addingTimeInterval(8 * 3600);
        const bool walked = options.walks && random.range(0, 9) < 8;
        // Drawn even when todaySteps will replace it, so setting that option leaves the other
        // days' figures unchanged.
        const int steps = walked ? random.range(2500, 15000) : 0;
        const bool todaySet = back == 0 && options.todaySteps > 0;
        if (walked || todaySet) {
            auto card = demoCard("1", "计步", day, 0);
            auto walk = std::make_shared<ZRWalkResult>();
            walk->resultId = card->resultId;
            walk->currentValue = todaySet ? options.todaySteps : steps;
            walk->targetValue = 10000;
            // 12800 steps make a distance of 7936 and, two lines on, 512 calories.
            walk->setDistance(walk->currentValue * 0.62);
            walk->setBeginDate(helper.beginTimeCurrentDate(day));
            card->calories = walk->currentValue / 25;
            objects.push_back(card);
            objects.push_back(walk);
        }
        if (options.cards) {
            int n = random.range(0, 3);
            for (int i = 0; i < n; ++i) {
                const auto& k = kinds[random.range(0, 4)];
                // Up to three check-ins, at 9, 10 and 11 o'clock. The smallest base is 60, so the
                // calories stay at 30 or more.
                auto card = demoCard(k.id, k.name, day.addingTimeInterval(3600.0 * (i + 1)), k.kcal + random.range(-30, 30));
                auto result = std::make_shared<ZRCardResult>();
                result->resultId = card->resultId;
                result->value = 30;
                result->unit = "分钟";
                objects.push_back(card);
                objects.push_back(result);
            }
        }
        if (options.runs && random.range(0, 6) < 2) {
            auto run = std::make_shared<ZRRunningResult>();
            // Tenths of a kilometre, from 2.5 to 12.0, at a pace between 5 and 7 minutes per
            // kilometre.
            double km = random.range(25, 120) / 10.0;
            double secondsPerKm = random.range(300, 420);
            run->resultId = "demo-run-" + std::to_string(back);
            run->distance = km;
            run->totalTime = km * secondsPerKm;
            run->endTime = day.addingTimeInterval(11 * 3600).timeIntervalSince1970() * 1000;
            // The start is worked out from the end, in milliseconds: 5.0 km at 330 seconds each
            // take 1650 seconds, so a run ending at 19:00 began at 18:32:30 with the pace 05'30".
            run->startTime = run->endTime - run->totalTime * 1000;
            char pace[16];
            std::snprintf(pace, sizeof pace, "%02d'%02d\"", static_cast<int>(secondsPerKm) / 60, static_cast<int>(secondsPerKm) % 60);
            run->setRunPace(pace);
            auto card = demoCard("2", "跑步", day.addingTimeInterval(11 * 3600), static_cast<int64_t>(km * 65));
            card->resultId = run->resultId;
            objects.push_back(run);
            objects.push_back(card);
        }
        // A weigh-in every few days over the last months.
        if (options.weighIns && back < 120 && back % 4 == 0) {
            // Drifts by -0.6 to +0.3 kg per weigh-in, down 0.15 on average, carried on from the
            // weigh-in before.
            weight += random.range(-6, 3) / 10.0;
            auto card = demoCard("50", "体重", day.addingTimeInterval(60), 0);
            auto result = std::make_shared<ZRWeightResult>();
            result->resultId = card->resultId;
            result->currentValue = std::round(weight * 10) / 10;
            result->setCurrentDate(day);
            // These values must match the ZRWeightTarget stored below. Weigh-ins from before its
            // first day, 40 days ago, carry no target.
            if (options.target && back <= 40) {
                result->initValue = 76;
                result->targetValue = 68;
                result->beginDate = calendar.dateByAdding(phone::Calendar::Unit::Day, -40, today);
            }
            objects.push_back(card);
            objects.push_back(result);
            ++weighIns;
        }
    }
    ZRDataService::sharedService().addObjects(objects);
    if (options.target) {
        auto target = std::make_shared<ZRWeightTarget>();
        target->initValue = 76;
        target->targetValue = 68;
        target->beginTime = calendar.dateByAdding(phone::Calendar::Unit::Day, -40, today);
        target->endTime = helper.endTimeCurrentDate(calendar.dateByAdding(phone::Calendar::Unit::Day, 50, today));
        ZRDataService::sharedService().addObject(target);
    }
}
