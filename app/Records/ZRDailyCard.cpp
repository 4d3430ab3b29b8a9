/*
 * Maps the walking card's setting to its stored record, keyed by cardId.
 */
#include "app/Records/ZRDailyCard.h"

const phone::Schema& ZRDailyCard::schema() {
    // The default cardId is the walking card's id, so saving an untouched new object addresses
    // that same record instead of adding another.
    static const phone::Schema s = phone::SchemaBuilder<ZRDailyCard>("ZRDailyCard")
                                       .property("cardId", &ZRDailyCard::cardId)
                                       .property("targetValue", &ZRDailyCard::targetValue)
                                       .property("enable", &ZRDailyCard::enable)
                                       .property("beginTime", &ZRDailyCard::beginTime)
                                       .primaryKey("cardId")
                                       .build();
    return s;
}
