/*
 * Turns a row into a calorie record by handing it to the JSON mapper, which takes the column names
 * from the schema; that schema is built on the first call and reused afterwards.
 */
#include "app/Records/ZRCardCalorie.h"

#include "phone/store/JsonMapper.h"

std::shared_ptr<ZRCardCalorie> ZRCardCalorie::fromRow(const phone::Json& row) {
    return phone::JsonMapper::fromJson<ZRCardCalorie>(row);
}

const phone::Schema& ZRCardCalorie::schema() {
    static const phone::Schema s =
        phone::SchemaBuilder<ZRCardCalorie>("ZRCardCalorie")
            .property("cardId", &ZRCardCalorie::cardId)
            .property("calorieValue", &ZRCardCalorie::calorieValue)
            .property("unitValue", &ZRCardCalorie::unitValue)
            .jsonKeys({{"cardId", "card_id"}, {"calorieValue", "calorie_value"}, {"unitValue", "unit_value"}})
            .build();
    return s;
}
