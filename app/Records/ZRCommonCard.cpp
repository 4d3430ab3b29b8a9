/*
 * Describes a punch panel card to the store and the JSON mapper, and leaves the question of
 * whether it is user-made to ZRCalendarCard.
 */
#include "app/Records/ZRCommonCard.h"

#include "app/Records/ZRCalendarCard.h"

// Sharing the rule keeps the panel and the calendar in agreement about the same id: "10000" is
// custom in both, "9999" in neither.
bool ZRCommonCard::isCustomCard() const { return ZRCalendarCard::isCustomCardId(cardId); }

const phone::Schema& ZRCommonCard::schema() {
    // The index on cardId does not make it unique, so the schema itself does not prevent two rows
    // for one card. The position in the panel arrives under the key "sort".
    static const phone::Schema s = phone::SchemaBuilder<ZRCommonCard>("ZRCommonCard")
                                       .property("cardId", &ZRCommonCard::cardId)
                                       .property("name", &ZRCommonCard::name)
                                       .property("unit", &ZRCommonCard::unit)
                                       .property("desc", &ZRCommonCard::desc)
                                       .property("icon", &ZRCommonCard::icon)
                                       .property("style", &ZRCommonCard::style)
                                       .property("order", &ZRCommonCard::order)
                                       .indexed("cardId")
                                       .jsonKeys({{"cardId", "card_id"},
                                                  {"name", "card_name"},
                                                  {"unit", "card_unit"},
                                                  {"desc", "card_desc"},
                                                  {"icon", "card_icon"},
                                                  {"style", "card_style"},
                                                  {"order", "sort"}})
                                       .build();
    return s;
}
