#pragma once
// The user's weight target: from an initial to a target weight between two instants. Its
// primary key is the weight card's id, so a user has at most one.
#include <string>

#include "app/Records/ZRCalendarCard.h"
#include "phone/foundation/Date.h"
#include "phone/store/Object.h"
#include "phone/store/Schema.h"

class ZRWeightTarget : public phone::Object {
    PHONE_RECORD(ZRWeightTarget)
public:
    std::string cardId = ZRCalendarCard::kWeightCardId;
    double initValue = 0;    // kg
    double targetValue = 0;  // kg
    phone::Date beginTime;
    phone::Date endTime;
    bool isGetTheTarget = false;  // stored only; reaching the target deletes the target

    // Strictly between beginTime and endTime.
    bool isEnableForDate(phone::Date date) const { return date > beginTime && endTime > date; }
    bool isEnable() const { return isEnableForDate(phone::Date::now()); }

    static const phone::Schema& schema();
};
