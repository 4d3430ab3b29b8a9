/*
 * Keeps a weigh-in's day string in step with its date, decides whether the target is reached, and
 * describes the record to the store.
 */
#include "app/Records/ZRWeightResult.h"

#include "app/Category/ZRDateHelper.h"

// Both members change together; date is derived and should not be set apart from currentDate.
void ZRWeightResult::setCurrentDate(phone::Date d) {
    currentDate = d;
    date = ZRDateHelper::sharedHelper().dayStringWithDate(d);
}

bool ZRWeightResult::isGetTarget() const {
    // Without this test a target of 0 would count as reached by any weight from 0 up.
    if (unsetTarget()) return false;
    // Initial 70 and target 65: 65 is reached, 66 is not, and 0, meaning no weight yet, is not,
    // although it is below 65.
    if (isLostWeight()) return currentValue > 0 && currentValue <= targetValue;
    // Gaining needs no test for 0, since the target is above 0 here.
    return currentValue >= targetValue;
}

const phone::Schema& ZRWeightResult::schema() {
    static const phone::Schema s = phone::SchemaBuilder<ZRWeightResult>("ZRWeightResult")
                                       .property("resultId", &ZRWeightResult::resultId)
                                       .property("serverResultId", &ZRWeightResult::serverResultId)
                                       .property("currentValue", &ZRWeightResult::currentValue)
                                       .property("targetValue", &ZRWeightResult::targetValue)
                                       .property("initValue", &ZRWeightResult::initValue)
                                       .property("currentDate", &ZRWeightResult::currentDate)
                                       .property("date", &ZRWeightResult::date)
                                       .property("beginDate", &ZRWeightResult::beginDate)
                                       .property("endDate", &ZRWeightResult::endDate)
                                       .primaryKey("resultId")
                                       .jsonOnSet([](ZRWeightResult& r, const std::string& p) {
                                           // A currentDate from JSON passes through the setter
                                           // too, or date would stay unset or stale.
                                           if (p == "currentDate") r.setCurrentDate(r.currentDate);
                                       })
                                       .build();
    return s;
}
