/*
 * Lays out a day's cards in horizontal pages and keeps the page dots, the empty picture and the
 * punch and rest buttons in line with the card count and the visible page. Content size and page
 * count come from the tile views, while the empty picture and the buttons go by the data source.
 * Scrolling updates the dots first; when the scroll animation ends, the empty picture and buttons
 * follow, unless the list is being edited. The buttons may be null and are tested before most
 * uses.
 */
#include "app/calendar/ZRCalendarRecordView.h"

#include <cmath>

#include "app/Category/DeviceHelper.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/Services/ZRAnalysisService.h"
#include "app/Foundation/ZRCalendarModeTips.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"

ZRCalendarRecordView::ZRCalendarRecordView(const phone::Rect& frame) : ZRCalendarRecordBaseView(frame) { commonInit(); }

void ZRCalendarRecordView::commonInit() {
    const double s = DeviceHelper::adaptScale();
    const double w = bounds().width(), h = bounds().height();
    emptyView_->setFrame(phone::Rect(14, h - 124 * s, 219 * s, 124 * s));
    scrollView_->setPagingEnabled(true);
    pageControl_ = std::make_shared<phone::PageControl>(phone::Rect(0, h - 16, w, 16));
    pageControl_->setPageIndicatorTintColor(phone::Color::black().withAlpha(0.2));
    pageControl_->setCurrentPageIndicatorTintColor(phone::Color::black().withAlpha(0.5));
    pageControl_->setHidden(true);
    if (s < 1) {
        pageControl_->setTransform(phone::AffineTransform::scale(0.6, 0.6));
        pageControl_->setCenter(phone::Point(pageControl_->center().x, pageControl_->center().y + 3));
    }
    pageControl_->setUserInteractionEnabled(false);
    addSubview(pageControl_);
}

// Four cards and five gaps of 10 fill the width: at 330 points, (330 - 50) / 4 = 70.
float ZRCalendarRecordView::cardWidth() const { return (float(bounds().width()) - 50.0f) / 4.0f; }
double ZRCalendarRecordView::margin() const { return DeviceHelper::iPhone5() ? 10 : 16; }

// The index splits into a page and a slot on it. With four cards to a page and a width of 330,
// index 5 is page 1, slot 1, so x = 330 + 10 + 80 = 420.
phone::Rect ZRCalendarRecordView::cardFrameAtIndex(size_t i) const {
    const double w = cardWidth(), W = bounds().width(), m = margin();
    const size_t p = i / kCardsPerPage, j = i % kCardsPerPage;
    return phone::Rect(double(p) * W + 10 + (w + 10) * double(j), m, w, bounds().height() - 2 * m);
}

phone::Rect ZRCalendarRecordView::followerFrame(const phone::Rect& current, const phone::Rect& before) const {
    // Only x is taken from the card before; y and size stay its own, so a follower moves sideways
    // without changing shape.
    return phone::Rect(before.x(), current.y(), current.width(), current.height());
}

// Gives the next free slot relative to its own page: unlike cardFrameAtIndex, x carries no page
// offset. With five tiles and four to a page the slot is 1.
phone::Rect ZRCalendarRecordView::punchEmptyCardFrame() const {
    const size_t k = itemViews_.size();
    const size_t j = k <= 3 ? k : k % kCardsPerPage;
    const double w = cardWidth(), m = margin();
    return phone::Rect(10 + (w + 10) * double(j), m, w, bounds().height() - 2 * m);
}

void ZRCalendarRecordView::layoutSubviews() {
    ZRCalendarRecordBaseView::layoutSubviews();
    // The mask covers the whole scrollable content, not just the visible page, and so must follow
    // the content size; updateContentSize sets it again for the same reason.
    editMask_->setFrame(phone::Rect(0, 0, scrollView_->contentSize().width, scrollView_->bounds().height()));
    cardSize_ = phone::Size(cardWidth(), bounds().height() - (DeviceHelper::iPhone5() ? 20 : 32));
}

void ZRCalendarRecordView::updateContentSize() {
    const size_t k = itemViews_.size();
    int pages = std::max<int>(1, int((k + kCardsPerPage - 1) / kCardsPerPage));
    // Today, a full last page gets a blank one after it for the next card: with four to a page, 4
    // cards give 2 pages and 5 cards also give 2. An empty day keeps one page, and kMaxPages caps
    // the total.
    if (isToday() && k > 0 && k % kCardsPerPage == 0) ++pages;
    pages = std::min(pages, kMaxPages);
    const double W = scrollView_->bounds().width(), H = scrollView_->bounds().height();
    scrollView_->setContentSize(phone::Size(pages * W, H));
    editMask_->setFrame(phone::Rect(0, 0, pages * W, H));
    // Read before the new count is set, because the comparison below needs the old one.
    const int oldPages = pageControl_->numberOfPages();
    pageControl_->setNumberOfPages(pages);
    if (pages <= 1) {
        pageControl_->setHidden(true);
        return;
    }
    pageControl_->setHidden(false);
    // Reloading the same day keeps the page the user is on; another day starts from the first dot,
    // and today's rest button then shows "左滑".
    if (reloadSameDate_) {
        const int page = W > 0 ? int(std::floor(scrollView_->contentOffset().x / W)) : 0;
        if (page != pageControl_->currentPage() || oldPages != pages) pageControl_->setCurrentPage(page);
    } else {
        pageControl_->setCurrentPage(0);
        if (isToday() && restButton_) {
            restButton_->setHidden(false);
            restButton_->setTitle(std::string("左滑"));
        }
    }
}

void ZRCalendarRecordView::updateEmptyViewStatus() {
    const size_t n = dataSource_.size();
    const double W = scrollView_->bounds().width();
    if (n == 0) {
        emptyView_->setImage(isToday() ? phone::imageNamed("pic_no_card")
                             : isLaterDay() ? nullptr
                                            : phone::imageNamed("pic_no_card_past"));
        emptyView_->setAlpha(0.95);
        emptyView_->setHidden(false);
        return;
    }
    // This is the blank page behind full ones: with four cards at a page width of 330, it is
    // reached at an offset of 330. The hidden test inside keeps repeated calls from restarting the
    // fade.
    if (isToday() && n <= 11 && n % kCardsPerPage == 0 &&
        scrollView_->contentOffset().x >= double(n / kCardsPerPage) * W) {
        if (emptyView_->isHidden()) {
            emptyView_->setImage(phone::imageNamed("pic_keep_punch"));
            emptyView_->setHidden(false);
            emptyView_->setAlpha(0);
            auto empty = emptyView_;
            phone::animateWithDuration(0.2, [empty] { empty->setAlpha(0.95); });
        }
        return;
    }
    if (emptyView_->isHidden()) return;
    auto empty = emptyView_;
    phone::animateWithDuration(
        0.2, [empty] { empty->setAlpha(0); },
        [empty](bool) {
            // Hiding waits for the fade to finish, and the alpha goes back to 0.95 so that the
            // next showing doesn't start out invisible.
            empty->setHidden(true);
            empty->setAlpha(0.95);
        });
}

bool ZRCalendarRecordView::isLastPage() const {
    return pageControl_->currentPage() + 1 >= pageControl_->numberOfPages();
}

// Sets both buttons for a given moment. On a full day the rest button reads "休息" and the punch
// button is hidden; below that limit, the punch button belongs to the last page, where the free
// slot is, and the rest button reads "左滑".
void ZRCalendarRecordView::applyButtons(Moment moment) {
    const size_t n = dataSource_.size();
    phone::Button* punch = punchButton_;
    phone::Button* rest = restButton_;
    auto restTitle = [rest]() { return rest ? rest->titleForState(phone::ControlStateNormal).value_or("") : ""; };
    auto setRest = [rest](bool shown, const std::string& title) {
        if (!rest) return;
        rest->setHidden(!shown);
        rest->setTitle(title);
    };
    auto setPunch = [punch](bool shown) {
        if (punch) punch->setHidden(!shown);
    };
    const bool today = isToday();
    switch (moment) {
    case Moment::RebuildInPlace:
    case Moment::NewDay:
        if (!today) {
            // An empty title marks the buttons as already swapped out, so swapOut doesn't run
            // again when moving between two other days.
            if (!restTitle().empty()) {
                if (rest) rest->setTitle(std::string());
                swapOut();
            }
        } else if (n >= kMaxItemViews) {
            setRest(true, "休息");
            setPunch(false);
        } else if (moment == Moment::RebuildInPlace) {
            // With at most three cards the free slot is on the first page, so there is nothing to
            // swipe to and the rest button stays hidden.
            if (n <= 3) {
                setPunch(true);
                setRest(false, "左滑");
            } else {
                setPunch(isLastPage());
                setRest(true, "左滑");
            }
        } else if (n <= 3) {
            if (rest) rest->setTitle(std::string("左滑"));
            swapIn();
        } else {
            setPunch(false);
            setRest(true, "左滑");
        }
        break;
    case Moment::PageChangeEnds:
        if (!today || n >= kMaxItemViews || !punch) break;
        if (isLastPage()) {
            // The hidden tests here and below let the pop run only on a real change, not after
            // each scroll.
            if (punch->isHidden()) popIn(punch);
        } else if (!punch->isHidden()) {
            popOut(punch);
        }
        break;
    case Moment::EditEnds:
        if (today && n < kMaxItemViews) {
            setRest(true, "左滑");
            if (isLastPage()) popIn(punch);
            else setPunch(false);
        } else if (today) {
            if (rest) rest->setTitle(std::string("休息"));
            setPunch(false);
            popIn(rest);
        } else {
            popIn(rest);
        }
        break;
    case Moment::EditStarts: break;
    }
}

void ZRCalendarRecordView::scrollViewDidScroll(phone::ScrollView& s) {
    const double W = s.bounds().width();
    // The division is cut down, so a page counts only once its left edge is reached: 1.9 pages
    // gives page 1. The width test avoids dividing by zero before layout.
    if (W > 0) pageControl_->setCurrentPage(int(s.contentOffset().x / W));
}

void ZRCalendarRecordView::scrollViewDidEndScrollingAnimation(phone::ScrollView& s) {
    scrollViewDidScroll(s);
    if (editing_) return;
    updateEmptyViewStatus();
    // A visible rest button with a title other than "左滑" is not a swipe hint, so the page change
    // leaves the buttons alone.
    if (restButton_ && !restButton_->isHidden() &&
        restButton_->titleForState(phone::ControlStateNormal).value_or("") != "左滑")
        return;
    applyButtons(Moment::PageChangeEnds);
}

void ZRCalendarRecordView::scrollToNextPage() {
    const float x = float(scrollView_->contentOffset().x) + float(scrollView_->bounds().width());
    // On the last page x equals the content width and the strict comparison stops the scroll: with
    // two pages of 330, 330 passes but 660 does not.
    if (x < scrollView_->contentSize().width) scrollView_->setContentOffset(phone::Point(x, 0), true);
}

void ZRCalendarRecordView::newCardAdd() {
    showWeekModeTipsIfNeed();
    showLongPressTipsIfNeed();
}

void ZRCalendarRecordView::showWeekModeTipsIfNeed() {
    auto& defaults = phone::UserDefaults::standard();
    if (!defaults.objectForKey("ZRWeekModeTipsKey").is_null()) return;
    ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::CalendarPunchFourCardFlipClick);
    // The key is written after this check, so a short list doesn't use up the single showing of
    // the tip.
    if (dataSource_.size() <= 3) return;
    defaults.setInteger("ZRWeekModeTipsKey", 1);
    defaults.synchronize();
    ZRPopupQueue::sharedQueue().addView(std::make_shared<ZRAlertView>("卡片太多了？换个模式管理卡片", "换周历", std::nullopt, [] {
        ZRCalendarModeTips::setCalendarMode(1);
        if (!ZRCalendarModeTips::settingTipShown()) ZRCalendarModeTips::showSettingTip();
    }));
}
