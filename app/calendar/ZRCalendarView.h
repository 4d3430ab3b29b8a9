#pragma once
// The calendar at the top of the home screen: a dark header with the month title and the
// add-target button, the week-day names, the paging month or week calendar, and the selected
// day's record list with the back-to-today, punch and rest buttons over it. It answers the
// paging calendar's callbacks (its own pages, rows and cells; each cell's look from the day's
// records, asked of its delegate; paging limited to the months since the account began) and
// reports day selection and month changes up the responder chain.
#include <array>
#include <memory>
#include <vector>

#include "app/Foundation/ZRExpandButton.h"
#include "app/calendar/ZRCalendarDot.h"
#include "app/calendar/ZRCalendarManager.h"
#include "app/calendar/ZRCalendarRecordBaseView.h"
#include "app/calendar/ZRHorizontalCalendarView.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"

class ZRCalendarViewDelegate {
public:
    virtual ~ZRCalendarViewDelegate() = default;
    virtual bool hasRecordsWithDate(phone::Date date) = 0;
    virtual std::optional<std::vector<ZRCalendarDot>> recordColorsWithDate(phone::Date date) = 0;
};

class ZRCalendarView : public phone::ImageView, public phone::CalendarDelegate, public phone::ScrollViewDelegate {
public:
    explicit ZRCalendarView(const phone::Rect& frame);
    ~ZRCalendarView() override;

    uint64_t mode() const { return mode_; }
    // 0 month calendar, anything else the week calendar; builds the matching record list.
    void setMode(uint64_t mode);
    ZRCalendarViewDelegate* delegate() const { return delegate_; }
    void setDelegate(ZRCalendarViewDelegate* d) { delegate_ = d; }
    ZRHorizontalCalendarView& calendarContentView() { return *content_; }
    ZRCalendarManager& calendarManager() { return manager_; }
    phone::Date dateSelected() const { return dateSelected_; }
    // Selects the day and moves the calendar to its month (or week).
    void setDateSelected(phone::Date date);
    phone::Date minDate() const { return minDate_; }
    void setMinDate(phone::Date date) { minDate_ = date; }
    ZRCalendarRecordBaseView& recordView() { return *recordView_; }
    phone::Button& punchButton() { return *punchButton_; }
    phone::Rect punchButtonFrame() const { return punchButtonFrame_; }
    phone::Button& restButton() { return *restButton_; }
    phone::Button& todayButton() { return *todayButton_; }
    ZRExpandButton& targetButton() { return *targetButton_; }
    phone::Label& monthLabel() { return *monthLabel_; }

    // Re-colours from the calendar style and re-prepares every day cell.
    void reload();
    // The month title from the centre page; a change raises ZRCalendarDayUpdateMonthEvent.
    void updateMonth();

    void punchButtonClick();
    void restButtonClick();
    void todayButtonClick();
    void targetBtnClick();

    // CalendarDelegate
    std::shared_ptr<phone::View> calendarBuildPageView(phone::CalendarManager&) override;
    std::shared_ptr<phone::View> calendarBuildWeekView(phone::CalendarManager&) override;
    std::shared_ptr<phone::View> calendarBuildDayView(phone::CalendarManager&) override;
    void calendarPrepareDayView(phone::CalendarManager&, phone::View& dayView) override;
    void calendarDidTouchDayView(phone::CalendarManager&, phone::View& dayView) override;
    bool calendarCanDisplayPageWithDate(phone::CalendarManager&, phone::Date date) override;

    // ScrollViewDelegate of the pager
    void scrollViewDidEndDecelerating(phone::ScrollView&) override;
    void scrollViewDidEndScrollingAnimation(phone::ScrollView&) override;

    static const std::array<const char*, 12>& monthNames();

private:
    void raise(const std::string& name);
    void setAddTargetLook(bool iconOnly);

    ZRCalendarViewDelegate* delegate_ = nullptr;
    uint64_t mode_ = 0;
    ZRCalendarManager manager_;
    phone::Date dateSelected_ = phone::Date::now();
    phone::Date minDate_;
    std::shared_ptr<phone::View> header_;
    std::shared_ptr<phone::Label> monthLabel_;
    std::shared_ptr<ZRExpandButton> targetButton_;
    std::vector<std::shared_ptr<phone::Label>> titleLables_;
    std::shared_ptr<ZRHorizontalCalendarView> content_;
    std::shared_ptr<ZRCalendarRecordBaseView> recordView_;
    std::shared_ptr<phone::Button> todayButton_, restButton_, punchButton_;
    phone::Rect punchButtonFrame_;
};
