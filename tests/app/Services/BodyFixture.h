#pragma once
// The card fixture (a logged-in user, the card records and paths, the achievements posted) with
// the run and weight-target records registered, the body paths on the API double and helpers
// that store check-ins directly (no upload).
#include <string>

#include "app/DataCenter/ZRDataService.h"
#include "app/Services/ZRWeightService.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "app/Records/ZRRunningResult.h"
#include "tests/app/cards/CardFixture.h"
#include "tests/support/BodyPaths.h"

namespace zestrel::testing {

// 12:00 of the day `offset` days from today (2017-06-15, a Thursday).
inline phone::Date bodyDayFromToday(int offset) {
    return ZRDateHelper::sharedHelper().calendar().dateByAdding(phone::Calendar::Unit::Day, offset, phone::Date::now());
}

// A weigh-in of `kg` stored on the day `offset` days from today, against a target when given
// (the target's start `begin` days from today when given).
inline std::shared_ptr<ZRCalendarCard> storeWeighInOn(double kg, int offset, double target = 0, double init = 0,
                                                      std::optional<int> begin = std::nullopt) {
    auto card = std::make_shared<ZRCalendarCard>();
    card->cardId = "50";
    card->name = "体重";
    card->type = 0;
    card->punchSucceed = true;
    auto day = bodyDayFromToday(offset);
    card->setDate(ZRDateHelper::sharedHelper().dayStringWithDate(day));
    auto result = std::make_shared<ZRWeightResult>();
    result->resultId = card->resultId;
    result->currentValue = kg;
    result->targetValue = target;
    result->initValue = init;
    result->setCurrentDate(day);
    if (begin) result->beginDate = bodyDayFromToday(*begin);
    ZRDataService::sharedService().addObject(card);
    ZRDataService::sharedService().addObject(result);
    card->weightResult = result;
    return card;
}

class BodyTest : public CardTest {
protected:
    void SetUp() override {
        ZRDataService::sharedService().registerRecordTypes(ZRRunningResult::recordSchemas());
        ZRWeightService::installInDataService();
        CardTest::SetUp();
        installBodyPaths(api);
    }

    phone::Date dayFromToday(int offset) { return bodyDayFromToday(offset); }

    // A punched card of `cardId` stored on the day `offset` days from today.
    std::shared_ptr<ZRCalendarCard> storePunched(const std::string& cardId, int offset, double value = 1,
                                                 const std::string& name = "", const std::string& unit = "次") {
        auto card = std::make_shared<ZRCalendarCard>();
        card->cardId = cardId;
        card->name = name.empty() ? "卡" + cardId : name;
        card->type = 0;
        card->punchSucceed = true;
        card->setDate(ZRDateHelper::sharedHelper().dayStringWithDate(dayFromToday(offset)));
        auto result = std::make_shared<ZRCardResult>();
        result->resultId = card->resultId;
        result->value = value;
        result->unit = unit;
        ZRDataService::sharedService().addObject(card);
        ZRDataService::sharedService().addObject(result);
        card->cardResult = result;
        return card;
    }

    std::shared_ptr<ZRCalendarCard> storeWeighIn(double kg, int offset, double target = 0, double init = 0,
                                                 std::optional<int> begin = std::nullopt) {
        return storeWeighInOn(kg, offset, target, init, begin);
    }
};

}  // namespace zestrel::testing
