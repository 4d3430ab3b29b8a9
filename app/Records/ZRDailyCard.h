#pragma once
// The walking card's daily setting: one record, the walking card's id.
#include <cstdint>
#include <string>

#include "app/Records/ZRCalendarCard.h"
#include "phone/foundation/Date.h"
#include "phone/store/Object.h"
#include "phone/store/Schema.h"

class ZRDailyCard : public phone::Object {
    PHONE_RECORD(ZRDailyCard)
public:
    std::string cardId = ZRCalendarCard::kWalkCardId;
    int64_t targetValue = 0;
    bool enable = false;
    phone::Date beginTime;

    static const phone::Schema& schema();
};
