#pragma once
// The walking card's daily setting: one record, cardId "1".
#include <cstdint>
#include <string>

#include "phone/foundation/Date.h"
#include "phone/store/Object.h"
#include "phone/store/Schema.h"

class ZRDailyCard : public phone::Object {
    PHONE_RECORD(ZRDailyCard)
public:
    std::string cardId = "1";
    int64_t targetValue = 0;
    bool enable = false;
    phone::Date beginTime;

    static const phone::Schema& schema();
};
