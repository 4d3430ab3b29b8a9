#pragma once
// The body fixture with helpers that store walk check-ins, calorie check-ins and runs directly,
// and a fresh start for the four statistics services' caches.
#include <string>

#include "app/Records/ZRRunningResult.h"
#include "app/Services/ZRCalorieStatisticalService.h"
#include "app/Services/ZRRunningStatisticalService.h"
#include "app/Services/ZRStepCountStatisticalService.h"
#include "app/Services/ZRWeightStatisticalService.h"
#include "tests/app/Services/BodyFixture.h"

namespace zestrel::testing {

// Check-ins and runs stored directly (no upload), on days counted from today.
inline phone::Date statsDay(int offset) { return bodyDayFromToday(offset); }

// A walk check-in of `steps` against `target` on the day `offset` days from today.
inline std::shared_ptr<ZRCalendarCard> storeStepsOn(int offset, int64_t steps, int64_t target = 10000, double metres = 0) {
    auto card = std::make_shared<ZRCalendarCard>();
    card->cardId = "1";
    card->name = "计步";
    card->type = 0;
    card->punchSucceed = true;
    auto day = statsDay(offset);
    card->setDate(ZRDateHelper::sharedHelper().dayStringWithDate(day));
    auto walk = std::make_shared<ZRWalkResult>();
    walk->resultId = card->resultId;
    walk->currentValue = steps;
    walk->targetValue = target;
    walk->setDistance(metres);
    walk->setBeginDate(ZRDateHelper::sharedHelper().beginTimeCurrentDate(day));
    ZRDataService::sharedService().addObject(card);
    ZRDataService::sharedService().addObject(walk);
    card->walkResult = walk;
    return card;
}

// A punched catalogue card burning `kcal` on the day `offset` days from today.
inline std::shared_ptr<ZRCalendarCard> storeCaloriesOn(const std::string& cardId, const std::string& name, int offset,
                                                       int64_t kcal) {
    auto card = std::make_shared<ZRCalendarCard>();
    card->cardId = cardId;
    card->name = name;
    card->type = 0;
    card->punchSucceed = true;
    card->calories = kcal;
    card->setDate(ZRDateHelper::sharedHelper().dayStringWithDate(statsDay(offset)));
    auto result = std::make_shared<ZRCardResult>();
    result->resultId = card->resultId;
    result->value = 30;
    result->unit = "分钟";
    ZRDataService::sharedService().addObject(card);
    ZRDataService::sharedService().addObject(result);
    return card;
}

// A stored run of `km` ending at `endHour` o'clock of the day `offset` days from today (an hour
// of 24 or more ends on a later day), with the pace text given.
inline std::shared_ptr<ZRRunningResult> storeRunOn(int offset, double km, const std::string& pace = "06'00\"",
                                                   double endHour = 12, double hours = 0.5) {
    static int runs = 0;
    auto run = std::make_shared<ZRRunningResult>();
    run->resultId = "run-" + std::to_string(++runs);
    auto& h = ZRDateHelper::sharedHelper();
    phone::Date end = h.beginTimeCurrentDate(statsDay(offset)).addingTimeInterval(endHour * 3600);
    run->endTime = end.timeIntervalSince1970() * 1000;
    run->startTime = run->endTime - hours * 3600 * 1000;
    run->distance = km;
    run->totalTime = hours * 3600;
    run->setRunPace(pace);
    ZRDataService::sharedService().addObject(run);
    return run;
}

// The four statistics services' caches dropped.
inline void clearStatistics() {
    ZRStepCountStatisticalService::shareInstance().clearAllProperty();
    ZRCalorieStatisticalService::shareInstance().clearAllProperty();
    ZRRunningStatisticalService::shareInstance().clearAllProperty();
    ZRWeightStatisticalService::shareInstance().clearAllProperty();
}

inline std::string statsDayString(int offset) { return ZRDateHelper::sharedHelper().dayStringWithDate(statsDay(offset)); }

class StatisticsTest : public BodyTest {
protected:
    void SetUp() override {
        BodyTest::SetUp();
        clearStatistics();
    }
    void TearDown() override {
        clearStatistics();
        BodyTest::TearDown();
    }
    std::shared_ptr<ZRCalendarCard> storeSteps(int offset, int64_t steps, int64_t target = 10000, double metres = 0) {
        return storeStepsOn(offset, steps, target, metres);
    }
    std::shared_ptr<ZRCalendarCard> storeCalories(const std::string& cardId, const std::string& name, int offset, int64_t kcal) {
        return storeCaloriesOn(cardId, name, offset, kcal);
    }
    std::shared_ptr<ZRRunningResult> storeRun(int offset, double km, const std::string& pace = "06'00\"",
                                              double endHour = 12, double hours = 0.5) {
        return storeRunOn(offset, km, pace, endHour, hours);
    }
    static std::string day(int offset) { return statsDayString(offset); }
    static std::vector<double> numbers(const phone::Json& page) {
        std::vector<double> out;
        for (const auto& v : page) out.push_back(ZRStatisticalService::valueOf(v));
        return out;
    }
};

}  // namespace zestrel::testing
