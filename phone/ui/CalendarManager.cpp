/*
 * Connects the calendar's content view, settings, selection and delegate. Requests for views and
 * page dates go through the delegate manager, which supplies a default when there is no delegate
 * or it returns no view. The page date itself lives in the content view, so date changes and
 * reloads pass through it, and a selection change reloads it.
 */
#include "phone/ui/CalendarManager.h"

#include "phone/foundation/RunLoop.h"
#include "phone/ui/CalendarDayCell.h"
#include "phone/ui/CalendarPage.h"
#include "phone/ui/CalendarWeekRow.h"

namespace phone {

std::shared_ptr<View> CalendarDelegateManager::buildPageView() {
    auto* d = manager_.delegate();
    std::shared_ptr<View> v = d ? d->calendarBuildPageView(manager_) : nullptr;
    return v ? v : std::make_shared<CalendarPage>();
}
std::shared_ptr<View> CalendarDelegateManager::buildWeekView() {
    auto* d = manager_.delegate();
    std::shared_ptr<View> v = d ? d->calendarBuildWeekView(manager_) : nullptr;
    return v ? v : std::make_shared<CalendarWeekRow>();
}
std::shared_ptr<View> CalendarDelegateManager::buildDayView() {
    auto* d = manager_.delegate();
    std::shared_ptr<View> v = d ? d->calendarBuildDayView(manager_) : nullptr;
    return v ? v : std::make_shared<CalendarDayCell>();
}
void CalendarDelegateManager::prepareDayView(View& dayView) {
    if (auto* d = manager_.delegate()) d->calendarPrepareDayView(manager_, dayView);
}
void CalendarDelegateManager::didTouchDayView(View& dayView) {
    if (auto* d = manager_.delegate()) d->calendarDidTouchDayView(manager_, dayView);
}
bool CalendarDelegateManager::canDisplayPageWithDate(Date date) {
    auto* d = manager_.delegate();
    // Without a delegate, paging has no limits.
    return d ? d->calendarCanDisplayPageWithDate(manager_, date) : true;
}
Date CalendarDelegateManager::dateForPreviousPageWithCurrentDate(Date date) {
    auto& h = manager_.dateHelper();
    // One step back is a single week in week mode, however many weeks the page shows.
    return manager_.settings().weekModeEnabled ? h.addToDateWeeks(date, -1) : h.addToDateMonths(date, -1);
}
Date CalendarDelegateManager::dateForNextPageWithCurrentDate(Date date) {
    auto& h = manager_.dateHelper();
    return manager_.settings().weekModeEnabled ? h.addToDateWeeks(date, 1) : h.addToDateMonths(date, 1);
}
void CalendarDelegateManager::didLoadPreviousPage() {
    if (auto* d = manager_.delegate()) d->calendarDidLoadPreviousPage(manager_);
}
void CalendarDelegateManager::didLoadNextPage() {
    if (auto* d = manager_.delegate()) d->calendarDidLoadNextPage(manager_);
}

CalendarManager::CalendarManager() : delegateManager_(*this) {}

void CalendarManager::setContentView(CalendarContentView* view) {
    // Null detaches the view: date() then answers with the current time, and setDate and reload do
    // nothing.
    contentView_ = view;
    if (view) view->setManager(this);
}

Date CalendarManager::date() const { return contentView_ ? contentView_->date() : Date::now(); }

void CalendarManager::setDate(Date date) {
    if (contentView_) contentView_->setDate(date);
}

void CalendarManager::reload() {
    // Setting the date it already has makes the content view refresh without changing page.
    if (contentView_) contentView_->setDate(contentView_->date());
}

void CalendarManager::setSelectedDate(std::optional<Date> date) {
    // Stored before the reload, because day cells read selectedDate() while they reload.
    selectedDate_ = date;
    reload();
}

Date CalendarManager::weekModeSwitchDate() {
    const Date page = date();
    if (!selectedDate_) return page;
    CalendarDateHelper& h = dateHelper_;
    // In month mode a selection on the 20th of the page's month becomes the date to switch around;
    // one in another month is left aside for the page's own date.
    if (!settings_.weekModeEnabled) return h.dateIsTheSameMonthThan(*selectedDate_, page) ? *selectedDate_ : page;
    // A week page may hold several weeks: from the Monday on or before its date.
    const Date first = h.firstWeekDayOfWeek(page);
    const int weeks = settings_.pageViewWeekModeNumberOfWeeks < 1 ? 1 : settings_.pageViewWeekModeNumberOfWeeks;
    // The range includes its first day and excludes its end: two weeks from Monday the 3rd accept
    // the 3rd to the 16th, but not the 17th.
    const bool onPage = h.dateIsEqualOrAfter(*selectedDate_, first) &&
                        !h.dateIsEqualOrAfter(*selectedDate_, h.addToDateWeeks(first, weeks));
    return onPage ? *selectedDate_ : page;
}

void CalendarManager::setWeekModeEnabled(bool enabled, bool animated, std::function<void(bool finished)> completion) {
    if (enabled == settings_.weekModeEnabled) {
        // Posted rather than called, so the completion doesn't run inside this call even when
        // there is nothing to switch.
        if (completion) RunLoop::main().post([completion] { completion(true); });
        return;
    }
    // Must be worked out before the flag changes, since weekModeSwitchDate reads the flag to tell
    // what the page on screen covers.
    const Date around = weekModeSwitchDate();
    settings_.weekModeEnabled = enabled;
    // When the view returns true it has taken over the switch, completion included. On false the
    // date is set directly and the completion is posted below, so it must not be moved into this
    // call.
    if (contentView_ && contentView_->switchWeekMode(around, animated, completion)) return;
    if (contentView_) contentView_->setDate(around);
    if (completion) RunLoop::main().post([completion] { completion(true); });
}

}  // namespace phone
