/*
 * Holds a weekly target and translates it between the store and the server. The names sent differ
 * from those received, so uploadParams and the schema's key table have to be maintained
 * separately. Values arriving as JSON pass a hook that derives the timestamp and limits the number
 * of days.
 */
#include "app/Records/ZRCardTarget.h"

#include <algorithm>
#include <cmath>

#include "phone/foundation/Logger.h"

void ZRCardTarget::setDate(phone::Date d) {
    date = d;
    // Rounds up to a whole second, so 1700000000.2 becomes 1700000001, while date keeps the
    // fraction.
    timeIntervalSince1970 = std::ceil(d.timeIntervalSince1970());
}

std::optional<phone::Json> ZRCardTarget::uploadParams() const {
    // The count goes out as weekCardNum but comes in as plan_value, and the weekdays go out as
    // weekes but come in as weeks. isClock is sent as the number 1 or 0, not as a JSON boolean.
    phone::Json p = {{"card_id", cardId},
                     {"weekCardNum", numberOfWeekDays},
                     {"isClock", isClock ? 1 : 0},
                     {"clockTime", clockTime},
                     {"weekes", weekDays}};
    // The id is added only when there is one, so a target without a plan id is sent without the
    // key.
    if (!targetId.empty()) p["plan_id"] = targetId;
    return p;
}

const phone::Schema& ZRCardTarget::schema() {
    static const phone::Schema s = phone::SchemaBuilder<ZRCardTarget>("ZRCardTarget")
                                       .property("targetId", &ZRCardTarget::targetId)
                                       .property("cardId", &ZRCardTarget::cardId)
                                       .property("numberOfWeekDays", &ZRCardTarget::numberOfWeekDays)
                                       .property("isClock", &ZRCardTarget::isClock)
                                       .property("clockTime", &ZRCardTarget::clockTime)
                                       .property("weekDays", &ZRCardTarget::weekDays)
                                       .property("date", &ZRCardTarget::date)
                                       .property("timeIntervalSince1970", &ZRCardTarget::timeIntervalSince1970)
                                       .primaryKey("targetId")
                                       .jsonKeys({{"targetId", "id"},
                                                  {"cardId", "card_id"},
                                                  {"numberOfWeekDays", "plan_value"},
                                                  {"isClock", "is_clock"},
                                                  {"clockTime", "clock_time"},
                                                  {"weekDays", "weeks"}})
                                       .jsonOnSet([](ZRCardTarget& t, const std::string& p) {
                                           // Going through setDate keeps timeIntervalSince1970 in
                                           // step with a date the mapper has just written.
                                           if (p == "date") t.setDate(t.date);
                                           // The tile draws a square per day: a count from a
                                           // reply past a week would never finish drawing.
                                           if (p == "numberOfWeekDays" &&
                                               (t.numberOfWeekDays < 0 || t.numberOfWeekDays > kMaxWeekDays)) {
                                               // Logged before the field changes, so that the
                                               // message still holds the received number: 12 is
                                               // reported as "plan_value 12 read as 7".
                                               phone::Logger::shared().error(
                                                   "ZRCardTarget " + t.targetId + ": plan_value " +
                                                   std::to_string(t.numberOfWeekDays) + " read as " +
                                                   std::to_string(std::clamp<int64_t>(t.numberOfWeekDays, 0, kMaxWeekDays)));
                                               // 12 becomes 7 and -2 becomes 0. Code that assigns
                                               // the public field directly does not pass through
                                               // this limit.
                                               t.numberOfWeekDays = std::clamp<int64_t>(t.numberOfWeekDays, 0, kMaxWeekDays);
                                           }
                                       })
                                       .build();
    return s;
}
