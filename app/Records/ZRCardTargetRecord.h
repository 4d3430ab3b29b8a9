#pragma once
// One check-in that counted towards a card's weekly target (rows may repeat).
#include <string>

#include "phone/foundation/Date.h"
#include "phone/store/Object.h"
#include "phone/store/Schema.h"

class ZRCardTargetRecord : public phone::Object {
    PHONE_RECORD(ZRCardTargetRecord)
public:
    std::string targetId;
    std::string cardId;
    phone::Date date;
    std::string dayString;
    double timeIntervalSince1970 = 0;

    // Also sets dayString and timeIntervalSince1970 (rounded up to a whole second).
    void setDate(phone::Date d);

    static const phone::Schema& schema();
};
