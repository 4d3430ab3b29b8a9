#pragma once
// A to-do of a card on a given moment, shown on the calendar by a type-2 ZRCalendarCard whose
// resultId it shares. scheduleId is the server's upcoming id.
#include <cstdint>
#include <memory>
#include <string>

#include "app/Foundation/ZRLogicEntity.h"
#include "phone/foundation/Date.h"
#include "phone/store/Schema.h"

class ZRCardSchedule : public ZRLogicEntity {
    PHONE_RECORD(ZRCardSchedule)
public:
    enum States : int64_t { kToday = 0, kPast = 1, kFuture = 2 };

    std::string scheduleId;
    std::string resultId;
    std::string cardId;
    std::string info;
    phone::Date date;
    std::string dayString;

    // Also sets dayString.
    void setDate(phone::Date d);
    // "card_id", "info", "u_time" ("yyyy-MM-dd HH:mm:ss", local time) and, once the server knows
    // the entry, "upcoming_id".
    std::optional<phone::Json> uploadParams() const override;
    // An "upcomings" object of the server ("id", "card_id", "info", "upcoming_date" as
    // "yyyy-MM-dd HH:mm:ss" local time); nullptr for a non-object.
    static std::shared_ptr<ZRCardSchedule> fromServerJson(const phone::Json& object);
    // kToday when the date falls on today, kFuture after today's 23:59:59, kPast for a day
    // that ended before today's 00:00:00.
    int64_t cardScheduleStates() const;

    static const phone::Schema& schema();
};
