#pragma once
// The home calendar's manager: the platform's paging calendar manager plus the selected day,
// which the pages read to keep the selected week in view.
#include "phone/ui/CalendarManager.h"

class ZRCalendarManager : public phone::CalendarManager {
public:
    phone::Date dateSelected = phone::Date::now();
};
