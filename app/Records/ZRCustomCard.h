#pragma once
// A card the user made (ids from 10000 up), stored once per card. It borrows the look of the
// catalogue's template card "0"; `enable` tells the custom-card lists and searches to offer it.
#include <cstdint>
#include <memory>
#include <string>

#include "phone/foundation/Date.h"
#include "phone/store/Object.h"
#include "phone/store/Schema.h"

class ZRCardTarget;
class ZRCardSchedule;

class ZRCustomCard : public phone::Object {
    PHONE_RECORD(ZRCustomCard)
public:
    std::string cardId;
    int64_t type = 0;
    std::string name;
    std::string unit;
    std::string icon;
    phone::Date date;
    bool enable = false;
    double timeIntervalSince1970 = 0;

    // Not stored: what a screen works on.
    std::shared_ptr<ZRCardTarget> target;
    std::shared_ptr<ZRCardSchedule> schedule;

    // Also sets timeIntervalSince1970 (rounded up to a whole second).
    void setDate(phone::Date d);

    static const phone::Schema& schema();
};
