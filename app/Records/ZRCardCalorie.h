#pragma once
// One row of the table CARD_CALORIE of the bundled resource database "database.db": the calories
// (calorieValue) of unitValue units of a card's value. Read through the JSON mapper, never stored.
#include <cstdint>
#include <memory>
#include <string>

#include "phone/foundation/Json.h"
#include "phone/store/Schema.h"

class ZRCardCalorie {
public:
    std::string cardId;
    int64_t calorieValue = 0;
    int64_t unitValue = 0;

    // The row as a record; nullptr for a non-object. A missing column leaves 0.
    static std::shared_ptr<ZRCardCalorie> fromRow(const phone::Json& row);

    static const phone::Schema& schema();
};
