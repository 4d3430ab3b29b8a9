#include "app/Services/ZRStatisticalService.h"

#include <set>
#include <string>

#include "app/Category/ZRDateHelper.h"
#include "app/Services/ZRCardService.h"
#include "app/cards/ZRCalendarCard.h"
#include "phone/foundation/Calendar.h"

ZRStatisticalService& ZRStatisticalService::sharedService() {
    static ZRStatisticalService service;
    return service;
}

int64_t ZRStatisticalService::continuePunchDays() {
    std::set<std::string> days;
    for (const auto& c : ZRCardService::sharedService().allCalendarPunchedCards()) days.insert(c->date);
    auto& helper = ZRDateHelper::sharedHelper();
    int64_t run = 1;
    auto day = phone::Date::now();
    while (true) {
        day = helper.calendar().dateByAdding(phone::Calendar::Unit::Day, -1, day);
        if (!days.count(helper.dayStringWithDate(day))) break;
        ++run;
    }
    return run;
}
