/*
 * Lays out a day's records for the week calendar in rows of three, and picks the background
 * picture and the states of the punch and rest buttons from the kind of day and the number of
 * records. The records, item views and buttons are state shared with ZRCalendarRecordBaseView.
 * updateContentSize measures the last item view, so the items need their frames first, and
 * newCardAdd in turn scrolls by that content size.
 */
#include "app/calendar/ZRCalendarWeekRecordView.h"

#include "app/Category/DeviceHelper.h"
#include "phone/ui/ImageNamed.h"

ZRCalendarWeekRecordView::ZRCalendarWeekRecordView(const phone::Rect& frame) : ZRCalendarRecordBaseView(frame) {
    const double s = DeviceHelper::adaptScale();
    emptyView_->setFrame(phone::Rect(14, bounds().height() - 124 * s, 219 * s, 124 * s));
    scrollView_->setPagingEnabled(false);
}

// The four gaps share the width that three cards leave. At scale 1 and width 320 the gap is (320 -
// 234) / 4 = 21.5, so index 4 (column 1, row 1) lands at x 121, y 166.
phone::Rect ZRCalendarWeekRecordView::cardFrameAtIndex(size_t i) const {
    const double s = DeviceHelper::adaptScale();
    const double c = 78 * s, h = 106 * s, g = (bounds().width() - 3 * c) / 4;
    return phone::Rect(g + (c + g) * double(i % 3), 40 + (h + 20) * double(i / 3), c, h);
}

void ZRCalendarWeekRecordView::layoutSubviews() {
    ZRCalendarRecordBaseView::layoutSubviews();
    editMask_->setFrame(bounds());
    cardSize_ = phone::Size((float(bounds().width()) - 50.0f) / 4.0f,
                            bounds().height() - (DeviceHelper::iPhone5() ? 20 : 32));
}

void ZRCalendarWeekRecordView::updateContentSize() {
    // The last item view is in the lowest row, so its bottom edge bounds the whole grid; with no
    // items the height is just the 17 points of padding.
    const double bottom = itemViews_.empty() ? 0 : itemViews_.back()->frame().maxY();
    scrollView_->setContentSize(phone::Size(scrollView_->bounds().width(), bottom + 17));
}

void ZRCalendarWeekRecordView::updateEmptyViewStatus() {
    const size_t n = dataSource_.size();
    // A fourth record opens a second row, and from there on the picture is hidden.
    if (n > 3) {
        emptyView_->setHidden(true);
        return;
    }
    const double s = DeviceHelper::adaptScale(), W = bounds().width(), H = bounds().height();
    std::string picture;
    double x, w, h;
    if (isToday() && n == 0) {
        picture = "pic_week_punch_empty", x = (W - 255 * s) / 2, w = 255 * s, h = 165 * s;
    } else if (isToday()) {
        // The x offset minus the width gives the right margin: 20 scaled points here and for a
        // later day, 30 for a past day.
        picture = "pic_week_punch", x = W - 200 * s, w = 180 * s, h = 100 * s;
    } else if (isLaterDay()) {
        picture = "pic_week_schedule", x = W - 198 * s, w = 178 * s, h = 100 * s;
    } else {
        picture = "pic_week_pass", x = W - 219 * s, w = 189 * s, h = 100 * s;
    }
    emptyView_->setImage(phone::imageNamed(picture));
    emptyView_->setFrame(phone::Rect(x, H - h, w, h));
    emptyView_->setAlpha(0.95);
    emptyView_->setHidden(false);
}

void ZRCalendarWeekRecordView::applyButtons(Moment moment) {
    const size_t n = dataSource_.size();
    phone::Button* punch = punchButton_;
    phone::Button* rest = restButton_;
    const bool today = isToday();
    auto full = [&] {
        if (rest) {
            rest->setHidden(false);
            rest->setTitle(std::string("休息"));
        }
        if (punch) punch->setHidden(true);
    };
    // The swap runs only while the punch button is still visible, so going from one other day to
    // the next does not repeat it.
    auto otherDay = [&] {
        if (rest) rest->setTitle(std::string());
        if (punch && !punch->isHidden()) {
            if (rest) rest->setHidden(false);
            swapOut();
        }
    };
    switch (moment) {
    case Moment::RebuildInPlace:
        if (!today) otherDay();
        else if (n >= kMaxItemViews) full();
        else if (punch) punch->setHidden(false);
        break;
    case Moment::NewDay:
        if (!today) {
            otherDay();
        } else if (n >= kMaxItemViews) {
            full();
        } else {
            if (rest) rest->setTitle(std::string());
            // A punch button that is already visible is left alone, so showing today again starts
            // no second swap.
            if (punch && punch->isHidden()) swapIn();
        }
        break;
    case Moment::EditEnds:
        if (today && n < kMaxItemViews) {
            if (rest) {
                rest->setTitle(std::string());
                rest->setHidden(false);
            }
            if (punch) punch->setHidden(false);
        } else if (today) {
            if (rest) rest->setTitle(std::string("休息"));
            if (punch) punch->setHidden(true);
            popIn(rest);
        } else {
            popIn(rest);
        }
        break;
    default: break;
    }
}

void ZRCalendarWeekRecordView::newCardAdd() {
    showLongPressTipsIfNeed();
    // The seventh record opens a third row. The target offset comes from the current content size,
    // so the new card is scrolled into view only if updateContentSize has already counted it.
    if (dataSource_.size() > 6)
        scrollView_->setContentOffset(
            phone::Point(0, scrollView_->contentSize().height - scrollView_->bounds().height()), true);
}
