#pragma once
// What the paging month/week calendar asks of the views a program gives it: a content view
// (the pager of pages), pages (a month or a week), week rows and day cells. Each is a
// phone::View that also implements one of these; the manager finds them with dynamic_cast.
// Views hold the manager by a plain pointer (it outlives them: it owns none of them).
#include <functional>

#include "phone/foundation/Date.h"

namespace phone {

class CalendarManager;

class CalendarContentView {
public:
    virtual ~CalendarContentView() = default;
    virtual void setManager(CalendarManager* manager) = 0;
    // The current (centre) page's date; setting it re-dates every page around it.
    virtual Date date() const = 0;
    virtual void setDate(Date date) = 0;
    virtual void loadPreviousPage() = 0;
    virtual void loadNextPage() = 0;
    virtual void loadPreviousPageWithAnimation() = 0;
    virtual void loadNextPageWithAnimation() = 0;
    // The manager's week mode has just changed: show `date`'s page in the new mode, animated
    // or not, and hand `completion` to the main run loop once done (finished false when another
    // switch took over). Answers false when it has no switch of its own; the manager then
    // re-dates it at once.
    virtual bool switchWeekMode(Date date, bool animated, std::function<void(bool finished)> completion) {
        (void)date; (void)animated; (void)completion;
        return false;
    }
};

class CalendarPageView {
public:
    virtual ~CalendarPageView() = default;
    virtual void setManager(CalendarManager* manager) = 0;
    virtual Date date() const = 0;
    // Sets the page's date (any day of its month, or of its week in week mode) and reloads.
    virtual void setDate(Date date) = 0;
    virtual void reload() = 0;
};

class CalendarWeekView {
public:
    virtual ~CalendarWeekView() = default;
    virtual void setManager(CalendarManager* manager) = 0;
    // The row's Monday; with `markOtherMonth` the days outside `monthDate`'s month are marked.
    virtual void setStartDate(Date startDate, bool markOtherMonth, Date monthDate) = 0;
    virtual Date startDate() const = 0;
};

class CalendarDayView {
public:
    virtual ~CalendarDayView() = default;
    virtual void setManager(CalendarManager* manager) = 0;
    virtual Date date() const = 0;
    virtual void setDate(Date date) = 0;
    virtual void reload() = 0;
    virtual bool isFromAnotherMonth() const = 0;
    virtual void setIsFromAnotherMonth(bool another) = 0;
};

}  // namespace phone
