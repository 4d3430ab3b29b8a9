#pragma once
// The home calendar's pager: a horizontally paging scroll view with exactly three pages (the
// previous, current and next month, or week) that are re-dated and rotated as the user pages,
// so any number of months is browsed with three page views. Pages switch only when told that a
// scroll ended (viewDidScroll); its own layout never loads pages.
//
// Page modes (which neighbours may be shown), W the width:
//   0 both: content 3W, pages at 0, W, 2W, offset W
//   1 neither: content W, pages at -W, 0, W, offset 0
//   2 only the previous: content 2W, pages at 0, W, 2W, offset W
//   3 only the next: content 2W, pages at -W, 0, W, offset 0
#include <memory>

#include "phone/ui/CalendarViews.h"
#include "phone/ui/ScrollView.h"

class ZRHorizontalCalendarView : public phone::ScrollView, public phone::CalendarContentView {
public:
    explicit ZRHorizontalCalendarView(const phone::Rect& frame);

    void setManager(phone::CalendarManager* manager) override;
    phone::Date date() const override { return date_; }
    void setDate(phone::Date date) override;
    void loadPreviousPage() override;
    void loadNextPage() override;
    void loadPreviousPageWithAnimation() override;
    void loadNextPageWithAnimation() override;

    // After a deceleration or an animated scroll ended: loads a neighbour past the threshold.
    void viewDidScroll();
    int pageMode() const { return pageMode_; }
    phone::View* leftView() const { return left_.get(); }
    phone::View* centerView() const { return centre_.get(); }
    phone::View* rightView() const { return right_.get(); }

    void layoutSubviews() override;

private:
    // loadPreviousPage and loadNextPage: one page back or on.
    void turnPage(bool forward);
    void updatePageMode();
    void repositionViews();
    void resizeViewsIfWidthChanged();
    void updateManagerForViews();
    void updateMenuDates();
    void setPageXs(double left, double centre, double right);
    // After a page load: the page frames and content width of the new mode, the offset moved
    // by that many page widths (only in the modes with a page before the current one).
    void placeAfterPageLoad(int offsetPages);
    static phone::Date pageDate(const std::shared_ptr<phone::View>& page);
    static void setPageDate(const std::shared_ptr<phone::View>& page, phone::Date date);
    static void reloadPage(const std::shared_ptr<phone::View>& page);

    phone::CalendarManager* manager_ = nullptr;
    phone::Date date_;
    std::shared_ptr<phone::View> left_, centre_, right_;
    int pageMode_ = 0;
    phone::Size lastSize_;
};
