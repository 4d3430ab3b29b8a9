/*
 * Keeps a stored card's date and its whole-second copy in step, and maps the record to the
 * database and to JSON. Code that sets the date through setDate and JSON that fills the date
 * property both end in the same rounding step.
 */
#include "app/Records/ZRCustomCard.h"

#include <cmath>

// Assigning `date` directly leaves timeIntervalSince1970 at its old value, so changes go through
// here.
void ZRCustomCard::setDate(phone::Date d) {
    date = d;
    // ceil moves a fraction up to the next second: 1000.2 becomes 1001, while 1000.0 stays 1000.
    timeIntervalSince1970 = std::ceil(d.timeIntervalSince1970());
}

const phone::Schema& ZRCustomCard::schema() {
    static const phone::Schema s = phone::SchemaBuilder<ZRCustomCard>("ZRCustomCard")
                                       .property("cardId", &ZRCustomCard::cardId)
                                       .property("type", &ZRCustomCard::type)
                                       .property("name", &ZRCustomCard::name)
                                       .property("unit", &ZRCustomCard::unit)
                                       .property("icon", &ZRCustomCard::icon)
                                       .property("date", &ZRCustomCard::date)
                                       .property("enable", &ZRCustomCard::enable)
                                       .property("timeIntervalSince1970", &ZRCustomCard::timeIntervalSince1970)
                                       .primaryKey("cardId")
                                       .ignore("target")
                                       .ignore("schedule")
                                       .jsonKeys({{"name", "card_name"}})
                                       .jsonOnSet([](ZRCustomCard& c, const std::string& p) {
                                           // The mapper has already filled c.date when this hook
                                           // runs; passing it back through setDate derives the
                                           // seconds from it.
                                           if (p == "date") c.setDate(c.date);
                                       })
                                       .build();
    return s;
}
