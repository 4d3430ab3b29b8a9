/*
 * Keeps three forms of one check-in's moment together: the date, its day string and a whole-second
 * timestamp. setDate derives the last two from the first, and the schema's hook calls it for dates
 * arriving as JSON.
 */
#include "app/Records/ZRCardTargetRecord.h"

#include <cmath>

#include "app/Category/ZRDateHelper.h"

void ZRCardTargetRecord::setDate(phone::Date d) {
    // Assigning date alone would leave the other two fields describing the earlier moment.
    date = d;
    dayString = ZRDateHelper::sharedHelper().dayStringWithDate(d);
    timeIntervalSince1970 = std::ceil(d.timeIntervalSince1970());
}

const phone::Schema& ZRCardTargetRecord::schema() {
    // cardId is indexed but not unique, so several check-ins of one card can be stored side by
    // side.
    static const phone::Schema s = phone::SchemaBuilder<ZRCardTargetRecord>("ZRCardTargetRecord")
                                       .property("targetId", &ZRCardTargetRecord::targetId)
                                       .property("cardId", &ZRCardTargetRecord::cardId)
                                       .property("date", &ZRCardTargetRecord::date)
                                       .property("dayString", &ZRCardTargetRecord::dayString)
                                       .property("timeIntervalSince1970", &ZRCardTargetRecord::timeIntervalSince1970)
                                       .indexed("cardId")
                                       .jsonOnSet([](ZRCardTargetRecord& r, const std::string& p) {
                                           if (p == "date") r.setDate(r.date);
                                       })
                                       .build();
    return s;
}
