/*
 * Keeps a walking result's day string in step with its begin date, both when code sets the date
 * and when it arrives in JSON, and describes the record to the store.
 */
#include "app/Records/ZRWalkResult.h"

#include "app/Category/ZRDateHelper.h"

// Assigning beginDate directly would leave the old day in date, so changes go through here.
void ZRWalkResult::setBeginDate(phone::Date d) {
    beginDate = d;
    date = ZRDateHelper::sharedHelper().dayStringWithDate(d);
}

const phone::Schema& ZRWalkResult::schema() {
    // The stored "distance" is the raw member, not distance(): with 3000 steps and 0 stored,
    // distance() answers 1500 m while the record keeps 0.
    static const phone::Schema s = phone::SchemaBuilder<ZRWalkResult>("ZRWalkResult")
                                       .property("resultId", &ZRWalkResult::resultId)
                                       .property("serverResultId", &ZRWalkResult::serverResultId)
                                       .property("currentValue", &ZRWalkResult::currentValue)
                                       .property("targetValue", &ZRWalkResult::targetValue)
                                       .property("distance", &ZRWalkResult::storedDistance)
                                       .property("beginDate", &ZRWalkResult::beginDate)
                                       .property("date", &ZRWalkResult::date)
                                       .property("uploadSucceed", &ZRWalkResult::uploadSucceed)
                                       .primaryKey("resultId")
                                       .jsonOnSet([](ZRWalkResult& r, const std::string& p) {
                                           // JSON fills the member itself, so the setter is run
                                           // again with the member's own value to derive date.
                                           if (p == "beginDate") r.setBeginDate(r.beginDate);
                                       })
                                       .build();
    return s;
}
