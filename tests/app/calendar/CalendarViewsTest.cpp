// The home calendar's pager, pages and day list, and the progress bar of the tiles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/Category/ZRDateHelper.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/calendar/ZRCalendarDayView.h"
#include "app/calendar/ZRCalendarPageView.h"
#include "app/calendar/ZRCalendarRecordView.h"
#include "app/calendar/ZRCalendarRecordItemView.h"
#include "app/calendar/ZRProgressView.h"
#include "phone/ui/GestureRecognizer.h"
#include "tests/app/calendar/HomeFixture.h"

using namespace zestrel::testing;
using Demo = ZRCalendarDemoData;

namespace {

// Reaches into the pager of the home screen. Both helpers work on what showHome() has built, so a
// test calls that first.
class CalendarViewsTest : public HomeTest {
protected:
    ZRHorizontalCalendarView& pager() { return home->calendarView().calendarContentView(); }
    // Gives the month a page stands for, such as "2017-06", or an empty string if the view is not
    // a calendar page, so a wrong view fails the comparison instead of crashing.
    std::string pageMonth(phone::View* page) {
        auto* p = dynamic_cast<ZRCalendarPageView*>(page);
        return p ? phone::DateFormatter("yyyy-MM").stringFromDate(p->date()) : "";
    }
};

TEST_F(CalendarViewsTest, TheFirstMonthOfTheAccountCannotPageBackAndPagingForwardKeepsThePageInView) {
    // Today is 15 June 2017 in these tests, so an account made on 10 June has the current month as
    // its first. The user must be stored before the home screen is built from it.
    user->createTime = "2017-06-10";
    ZRDataService::sharedService().updateUser(user);
    showHome();
    auto& p = pager();
    const double W = p.bounds().width();
    // Mode 3 has no page before the centre one: the hidden left page lies at -W and the centre at
    // 0, where scrolling cannot reach further back.
    EXPECT_EQ(p.pageMode(), 3);
    EXPECT_TRUE(p.leftView()->isHidden());
    EXPECT_EQ(p.leftView()->frame().x(), -W);
    EXPECT_EQ(p.contentOffset().x, 0);
    p.loadPreviousPageWithAnimation();  // nothing before the first month
    advance(0.5);
    EXPECT_EQ(pageMonth(p.centerView()), "2017-06");
    // Drag less than half a page: nothing loads.
    p.setContentOffset(phone::Point(W * 0.4, 0));
    p.viewDidScroll();
    EXPECT_EQ(pageMonth(p.centerView()), "2017-06");
    // One page on: July in the centre, at offset W (mode 0 now), no jump.
    p.setContentOffset(phone::Point(W, 0));
    p.viewDidScroll();
    // In mode 0 there is a page on either side and the centre lies at W. Coming from mode 3, July
    // already stands at W, so the offset needs no correction; from mode 0 the next page stands at
    // 2W, so pages and offset move back by W together.
    EXPECT_EQ(p.pageMode(), 0);
    EXPECT_EQ(pageMonth(p.centerView()), "2017-07");
    EXPECT_EQ(p.contentOffset().x, W);
    EXPECT_EQ(p.centerView()->frame().x(), W);
    // Once more from mode 0: the offset comes back from 2W to W.
    p.setContentOffset(phone::Point(2 * W, 0));
    p.viewDidScroll();
    EXPECT_EQ(pageMonth(p.centerView()), "2017-08");
    EXPECT_EQ(p.contentOffset().x, W);
}

TEST_F(CalendarViewsTest, PagingChangesTheMonthTitleAndRecordsButKeepsTheDayList) {
    Demo::addCheckIn("100", 0, 9, 30);
    // 31 days before 15 June is 15 May, which puts this record on the previous page.
    Demo::addCheckIn("101", -31, 9, 30);
    showHome();
    auto& cal = home->calendarView();
    EXPECT_EQ(cal.monthLabel().text(), "六月 2017");
    auto& p = pager();
    p.loadPreviousPageWithAnimation();
    advance(0.5);
    EXPECT_EQ(cal.monthLabel().text(), "五月 2017");
    // Paging changes the month in view but not the selected day, so today's records and the list
    // below stay as they were.
    EXPECT_EQ(home->todayRecords().size(), 1u);
    EXPECT_EQ(cal.recordView().dataSource().size(), 1u);  // still today's list
    bool found = false;
    for (const auto& c : home->cardRecords()) found = found || c->date == "2017-04-15";
    EXPECT_FALSE(found);  // March 2017's window is not loaded; April and May are
}

TEST_F(CalendarViewsTest, MonthPagesNeedAsManyRowsAsTheMonthTouches) {
    showHome();
    auto& helper = home->calendarView().calendarManager().dateHelper();
    // Weeks begin on Monday, so the rows are the blank days before the 1st plus the month's days,
    // divided by 7 and rounded up. February 2010 starts on a Monday: 28 / 7 = 4. June 2017 starts
    // on a Thursday: 3 + 30 = 33 gives 5. July 2017 starts on a Saturday: 5 + 31 = 36 gives 6. The
    // day within the month makes no difference.
    struct Case {
        const char* day;
        int rows;
    } cases[] = {{"2010-02-10", 4}, {"2017-06-15", 5}, {"2017-07-04", 6}, {"2017-10-01", 6}, {"2016-02-01", 5}};
    for (const auto& c : cases)
        EXPECT_EQ(helper.numberOfWeeks(*ZRDateHelper::sharedHelper().dateWithDayString(c.day)), c.rows) << c.day;
}

TEST_F(CalendarViewsTest, MonthListPagesAndButtonsByTheNumberOfTodaysRecords) {
    // Four tiles fill a page and GO takes the place after the last tile, so the pages come to
    // records / 4 + 1, at most 3. With 3 records GO is still on the first page; with 4 it moves to
    // the second, and the first page says to swipe left. From 12 records on no place is left for
    // GO, and the text changes.
    struct Case {
        int records;
        int pages;
        bool punchOnFirstPage;
        std::string rest;
    } cases[] = {{0, 1, true, ""}, {3, 1, true, ""}, {4, 2, false, "左滑"}, {8, 3, false, "左滑"},
                 {11, 3, false, "左滑"}, {12, 3, false, "休息"}, {13, 3, false, "休息"}};
    // Records pile up from case to case and only the difference is added, so the counts in the
    // table must rise.
    int stored = 0;
    for (const auto& c : cases) {
        for (; stored < c.records; ++stored) Demo::addCheckIn(stored % 2 ? "100" : "101", 0, 8 + stored * 0.5, 20);
        showHome();
        auto* list = dynamic_cast<ZRCalendarRecordView*>(&home->calendarView().recordView());
        ASSERT_TRUE(list);
        list->reloadData();
        advance(0.5);
        // The thirteenth record is stored but gets no tile.
        EXPECT_EQ(list->itemViews().size(), size_t(std::min(c.records, 12))) << c.records;
        EXPECT_EQ(list->pageControl().numberOfPages(), c.pages) << c.records;
        auto& cal = home->calendarView();
        EXPECT_EQ(!cal.punchButton().isHidden(), c.punchOnFirstPage) << c.records;
        // A hidden button counts as an empty text, so one comparison covers both its visibility
        // and its title.
        EXPECT_EQ(cal.restButton().isHidden() ? "" : cal.restButton().titleForState(0).value_or(""), c.rest)
            << c.records;
    }
}

// A long press on one tile puts the list into edit mode. The delete button only brings up the
// question; the record goes on confirmation. One tile is left here, so editing goes on.
TEST_F(CalendarViewsTest, DeletingFromEditModeAsksThenRemovesTheTileAndEndsWithTheLastRecord) {
    auto a = Demo::addCheckIn("100", 0, 8, 20);
    Demo::addCheckIn("101", 0, 9, 20);
    showHome();
    auto& list = home->calendarView().recordView();
    list.itemViews()[0]->longPress();
    advance(0.3);
    ASSERT_TRUE(list.isEditing());
    list.itemViews()[0]->deleteButtonClick();
    advance(0.3);
    ZRAlertView* alert = nullptr;
    for (auto& v : window->subviews())
        if (auto* a = dynamic_cast<ZRAlertView*>(v.get())) alert = a;
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->messageLabel()->text(), "表比,你真的要删除这张卡片么?");
    alert->confirm();
    advance(0.1);
    EXPECT_FALSE(window->isUserInteractionEnabled());  // while the tile goes
    advance(2);
    EXPECT_EQ(list.itemViews().size(), 1u);
    EXPECT_FALSE(store()->objectForPrimaryKey<ZRCalendarCard>(a->resultId));
    EXPECT_TRUE(list.isEditing());
    EXPECT_TRUE(window->isUserInteractionEnabled());
}

// A tap on another day lets the day's tiles fade out under the new day's list and go: a long
// press held on one of them, or a tap lifted after it went, reaches no freed tile.
TEST_F(CalendarViewsTest, ATileTheDaysChangeReplacesHearsNoPressOrTapStillUnderWay) {
    Demo::addCheckIn("100", 0, 8, 20);
    Demo::addCheckIn("101", 0, 9, 20);
    // Searches the page in the centre, whatever its month, and passes over hidden rows so that the
    // cell found can be tapped. Null if the date is not there.
    auto dayOfJuly = [&](const std::string& date) -> phone::View* {
        for (auto& row : pager().centerView()->subviews())
            for (auto& cell : row->subviews())
                if (auto* v = dynamic_cast<ZRCalendarDayView*>(cell.get()))
                    if (!row->isHidden() && ZRDateHelper::sharedHelper().dayStringWithDate(v->date()) == date) return v;
        return nullptr;
    };
    // Held: the finger stays down for a second, long enough for a long press. Otherwise it lifts
    // after 0.3 s. In both rounds the tile has gone before the lift.
    for (bool held : {true, false}) {
        SCOPED_TRACE(held ? "held a second" : "lifted after the tile went");
        showHome();
        // A swipe to the next month.
        const phone::Rect cal = pager().convertRectToView(pager().bounds(), nullptr);
        const phone::Point start(cal.maxX() - 20, cal.midY());
        window->touchDown(0, start);
        // Eight moves of 30 points in 0.16 s are quick enough to turn the page.
        for (int i = 1; i <= 8; ++i) {
            advance(0.02);
            window->touchMove(0, start - phone::Point(30.0 * i, 0));
        }
        window->touchUp(0, start - phone::Point(240, 0));
        advance(1);
        ASSERT_EQ(pageMonth(pager().centerView()), "2017-07");

        auto& list = home->calendarView().recordView();
        ASSERT_EQ(list.itemViews().size(), 2u);
        std::shared_ptr<ZRCalendarRecordItemView> tile = list.itemViews()[1];
        const phone::Point onTile = centreOf(*tile);
        // The test watches the tile through a weak pointer, and the lambda below holds that too. A
        // strong reference kept anywhere here would keep the tile alive, and it would never
        // expire.
        std::weak_ptr<phone::View> weakTile = tile;
        // After the tile's own actions: did a tap or press reach it once it had gone?
        bool reachedAfterItWent = false;
        for (auto& r : phone::gestureRecognizers(*tile))
            r->addTarget([&reachedAfterItWent, weakTile](phone::GestureRecognizer&) {
                reachedAfterItWent |= weakTile.expired();
            });
        tile.reset();
        phone::View* day = dayOfJuly("2017-07-04");
        ASSERT_NE(day, nullptr);
        // 4 July has no records, so both tiles of today start to fade out.
        tap(centreOf(*day));
        phone::View* hit = window->viewForTouchAt(onTile);
        ASSERT_TRUE(hit && hit->isDescendantOfView(weakTile.lock().get())) << "the old tile still shows there";
        window->touchDown(0, onTile);
        advance(held ? 1 : 0.3);
        EXPECT_TRUE(weakTile.expired());
        window->touchUp(0, onTile);
        advance(0.5);
        EXPECT_FALSE(reachedAfterItWent);
        // A long press that still reached the tile would have switched the list to editing.
        EXPECT_FALSE(list.isEditing());
    }
}

TEST_F(CalendarViewsTest, ProgressBarTakesOnlyFractionsBetweenZeroAndOne) {
    ZRProgressView bar(phone::Rect(0, 0, 200, 6));
    bar.setProgress(0.5);
    // Bad values are dropped, not clamped: 1.2 leaves the bar at 0.5 instead of filling it. NaN
    // compares false with everything, so a check has to ask whether the value lies inside the
    // range to refuse it.
    for (float bad : {1.2f, -0.1f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        bar.setProgress(bad);
        EXPECT_FLOAT_EQ(bar.progress(), 0.5f) << bad;
    }
    EXPECT_EQ(bar.progressView().frame(), phone::Rect(0, 0, 100, 6));
    // The bar keeps the fraction, not the width: 0.5 of 200 is 100, and after the new layout 0.5
    // of 300 is 150.
    bar.setFrame(phone::Rect(0, 0, 300, 6));
    bar.layoutIfNeeded();
    EXPECT_EQ(bar.progressView().frame(), phone::Rect(0, 0, 150, 6));
    bar.setProgress(1);
    EXPECT_EQ(bar.progressView().frame().width(), 300);
}

}  // namespace
