#pragma once
// The weight card's result of one check-in (kilograms).
#include <optional>
#include <string>

#include "phone/foundation/Date.h"
#include "phone/store/Object.h"
#include "phone/store/Schema.h"

class ZRWeightResult : public phone::Object {
    PHONE_RECORD(ZRWeightResult)
public:
    std::string resultId;
    std::string serverResultId;
    double currentValue = 0;
    double targetValue = 0;
    double initValue = 0;
    phone::Date currentDate;
    std::string date;
    std::optional<phone::Date> beginDate;
    std::optional<phone::Date> endDate;  // kept with the record; nothing sets or reads it

    // Also sets the day string `date`.
    void setCurrentDate(phone::Date d);
    // No target weight is set (0 or below).
    bool unsetTarget() const { return targetValue <= 0; }
    // A target is set and lies at or below the initial weight (an equal target counts as losing).
    bool isLostWeight() const { return !unsetTarget() && targetValue <= initValue; }
    // A target is set above the initial weight.
    bool isAddWeight() const { return !unsetTarget() && targetValue > initValue; }
    // Losing: a weight above 0 at or below the target; gaining: a weight at or above it.
    bool isGetTarget() const;

    static const phone::Schema& schema();
};
