// The paging calendar's ready-made widget: pager, pages, week rows and day cells drawn as a
// month and as a week, paging by swipe and by the animated calls within the delegate's limit,
// day selection, and the animated month <-> week switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/foundation/DateFormatter.h"
#include "phone/foundation/TimeZone.h"
#include "phone/ui/CalendarDayCell.h"
#include "phone/ui/CalendarManager.h"
#include "phone/ui/CalendarPage.h"
#include "phone/ui/CalendarPager.h"
#include "phone/ui/CalendarWeekRow.h"
#include "tests/phone/graphics/PixelAssertions.h"
#include "tests/phone/ui/Look.h"
#include "tests/phone/ui/UIFixture.h"

using phone::test::pixelIs;

namespace {

// Records what the calendar told it; pages before `minDate`'s month may not show.
class CalendarWidgetRecorder : public phone::CalendarDelegate {
public:
    bool calendarCanDisplayPageWithDate(phone::CalendarManager& m, phone::Date d) override {
        return !minDate || d >= *minDate || m.dateHelper().dateIsTheSameMonthThan(d, *minDate);
    }
    void calendarDidTouchDayView(phone::CalendarManager& m, phone::View& v) override {
        auto& cell = dynamic_cast<phone::CalendarDayCell&>(v);
        touched.push_back(cell.date());
        selectedAtTouch = m.selectedDate() && *m.selectedDate() == cell.date() && cell.isSelected();
    }
    void calendarDidLoadPreviousPage(phone::CalendarManager&) override { ++previous; }
    void calendarDidLoadNextPage(phone::CalendarManager&) override { ++next; }
    std::optional<phone::Date> minDate;
    std::vector<phone::Date> touched;
    bool selectedAtTouch = false;
    int previous = 0, next = 0;
};

constexpr double kWidth = 350, kRow = 40, kNames = phone::CalendarPage::kWeekDaysHeight;

class CalendarWidgetTest : public phone::testing::UiScreensTest {
protected:
    void SetUp() override {
        UiScreensTest::SetUp();
        phone::TimeZone::setDefaultTimeZone(phone::TimeZone("Asia/Shanghai"));
        phone::RunLoop::main().useVirtualClock(1497499200);  // 2017-06-15 12:00 in Shanghai
        auto back = addView(window->bounds());
        back->setBackgroundColor(phone::Color(1, 1, 1));
        manager.setDelegate(&recorder);
        manager.settings().weeksPerPage = 0;
        pager = std::make_shared<phone::CalendarPager>(phone::Rect(0, 0, kWidth, kNames + 5 * kRow));
        window->addSubview(pager);
        manager.setContentView(pager.get());
        manager.setDate(day("2017-06-15"));
    }
    void TearDown() override {
        manager.setContentView(nullptr);
        manager.setDelegate(nullptr);
        UiScreensTest::TearDown();
    }
    static phone::Date day(const std::string& text) {
        return *phone::DateFormatter("yyyy-MM-dd").dateFromString(text);
    }
    static std::string text(phone::Date d) { return phone::DateFormatter("yyyy-MM-dd").stringFromDate(d); }
    phone::CalendarPage& page() { return dynamic_cast<phone::CalendarPage&>(*pager->currentPage()); }
    phone::CalendarDayCell& cell(int row, int column) {
        auto& r = dynamic_cast<phone::CalendarWeekRow&>(*page().weekViews()[size_t(row)]);
        return dynamic_cast<phone::CalendarDayCell&>(*r.dayViews()[size_t(column)]);
    }
    // The centre of a cell in window points, where the rows rest.
    static phone::Point cellCentre(int row, int column) {
        return {kWidth / 7 * (column + 0.5), kNames + kRow * (row + 0.5)};
    }
    void swipe(double fromX, double toX, int steps = 10) {
        const double y = kNames + 2 * kRow;
        window->touchDown(0, {fromX, y});
        for (int i = 1; i <= steps; ++i) {
            advance(0.02);
            window->touchMove(0, {fromX + (toX - fromX) * i / steps, y});
        }
        window->touchUp(0, {toX, y});
        advance(1);
    }
    phone::ImagePtr look(const std::string& name) {
        auto img = window->renderImage(1);
        phone::testing::keepLook(img, "calendar_widget_" + name);
        return img;
    }
    // Today's disc, left of its number.
    ::testing::AssertionResult todayDiscAt(const phone::Image& img, phone::Point c) {
        return pixelIs(img, int(c.x - 11), int(c.y), phone::CalendarDayCell::kTodayColor, 3);
    }

    CalendarWidgetRecorder recorder;
    phone::CalendarManager manager;
    std::shared_ptr<phone::CalendarPager> pager;
};

TEST_F(CalendarWidgetTest, MonthPageShowsTheMonthsRowsWithOtherMonthDaysGreyAndTodaysDisc) {
    // June 2017 begins on a Thursday: five rows from Monday 29 May, ending on Sunday 2 July.
    ASSERT_EQ(page().numberOfRows(), 5);
    EXPECT_EQ(text(cell(0, 0).date()), "2017-05-29");
    EXPECT_EQ(text(cell(4, 6).date()), "2017-07-02");
    EXPECT_FALSE(page().weekViews()[4]->isHidden());
    EXPECT_TRUE(page().weekViews()[5]->isHidden());
    struct Case {
        int row, column;
        const char* number;
        bool other;
    } cases[] = {{0, 0, "29", true}, {0, 3, "1", false}, {2, 3, "15", false}, {4, 4, "30", false}, {4, 5, "1", true}};
    for (const auto& c : cases) {
        auto& d = cell(c.row, c.column);
        EXPECT_EQ(d.textLabel().text(), c.number);
        EXPECT_EQ(d.isFromAnotherMonth(), c.other) << c.number;
        const phone::Color want = c.other ? phone::CalendarDayCell::kOtherMonthTextColor
                                          : d.isToday() ? phone::CalendarDayCell::kTodayTextColor
                                                        : phone::CalendarDayCell::kTextColor;
        EXPECT_EQ(d.textLabel().textColor(), want) << c.number;
    }
    EXPECT_TRUE(cell(2, 3).isToday());
    std::vector<std::string> names;
    for (const auto& l : page().weekDayLabels()) names.push_back(l->text());
    EXPECT_EQ(names, (std::vector<std::string>{"一", "二", "三", "四", "五", "六", "日"}));

    auto img = look("month");
    EXPECT_TRUE(todayDiscAt(*img, cellCentre(2, 3)));
    EXPECT_TRUE(pixelIs(*img, int(cellCentre(1, 3).x - 11), int(cellCentre(1, 3).y), phone::Color(1, 1, 1)));
    EXPECT_TRUE(pixelIs(*img, 5, int(kNames + 5 * kRow + 5), phone::Color(1, 1, 1))) << "the pager ends below row 5";
    EXPECT_GT(phone::test::inkPixels(*img, 0, 0, int(kWidth), int(kNames)), 20) << "the week-day names";
}

TEST_F(CalendarWidgetTest, TouchedDaySelectsBeforeTheDelegateHearsAndTheRingFollows) {
    tap(cellCentre(3, 1));  // Tuesday 20 June
    ASSERT_EQ(recorder.touched.size(), 1u);
    EXPECT_EQ(text(recorder.touched[0]), "2017-06-20");
    EXPECT_TRUE(recorder.selectedAtTouch);
    auto img = look("selected");
    const phone::Point c = cellCentre(3, 1);
    EXPECT_TRUE(pixelIs(*img, int(c.x), int(c.y - 16), phone::CalendarDayCell::kSelectionColor, 60)) << "the ring";
    tap(cellCentre(1, 4));  // Friday 9 June
    EXPECT_EQ(text(*manager.selectedDate()), "2017-06-09");
    EXPECT_FALSE(cell(3, 1).isSelected());
    EXPECT_TRUE(cell(1, 4).isSelected());
    // A day of the month around is selected all the same.
    tap(cellCentre(0, 0));
    EXPECT_EQ(text(*manager.selectedDate()), "2017-05-29");
    EXPECT_EQ(recorder.touched.size(), 3u);
}

TEST_F(CalendarWidgetTest, SwipesAndAnimatedCallsPageOnceAndAShortDragStays) {
    swipe(300, 60);
    EXPECT_EQ(text(manager.date()), "2017-07-15");
    EXPECT_EQ(recorder.next, 1);
    EXPECT_EQ(pager->scrollView().contentOffset().x, kWidth) << "recentred on the current page";
    EXPECT_EQ(text(cell(0, 0).date()), "2017-06-26");
    swipe(100, 200, 50);  // under half a page, too slow for a flick
    EXPECT_EQ(text(manager.date()), "2017-07-15");
    swipe(60, 300);
    EXPECT_EQ(text(manager.date()), "2017-06-15");
    EXPECT_EQ(recorder.previous, 1);

    pager->loadNextPageWithAnimation();
    advance(phone::ScrollView::kScrollAnimationDuration / 2);
    EXPECT_EQ(text(manager.date()), "2017-06-15") << "rotates only when the scroll ends";
    EXPECT_GT(pager->scrollView().contentOffset().x, kWidth);
    EXPECT_LT(pager->scrollView().contentOffset().x, 2 * kWidth);
    advance(phone::ScrollView::kScrollAnimationDuration);
    EXPECT_EQ(text(manager.date()), "2017-07-15");
    pager->loadPreviousPageWithAnimation();
    pager->loadPreviousPageWithAnimation();  // aims at the same page
    advance(1);
    pager->loadPreviousPageWithAnimation();
    advance(1);
    EXPECT_EQ(text(manager.date()), "2017-05-15");
    EXPECT_EQ(recorder.previous, 3);
    EXPECT_EQ(recorder.next, 2);
    auto img = look("may");
    EXPECT_TRUE(pixelIs(*img, int(cellCentre(2, 3).x - 11), int(cellCentre(2, 3).y), phone::Color(1, 1, 1)));
}

TEST_F(CalendarWidgetTest, PagesTheDelegateRefusesCannotBeReached) {
    manager.settings().pageViewHideWhenPossible = true;
    recorder.minDate = day("2017-06-10");
    manager.reload();
    EXPECT_FALSE(pager->canShowPreviousPage());
    EXPECT_TRUE(pager->canShowNextPage());
    EXPECT_TRUE(pager->previousPage()->isHidden());
    EXPECT_EQ(pager->scrollView().contentSize().width, 2 * kWidth);
    EXPECT_EQ(pager->scrollView().contentOffset().x, 0);
    pager->loadPreviousPageWithAnimation();
    pager->loadPreviousPage();
    advance(1);
    swipe(60, 300);
    EXPECT_EQ(text(manager.date()), "2017-06-15");
    EXPECT_EQ(recorder.previous, 0);
    // Forward and back again: the limit holds from either side.
    swipe(300, 60);
    EXPECT_TRUE(pager->canShowPreviousPage());
    EXPECT_FALSE(pager->previousPage()->isHidden());
    swipe(60, 300);
    swipe(60, 300);
    EXPECT_EQ(text(manager.date()), "2017-06-15");
    EXPECT_EQ(recorder.previous, 1);
    // Without the hide setting the refused page is only kept out of the content.
    manager.settings().pageViewHideWhenPossible = false;
    recorder.minDate = day("2017-07-01");
    manager.setDate(day("2017-07-10"));
    EXPECT_FALSE(pager->previousPage()->isHidden());
    EXPECT_EQ(pager->scrollView().contentSize().width, 2 * kWidth);
    EXPECT_LT(pager->previousPage()->frame().x(), 0);
}

TEST_F(CalendarWidgetTest, MonthCollapsesToTheSelectedWeekAndOpensBackOnTheAnimationClock) {
    manager.setSelectedDate(day("2017-06-20"));  // row 3
    int completions = 0;
    bool finished = false;
    manager.setWeekModeEnabled(true, true, [&](bool f) {
        ++completions;
        finished = f;
    });
    EXPECT_TRUE(manager.isWeekModeEnabled());
    advance(phone::CalendarPager::kWeekModeSwitchDuration / 2);
    // Half way (ease in-out): the pager half as much taller than a week, the rows half slid up.
    auto mid = look("collapse_mid");
    const double midHeight = kNames + 3 * kRow;
    EXPECT_TRUE(pixelIs(*mid, 5, int(midHeight + 3), phone::Color(1, 1, 1)));
    EXPECT_TRUE(todayDiscAt(*mid, {cellCentre(2, 3).x, cellCentre(2, 3).y - 1.5 * kRow}));
    EXPECT_EQ(page().numberOfRows(), 5) << "still the month page";
    EXPECT_EQ(completions, 0);
    advance(phone::CalendarPager::kWeekModeSwitchDuration);
    ASSERT_EQ(completions, 1);
    EXPECT_TRUE(finished);
    EXPECT_DOUBLE_EQ(pager->frame().height(), kNames + kRow);
    ASSERT_EQ(page().numberOfRows(), 1);
    EXPECT_EQ(text(cell(0, 0).date()), "2017-06-19");
    EXPECT_EQ(page().rowsOffset(), 0);
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(cell(0, i).isFromAnotherMonth());
    auto week = look("week");
    EXPECT_TRUE(pixelIs(*week, int(cellCentre(0, 1).x), int(cellCentre(0, 1).y - 16),
                        phone::CalendarDayCell::kSelectionColor, 60));
    EXPECT_TRUE(pixelIs(*week, 5, int(kNames + kRow + 3), phone::Color(1, 1, 1)));
    // Week pages page by weeks.
    pager->loadNextPageWithAnimation();
    advance(1);
    EXPECT_EQ(text(cell(0, 0).date()), "2017-06-26");
    pager->loadPreviousPageWithAnimation();
    advance(1);

    manager.setWeekModeEnabled(false, true, [&](bool) { ++completions; });
    EXPECT_EQ(page().numberOfRows(), 5) << "the month at once, slid to the week's row";
    auto start = look("open_start");
    EXPECT_TRUE(pixelIs(*start, int(cellCentre(0, 1).x), int(cellCentre(0, 1).y - 16),
                        phone::CalendarDayCell::kSelectionColor, 60));
    EXPECT_TRUE(pixelIs(*start, 5, int(kNames + kRow + 3), phone::Color(1, 1, 1)));
    advance(phone::CalendarPager::kWeekModeSwitchDuration / 2);
    auto opening = look("open_mid");
    EXPECT_TRUE(pixelIs(*opening, 5, int(midHeight + 3), phone::Color(1, 1, 1)));
    EXPECT_TRUE(todayDiscAt(*opening, {cellCentre(2, 3).x, cellCentre(2, 3).y - 1.5 * kRow}));
    advance(phone::CalendarPager::kWeekModeSwitchDuration);
    EXPECT_EQ(completions, 2);
    EXPECT_DOUBLE_EQ(pager->frame().height(), kNames + 5 * kRow);
    EXPECT_EQ(page().rowsOffset(), 0);
    EXPECT_TRUE(todayDiscAt(*look("reopened"), cellCentre(2, 3)));
}

// Turned back half way, the switch goes on from where it is (nothing jumps); each call's
// completion runs once.
TEST_F(CalendarWidgetTest, ASwitchTurnedBackHalfWayGoesOnFromWhereItIs) {
    manager.setSelectedDate(day("2017-06-20"));  // row 3
    int completions = 0;
    manager.setWeekModeEnabled(true, true, [&](bool) { ++completions; });
    advance(phone::CalendarPager::kWeekModeSwitchDuration / 2);
    const double midHeight = kNames + 3 * kRow;
    const phone::Point midDisc{cellCentre(2, 3).x, cellCentre(2, 3).y - 1.5 * kRow};
    ASSERT_TRUE(todayDiscAt(*look("turn_before"), midDisc));

    manager.setWeekModeEnabled(false, true, [&](bool) { ++completions; });
    auto turned = look("turn_after");
    EXPECT_TRUE(todayDiscAt(*turned, midDisc)) << "the rows stay where they were";
    EXPECT_TRUE(pixelIs(*turned, 5, int(midHeight + 3), phone::Color(1, 1, 1))) << "and the pager's edge";
    advance(phone::CalendarPager::kWeekModeSwitchDuration * 2);
    EXPECT_EQ(completions, 2);
    EXPECT_DOUBLE_EQ(pager->frame().height(), kNames + 5 * kRow);
    EXPECT_EQ(page().numberOfRows(), 5);
    EXPECT_EQ(page().rowsOffset(), 0);
    EXPECT_TRUE(todayDiscAt(*look("turn_end"), cellCentre(2, 3)));

    // The other way: opening from the week, turned back half way.
    manager.setWeekModeEnabled(true, false);
    phone::RunLoop::main().runPending();
    manager.setWeekModeEnabled(false, true, [&](bool) { ++completions; });
    advance(phone::CalendarPager::kWeekModeSwitchDuration / 2);
    ASSERT_TRUE(todayDiscAt(*look("turn_open_before"), midDisc));
    manager.setWeekModeEnabled(true, true, [&](bool) { ++completions; });
    auto closing = look("turn_open_after");
    EXPECT_TRUE(todayDiscAt(*closing, midDisc));
    EXPECT_TRUE(pixelIs(*closing, 5, int(midHeight + 3), phone::Color(1, 1, 1)));
    advance(phone::CalendarPager::kWeekModeSwitchDuration * 2);
    EXPECT_EQ(completions, 4);
    EXPECT_DOUBLE_EQ(pager->frame().height(), kNames + kRow);
    ASSERT_EQ(page().numberOfRows(), 1);
    EXPECT_EQ(text(cell(0, 0).date()), "2017-06-19");
}

TEST_F(CalendarWidgetTest, SwitchFollowsThePageWhenTheSelectedDayIsElsewhereAndMayJumpAtOnce) {
    manager.setSelectedDate(day("2017-06-20"));
    pager->loadNextPage();  // July, six rows: the selected day is not on the page
    int completions = 0;
    manager.setWeekModeEnabled(true, false, [&](bool f) { completions += f; });
    EXPECT_DOUBLE_EQ(pager->frame().height(), kNames + 5 * kRow / 6) << "at once, one of July's rows";
    EXPECT_EQ(text(cell(0, 0).date()), "2017-07-10") << "the week of the page's date, 15 July";
    EXPECT_EQ(completions, 0) << "completes on the run loop";
    phone::RunLoop::main().runPending();
    EXPECT_EQ(completions, 1);
    manager.setWeekModeEnabled(true, true, [&](bool f) { completions += f; });
    phone::RunLoop::main().runPending();
    EXPECT_EQ(completions, 2) << "the mode already set completes too";
    manager.setWeekModeEnabled(false, false);
    EXPECT_DOUBLE_EQ(pager->frame().height(), kNames + 5 * kRow) << "back to the month's height";
    EXPECT_EQ(text(cell(0, 0).date()), "2017-06-26");
    EXPECT_EQ(page().numberOfRows(), 6);
}

}  // namespace
