#pragma once
// One entry of a day record list: the day, a style (1 walking card, 2 run, 3 weight, 4 any other
// card, 5 custom card, 6 the add-to-do slot of a future day) and the day's card (none for 6).
#include <cstdint>
#include <memory>

#include "app/Records/ZRCalendarCard.h"
#include "phone/foundation/Date.h"

struct ZRCalendarRecordItem {
    enum Style : uint64_t { kWalk = 1, kRun = 2, kWeight = 3, kNormal = 4, kCustom = 5, kSchedule = 6 };
    phone::Date date;
    uint64_t style = kNormal;
    std::shared_ptr<ZRCalendarCard> card;
};

using ZRCalendarRecordItemPtr = std::shared_ptr<ZRCalendarRecordItem>;
