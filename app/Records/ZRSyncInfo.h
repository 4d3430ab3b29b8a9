#pragma once
// One window of time whose check-in history is fetched from the server.
#include <string>

#include "phone/foundation/Date.h"
#include "phone/store/Object.h"
#include "phone/store/Schema.h"

class ZRSyncInfo : public phone::Object {
    PHONE_RECORD(ZRSyncInfo)
public:
    ZRSyncInfo();  // a new record id

    std::string syncId;
    std::string month;  // "yyyyMM" of the day the windows were laid out
    phone::Date startDate;
    phone::Date endDate;
    bool succeed = false;

    static const phone::Schema& schema();
};
