#pragma once
// The pedometer's count of one interval as a plain value (the service's operations hand back the
// platform's pedometer data, not this record).
#include "phone/foundation/Date.h"

struct ZRHealthDateModel {
    phone::Date startDate;
    phone::Date endDate;
    double stepCount = 0;
    double distance = 0;  // metres
};
