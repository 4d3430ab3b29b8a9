#pragma once
// One card of the user's punch panel (a common card), in the user's order; no primary key.
#include <cstdint>
#include <string>

#include "phone/store/Object.h"
#include "phone/store/Schema.h"

class ZRCommonCard : public phone::Object {
    PHONE_RECORD(ZRCommonCard)
public:
    std::string cardId;
    std::string name;
    std::string unit;
    std::string desc;
    std::string icon;
    int64_t style = 0;
    int64_t order = 0;  // 0 first

    // A user-made card: cardId read as a number above 9999.
    bool isCustomCard() const;

    static const phone::Schema& schema();
};
