/*
 * Describes to the mapper how the card's fields are filled from JSON, naming the keys of those
 * fields whose JSON name differs from the member name.
 */
#include "app/cards/ZRCard.h"

const phone::Schema& ZRCard::schema() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. A new field needs a property line here, and a key entry too if its JSON name
    // differs.
    static const phone::Schema s = phone::SchemaBuilder<ZRCard>("ZRCard")
                                       .property("cardId", &ZRCard::cardId)
                                       .property("title", &ZRCard::title)
                                       .property("descriptionText", &ZRCard::descriptionText)
                                       .property("unit", &ZRCard::unit)
                                       .property("style", &ZRCard::style)
                                       .property("targetValue", &ZRCard::targetValue)
                                       .property("icon", &ZRCard::icon)
                                       .property("detailIcon", &ZRCard::detailIcon)
                                       .jsonKeys({{"cardId", "card_id"},
                                                  {"descriptionText", "description"},
                                                  {"targetValue", "target_value"},
                                                  {"detailIcon", "detail_icon"}})
                                       .build();
    return s;
}
