#include "phone/ui/CalendarManager.h"

namespace phone {

std::shared_ptr<View> CalendarDelegateManager::buildPageView() {
    auto* d = manager_.delegate();
    return d ? d->calendarBuildPageView(manager_) : nullptr;
}
std::shared_ptr<View> CalendarDelegateManager::buildWeekView() {
    auto* d = manager_.delegate();
    return d ? d->calendarBuildWeekView(manager_) : nullptr;
}
std::shared_ptr<View> CalendarDelegateManager::buildDayView() {
    auto* d = manager_.delegate();
    return d ? d->calendarBuildDayView(manager_) : nullptr;
}
void CalendarDelegateManager::prepareDayView(View& dayView) {
    if (auto* d = manager_.delegate()) d->calendarPrepareDayView(manager_, dayView);
}
void CalendarDelegateManager::didTouchDayView(View& dayView) {
    if (auto* d = manager_.delegate()) d->calendarDidTouchDayView(manager_, dayView);
}
bool CalendarDelegateManager::canDisplayPageWithDate(Date date) {
    auto* d = manager_.delegate();
    return d ? d->calendarCanDisplayPageWithDate(manager_, date) : true;
}
Date CalendarDelegateManager::dateForPreviousPageWithCurrentDate(Date date) {
    auto& h = manager_.dateHelper();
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
    contentView_ = view;
    if (view) view->setManager(this);
}

Date CalendarManager::date() const { return contentView_ ? contentView_->date() : Date::now(); }

void CalendarManager::setDate(Date date) {
    if (contentView_) contentView_->setDate(date);
}

void CalendarManager::reload() {
    if (contentView_) contentView_->setDate(contentView_->date());
}

}  // namespace phone
