#pragma once
// A card's weekly target; targetId is the server's plan id.
#include <cstdint>
#include <string>

#include "app/Foundation/ZRLogicEntity.h"
#include "phone/foundation/Date.h"
#include "phone/store/Schema.h"

class ZRCardTarget : public ZRLogicEntity {
public:
    // Check-ins a week can ask for: a week has seven days.
    static constexpr int64_t kMaxWeekDays = 7;

    PHONE_RECORD(ZRCardTarget)
public:
    std::string targetId;
    std::string cardId;
    int64_t numberOfWeekDays = 0;  // 0 to kMaxWeekDays
    bool isClock = false;
    std::string clockTime;
    std::string weekDays;  // "1,3,5": 1 Monday ... 7 Sunday
    phone::Date date;
    double timeIntervalSince1970 = 0;

    void setDate(phone::Date d);
    std::optional<phone::Json> uploadParams() const override;

    static const phone::Schema& schema();
};
