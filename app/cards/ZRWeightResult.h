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

    // Also sets the day string `date`.
    void setCurrentDate(phone::Date d);
    bool isGetTarget() const;

    static const phone::Schema& schema();
};
