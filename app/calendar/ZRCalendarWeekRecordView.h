#pragma once
// The day record list under the week calendar: a vertically scrolling grid of three columns,
// no pages, no keep-punching page and no week-mode tip.
#include "app/calendar/ZRCalendarRecordBaseView.h"

class ZRCalendarWeekRecordView : public ZRCalendarRecordBaseView {
public:
    explicit ZRCalendarWeekRecordView(const phone::Rect& frame);
    void newCardAdd() override;
    void layoutSubviews() override;

protected:
    phone::Rect cardFrameAtIndex(size_t index) const override;
    void updateContentSize() override;
    void updateEmptyViewStatus() override;
    void applyButtons(Moment moment) override;
    phone::Rect followerFrame(const phone::Rect&, const phone::Rect& before) const override { return before; }
    void deletionDidFinish() override { updateContentSize(); }
    phone::Rect punchEmptyCardFrame() const override { return phone::Rect(); }
    int punchAnimateDirection() const override { return 1; }
    phone::View* editMaskParent() override { return this; }
};
