#pragma once
// The ready-made content view of the paging calendar: three pages side by side in a paging
// scroll view (the previous, current and next month, or week), re-dated and rotated as the
// user pages, so any number of pages is browsed with three page views. A page that the
// delegate may not show is left out of the scrolled content (and hidden when the settings say
// so), so neither a swipe nor the animated calls reach it. When a swipe or an animated move
// comes to rest one page away, the pages rotate and the delegate hears of it.
//
// When the manager's week mode changes, the pager changes its own height (its top stays): a
// month page slides up to the week row of the day it collapses to while the pager shrinks to
// the week page's height (its rows keep their month height), and a week opens back into its
// month the other way, to the height the pager had as a month; both over
// kWeekModeSwitchDuration on the view animation clock (phone/ui/Animation.h). The pages keep
// their month height during the move and take the pager's height at its end.
//
// The scroll view's delegate is the pager; programs follow paging through the manager's
// delegate (calendarDidLoadPreviousPage / NextPage).
#include <functional>
#include <memory>

#include "phone/ui/CalendarViews.h"
#include "phone/ui/ScrollView.h"

namespace phone {

class CalendarPager : public View, public CalendarContentView, private ScrollViewDelegate {
public:
    static constexpr double kWeekModeSwitchDuration = 0.3;

    explicit CalendarPager(const Rect& frame = Rect());
    ~CalendarPager() override;

    void setManager(CalendarManager* manager) override;
    Date date() const override { return date_; }
    void setDate(Date date) override;
    // Rotate by one page at once; nothing when that neighbour may not be shown.
    void loadPreviousPage() override;
    void loadNextPage() override;
    // Scroll one page over (ScrollView::kScrollAnimationDuration); the pages rotate when the
    // scroll ends. Nothing when that neighbour may not be shown or the mode is switching.
    void loadPreviousPageWithAnimation() override;
    void loadNextPageWithAnimation() override;
    bool switchWeekMode(Date date, bool animated, std::function<void(bool finished)> completion) override;

    ScrollView& scrollView() { return *scroll_; }
    View* previousPage() const { return left_.get(); }
    View* currentPage() const { return centre_.get(); }
    View* nextPage() const { return right_.get(); }
    bool canShowPreviousPage() const { return canPrevious_; }
    bool canShowNextPage() const { return canNext_; }
    bool isSwitchingWeekMode() const { return switching_; }

    void layoutSubviews() override;

private:
    void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView&) override;
    void scrollViewDidEndScrollingAnimation(ScrollView&) override;
    void turnPage(bool forward);
    // A scroll came to rest: rotate when it rests on a neighbour.
    void settle();
    void updateNeighbours();
    // Page frames, content size and, with `recentre`, the offset of the current page.
    void placePages(bool recentre);
    double currentPageX() const;
    double pageHeight() const;
    void tellMenu();

    CalendarManager* manager_ = nullptr;
    Date date_;
    std::shared_ptr<ScrollView> scroll_;
    std::shared_ptr<View> left_, centre_, right_;
    bool canPrevious_ = false, canNext_ = false;
    Size lastSize_;
    // While the week mode switches, the pages keep this height.
    bool switching_ = false;
    Date switchDate_;
    double switchPageHeight_ = 0;
    // The height as a month, kept for the way back from week mode (0 before the first switch).
    double monthHeight_ = 0;
    int switchGeneration_ = 0;
};

}  // namespace phone
