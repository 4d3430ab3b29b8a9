/*
 * Carries a to-do between the server's JSON, the store and the calendar. Incoming objects go
 * through the mapper and then have their date text read again in the app's time zone; outgoing
 * ones are written with the same date helper. setDate keeps dayString in step with the moment, so
 * changes of date should go through it.
 */
#include "app/Records/ZRCardSchedule.h"

#include "app/Category/ZRDateHelper.h"
#include "phone/store/JsonMapper.h"

void ZRCardSchedule::setDate(phone::Date d) {
    date = d;
    dayString = ZRDateHelper::sharedHelper().dayStringWithDate(d);
}

std::optional<phone::Json> ZRCardSchedule::uploadParams() const {
    phone::Json p = {{"card_id", cardId},
                     {"info", info},
                     {"u_time", ZRDateHelper::sharedHelper().stringWithDate(date)}};
    // An entry without a server id is sent without the key, not with an empty one.
    if (!scheduleId.empty()) p["upcoming_id"] = scheduleId;
    return p;
}

std::shared_ptr<ZRCardSchedule> ZRCardSchedule::fromServerJson(const phone::Json& object) {
    auto schedule = phone::JsonMapper::fromJson<ZRCardSchedule>(object);
    if (!schedule) return nullptr;
    // The server's date text is in the app's time zone, which the mapper does not know.
    auto it = object.find("upcoming_date");
    if (it != object.end() && it->is_string()) {
        auto& helper = ZRDateHelper::sharedHelper();
        // The full form "2024-03-05 08:30:00" is tried first, then the bare day "2024-03-05". If
        // neither parses, the date the mapper left stays.
        auto d = helper.dateWithString(it->get<std::string>());
        if (!d) d = helper.dateWithDayString(it->get<std::string>());
        if (d) schedule->setDate(*d);
    }
    return schedule;
}

int64_t ZRCardSchedule::cardScheduleStates() const {
    auto& helper = ZRDateHelper::sharedHelper();
    auto now = phone::Date::now();
    // Seen from 10 May, 11 May 09:00 is kFuture, and 9 May 18:00 is kPast because its day ended
    // before 10 May began. A moment that meets none of the three tests counts as today.
    if (helper.dateIsTheSameDayThan(date, now)) return kToday;
    if (date > helper.endTimeCurrentDate(now)) return kFuture;
    if (helper.endTimeCurrentDate(date) < helper.beginTimeCurrentDate(now)) return kPast;
    return kToday;
}

const phone::Schema& ZRCardSchedule::schema() {
    static const phone::Schema s = phone::SchemaBuilder<ZRCardSchedule>("ZRCardSchedule")
                                       .property("scheduleId", &ZRCardSchedule::scheduleId)
                                       .property("resultId", &ZRCardSchedule::resultId)
                                       .property("cardId", &ZRCardSchedule::cardId)
                                       .property("info", &ZRCardSchedule::info)
                                       .property("date", &ZRCardSchedule::date)
                                       .property("dayString", &ZRCardSchedule::dayString)
                                       .primaryKey("resultId")
                                       .indexed("scheduleId")
                                       .jsonKeys({{"scheduleId", "id"},
                                                  {"cardId", "card_id"},
                                                  {"info", "info"},
                                                  {"date", "upcoming_date"}})
                                       .jsonOnSet([](ZRCardSchedule& c, const std::string& p) {
                                           // The mapper writes the field directly, so dayString
                                           // has to be derived here.
                                           if (p == "date") c.setDate(c.date);
                                       })
                                       .build();
    return s;
}
