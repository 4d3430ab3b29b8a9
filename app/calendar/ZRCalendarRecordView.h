#pragma once
// The day record list under the month calendar: horizontal pages of four tiles (at most three
// pages), a page indicator, an extra empty "keep punching" page when today's last page is full,
// and the one-time tip that offers the week calendar when a day gets crowded.
#include <memory>

#include "app/calendar/ZRCalendarRecordBaseView.h"
#include "phone/ui/PageControl.h"

class ZRCalendarRecordView : public ZRCalendarRecordBaseView {
public:
    static constexpr size_t kCardsPerPage = 4;
    static constexpr int kMaxPages = 3;

    explicit ZRCalendarRecordView(const phone::Rect& frame);

    phone::PageControl& pageControl() { return *pageControl_; }
    void scrollToNextPage() override;
    void newCardAdd() override;
    void showWeekModeTipsIfNeed();
    bool isLastPage() const;
    void layoutSubviews() override;

    // ScrollViewDelegate
    void scrollViewDidScroll(phone::ScrollView&) override;
    void scrollViewDidEndDecelerating(phone::ScrollView& s) override { scrollViewDidEndScrollingAnimation(s); }
    void scrollViewDidEndScrollingAnimation(phone::ScrollView&) override;

protected:
    phone::Rect cardFrameAtIndex(size_t index) const override;
    void updateContentSize() override;
    void updateEmptyViewStatus() override;
    void applyButtons(Moment moment) override;
    phone::Rect followerFrame(const phone::Rect& current, const phone::Rect& before) const override;
    phone::Rect punchEmptyCardFrame() const override;
    int punchAnimateDirection() const override { return 0; }
    phone::View* editMaskParent() override { return scrollView_.get(); }

private:
    // The month list's part: the empty view's place, paging and the page indicator.
    void commonInit();
    float cardWidth() const;
    double margin() const;
    std::shared_ptr<phone::PageControl> pageControl_;
    bool lastReloadSameDay_ = false;
};
