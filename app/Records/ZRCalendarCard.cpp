/*
 * Fills in, classifies and describes calendar cards for the store and the JSON mapper. A new card
 * gets a fresh id and the present day and moment, while a catalogue row goes through the mapper,
 * whose hook passes the day on to setDate. The card tests read cardId as a number, and the weekly
 * test relies on links that are not stored and have to be filled in first.
 */
#include "app/Records/ZRCalendarCard.h"

#include <cmath>
#include <cstdlib>

#include "app/Category/ZRDateHelper.h"
#include "app/Category/UUIDString.h"
#include "app/Records/ZRCardTarget.h"
#include "phone/foundation/LenientJson.h"
#include "phone/foundation/TimeZone.h"
#include "phone/store/JsonMapper.h"

namespace {
// Today's day string, formatted once per day: every record read from the database is built
// with these defaults before its stored values replace them.
std::string todayString(phone::Date now) {
    // The range starts out empty (1 to 0), so the first call fails the test below and fills the
    // cache.
    static double dayStart = 1, dayEnd = 0;
    static std::string cached, zone;
    double t = now.timeIntervalSince1970();
    std::string currentZone = phone::TimeZone::defaultTimeZone().identifier();
    // The cached text is reused while now lies from dayStart up to but not including dayEnd and
    // the zone is unchanged. A clock set back before dayStart also causes a new reading.
    if (!(t >= dayStart && t < dayEnd) || zone != currentZone) {
        zone = currentZone;
        auto& helper = ZRDateHelper::sharedHelper();
        cached = helper.dayStringWithDate(now);
        dayStart = helper.beginTimeCurrentDate(now).timeIntervalSince1970();
        dayEnd = helper.nextDayWithDate(now).timeIntervalSince1970();
    }
    return cached;
}
}  // namespace

ZRCalendarCard::ZRCalendarCard() : resultId(newObjectUDID()) {
    // One reading of the clock serves both fields, so they cannot fall on two sides of midnight.
    // The day is assigned directly because setDate would replace the present moment with the start
    // of the day.
    auto now = phone::Date::now();
    date = todayString(now);
    timeIntervalSince1970 = now.timeIntervalSince1970();
}

void ZRCalendarCard::setDate(const std::string& day) {
    date = day;
    // Text that does not parse is still kept in date, and timeIntervalSince1970 then keeps its
    // earlier value.
    if (auto d = ZRDateHelper::sharedHelper().dateWithDayString(day)) {
        timeIntervalSince1970 = std::ceil(ZRDateHelper::sharedHelper().beginTimeCurrentDate(*d).timeIntervalSince1970());
    }
}

bool ZRCalendarCard::isCustomCardId(const std::string& cardId) {
    // Read as a number the way the server's ids are: leading digits, anything else 0.
    return phone::LenientJson::integerFromText(cardId) > 9999;
}

bool ZRCalendarCard::isNormalCard() const {
    int64_t n = phone::LenientJson::integerFromText(cardId);
    // The bound is the counterpart of isCustomCardId, so no id is both normal and custom. The
    // excluded numbers are those of the walk, run and weight ids, and text without leading digits
    // reads as 0 and counts as normal.
    return n < 10000 && n != 1 && n != 2 && n != 50;
}

// With a target of 3 days, 2 check-ins give false and 3 give true. A card whose target and count
// were not filled in compares 0 with 0 and reports complete.
bool ZRCalendarCard::isTargetComplete() const { return punchTimeCurrentWeek >= (target ? target->numberOfWeekDays : 0); }

std::shared_ptr<ZRCalendarCard> ZRCalendarCard::fromCatalogueRow(const phone::Json& row) {
    return phone::JsonMapper::fromJson<ZRCalendarCard>(row);
}

const phone::Schema& ZRCalendarCard::schema() {
    static const phone::Schema s =
        phone::SchemaBuilder<ZRCalendarCard>("ZRCalendarCard")
            .property("resultId", &ZRCalendarCard::resultId)
            .property("cardId", &ZRCalendarCard::cardId)
            .property("serverResultId", &ZRCalendarCard::serverResultId)
            .property("name", &ZRCalendarCard::name)
            .property("desc", &ZRCalendarCard::desc)
            .property("unit", &ZRCalendarCard::unit)
            .property("icon", &ZRCalendarCard::icon)
            .property("detailIcon", &ZRCalendarCard::detailIcon)
            .property("timelineIcon", &ZRCalendarCard::timelineIcon)
            .property("timelineIconColor", &ZRCalendarCard::timelineIconColor)
            .property("type", &ZRCalendarCard::type)
            .property("style", &ZRCalendarCard::style)
            .property("targetValue", &ZRCalendarCard::targetValue)
            .property("calories", &ZRCalendarCard::calories)
            .property("date", &ZRCalendarCard::date)
            .property("timeIntervalSince1970", &ZRCalendarCard::timeIntervalSince1970)
            .property("punchSucceed", &ZRCalendarCard::punchSucceed)
            .property("uploadAnswerUnknown", &ZRCalendarCard::uploadAnswerUnknown)
            .addedIn("uploadAnswerUnknown", 10)
            .primaryKey("resultId")
            .indexed("cardId")
            .indexed("date")
            .indexed("timeIntervalSince1970")
            .indexed("serverResultId")
            .ignore("cardResult")
            .ignore("walkResult")
            .ignore("runResult")
            .ignore("weightResult")
            .ignore("target")
            .ignore("schedule")
            .ignore("punchTimeCurrentWeek")
            .jsonKeys({{"cardId", "card_id"},
                       {"name", "card_name"},
                       {"desc", "card_desc"},
                       {"style", "card_style"},
                       {"targetValue", "card_target_value"},
                       {"calories", "card_calories"},
                       {"unit", "card_unit"},
                       {"icon", "card_icon"},
                       {"detailIcon", "card_detail_icon"},
                       {"timelineIcon", "time_line_icon"},
                       {"timelineIconColor", "time_line_icon_color"},
                       {"date", "result.punch_date"}})
            .jsonOnSet([](ZRCalendarCard& c, const std::string& p) {
                // Without this hook timeIntervalSince1970 would not follow the day read from the
                // row. The argument is the member itself, so setDate's first assignment is a
                // self-assignment, which std::string allows.
                if (p == "date") c.setDate(c.date);
            })
            .build();
    return s;
}
