#pragma once
// The paging month/week calendar: a manager that holds the settings, the Monday-first date
// helper and the content view, and hands the program's callbacks (build a page, a week row or
// a day cell; prepare a day cell; a day was touched; may a page be shown) to its delegate.
// The program supplies the views (phone/ui/CalendarViews.h); the manager owns none of them.
// Main thread only.
#include <memory>

#include "phone/foundation/Date.h"
#include "phone/ui/CalendarDateHelper.h"
#include "phone/ui/CalendarViews.h"
#include "phone/ui/View.h"

namespace phone {

class CalendarManager;

struct CalendarSettings {
    // 0 one-letter week-day names, 1 short, 2 full (for a page's own week-day header).
    int weekDayFormat = 0;
    // Week rows per month page; 0 takes as many as the month touches.
    int weeksPerPage = 6;
    // Pages draw a week-day header of their own.
    bool pageViewHaveWeekDaysView = true;
    // Pages that may not be shown are hidden (else only skipped).
    bool pageViewHideWhenPossible = false;
    // One week per page instead of one month.
    bool weekModeEnabled = false;
    // Week rows per page in week mode.
    int pageViewWeekModeNumberOfWeeks = 1;
};

// The program's answers. Every method has a neutral default.
class CalendarDelegate {
public:
    virtual ~CalendarDelegate() = default;
    virtual std::shared_ptr<View> calendarBuildPageView(CalendarManager&) { return nullptr; }
    virtual std::shared_ptr<View> calendarBuildWeekView(CalendarManager&) { return nullptr; }
    virtual std::shared_ptr<View> calendarBuildDayView(CalendarManager&) { return nullptr; }
    virtual void calendarPrepareDayView(CalendarManager&, View& dayView) { (void)dayView; }
    virtual void calendarDidTouchDayView(CalendarManager&, View& dayView) { (void)dayView; }
    virtual bool calendarCanDisplayPageWithDate(CalendarManager&, Date date) { (void)date; return true; }
    virtual void calendarDidLoadPreviousPage(CalendarManager&) {}
    virtual void calendarDidLoadNextPage(CalendarManager&) {}
};

// Forwards to the delegate, with the defaults when there is none, and knows the dates of the
// neighbouring pages.
class CalendarDelegateManager {
public:
    explicit CalendarDelegateManager(CalendarManager& manager) : manager_(manager) {}
    std::shared_ptr<View> buildPageView();
    std::shared_ptr<View> buildWeekView();
    std::shared_ptr<View> buildDayView();
    void prepareDayView(View& dayView);
    void didTouchDayView(View& dayView);
    bool canDisplayPageWithDate(Date date);
    // One month earlier / later, or one week in week mode.
    Date dateForPreviousPageWithCurrentDate(Date date);
    Date dateForNextPageWithCurrentDate(Date date);
    void didLoadPreviousPage();
    void didLoadNextPage();

private:
    CalendarManager& manager_;
};

class CalendarManager {
public:
    CalendarManager();
    virtual ~CalendarManager() = default;
    CalendarManager(const CalendarManager&) = delete;
    CalendarManager& operator=(const CalendarManager&) = delete;

    CalendarDelegate* delegate() const { return delegate_; }
    void setDelegate(CalendarDelegate* d) { delegate_ = d; }
    CalendarSettings& settings() { return settings_; }
    CalendarDateHelper& dateHelper() { return dateHelper_; }
    CalendarDelegateManager& delegateManager() { return delegateManager_; }

    // The pager; giving it one hands it this manager. Not owned.
    CalendarContentView* contentView() const { return contentView_; }
    void setContentView(CalendarContentView* view);
    // A menu strip of page titles is not drawn here; the slot only keeps what a program set.
    View* menuView() const { return menuView_; }
    void setMenuView(View* view) { menuView_ = view; }

    // The content view's date (now when there is no content view).
    Date date() const;
    // Moves the content view to that date's page (its neighbours are rebuilt).
    void setDate(Date date);
    // Re-dates the pages at the current date, so every day cell is prepared again.
    void reload();
    // Tells a menu of the pages' dates and the relative scroll position; without a menu it has
    // nothing to do.
    void updateMenuDates(Date left, Date centre, Date right) { (void)left; (void)centre; (void)right; }
    void updateMenuScroll(double fraction, int pageMode) { (void)fraction; (void)pageMode; }

private:
    CalendarDelegate* delegate_ = nullptr;
    CalendarSettings settings_;
    CalendarDateHelper dateHelper_;
    CalendarDelegateManager delegateManager_;
    CalendarContentView* contentView_ = nullptr;
    View* menuView_ = nullptr;
};

}  // namespace phone
