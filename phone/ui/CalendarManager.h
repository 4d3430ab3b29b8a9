#pragma once
// The paging month/week calendar: a manager that holds the settings, the Monday-first date
// helper and the content view, and hands the program's callbacks (build a page, a week row or
// a day cell; prepare a day cell; a day was touched; may a page be shown) to its delegate.
// The program supplies the views (phone/ui/CalendarViews.h), or takes the ready-made ones
// (CalendarPager, CalendarPage, CalendarWeekRow, CalendarDayCell): a build callback that
// answers nullptr gets the ready-made view. The manager owns none of them. Main thread only.
#include <functional>
#include <memory>
#include <optional>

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

// The program's answers. Every method has a neutral default (a build answering nullptr gets
// the ready-made view).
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
    // The delegate's view, or the ready-made one (CalendarPage, CalendarWeekRow, CalendarDayCell).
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

    // The selected day (none at first). The ready-made day cells set it when touched, before
    // the delegate hears of the touch; setting it reloads, so the selection marks follow.
    std::optional<Date> selectedDate() const { return selectedDate_; }
    void setSelectedDate(std::optional<Date> date);

    // Switches between month pages and week pages. The pages are re-dated around the selected
    // day when it is on the current page, else around the current page's date; the ready-made
    // pager collapses the month page to that day's week row (or opens the week back into its
    // month), animated or at once. `completion` runs once on the main run loop when the switch
    // has ended (finished false when another switch took over). Switching to the mode already
    // set changes nothing and completes.
    void setWeekModeEnabled(bool enabled, bool animated = false,
                            std::function<void(bool finished)> completion = nullptr);
    bool isWeekModeEnabled() const { return settings_.weekModeEnabled; }
    // Tells a menu of the pages' dates and the relative scroll position; without a menu it has
    // nothing to do.
    void updateMenuDates(Date left, Date centre, Date right) { (void)left; (void)centre; (void)right; }
    void updateMenuScroll(double fraction, int pageMode) { (void)fraction; (void)pageMode; }

private:
    // The date the pages are re-dated around when the mode switches (see setWeekModeEnabled).
    Date weekModeSwitchDate();

    CalendarDelegate* delegate_ = nullptr;
    CalendarSettings settings_;
    CalendarDateHelper dateHelper_;
    CalendarDelegateManager delegateManager_;
    CalendarContentView* contentView_ = nullptr;
    View* menuView_ = nullptr;
    std::optional<Date> selectedDate_;
};

}  // namespace phone
