#pragma once
// The unread counter of one type of pushed social messages ("like", "follow") in the user's
// database.
#include <cstdint>
#include <string>

#include "phone/foundation/Date.h"
#include "phone/store/Object.h"
#include "phone/store/Schema.h"

class ZRUnreadMessage : public phone::Object {
    PHONE_RECORD(ZRUnreadMessage)
public:
    ZRUnreadMessage();
    std::string messageId;  // primary key; a new record identifier by default
    std::string type;
    int64_t count = 0;
    phone::Date date;

    static const phone::Schema& schema();
};
