// The run records list: runs grouped by the day they ended (newest first), the day header and
// the row texts, the empty state, the list following the run service, and opening a run (at
// once, or after fetching its samples; a failed fetch says so and leaves the list).
#include <gtest/gtest.h>

#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/Running/ZRRunRecordCell.h"
#include "app/Running/ZRRunRecordFooterView.h"
#include "app/Running/ZRRunRecordHeaderView.h"
#include "app/Running/ZRRunRecordViewController.h"
#include "app/Running/ZRRunningResultViewController2.h"
#include "app/Foundation/ZRHomeRouter.h"
#include "phone/foundation/UserDefaults.h"
#include "tests/app/Running/RunResultFixture.h"

namespace {

// 2017-06-14 00:00 in Shanghai, in seconds.
constexpr double kDay = 1497369600;

// Takes seconds and stores milliseconds, the unit of the result's times. The distance is a fixed 1
// so that only the times and the id differ between runs.
std::shared_ptr<ZRRunningResult> runEndingAt(double startSeconds, double endSeconds, const std::string& id) {
    auto r = std::make_shared<ZRRunningResult>();
    r->resultId = id;
    r->startTime = startSeconds * 1000;
    r->endTime = endSeconds * 1000;
    r->distance = 1;
    return r;
}

// Reduces the groups to their run ids, so one comparison checks the grouping, the order of the
// days and the order within each day.
std::vector<std::vector<std::string>> idsOf(const std::vector<ZRRunRecordViewController::Group>& groups) {
    std::vector<std::vector<std::string>> out;
    for (const auto& g : groups) {
        out.emplace_back();
        for (const auto& r : g) out.back().push_back(r->resultId);
    }
    return out;
}

class RunRecordList : public zrtest::RunResultTest {
protected:
    void SetUp() override {
        RunResultTest::SetUp();
        // Runs are grouped by local calendar day, so the zone must be fixed or the expected days
        // would depend on the machine.
        phone::TimeZone::setDefaultTimeZone(phone::TimeZone("Asia/Shanghai"));
        phone::UserDefaults::standard().setBool(ZRRunningResultViewController2::kPointTipsKey, true);
    }
    void TearDown() override {
        nav.reset();
        list.reset();
        RunResultTest::TearDown();
    }
    // Pushes the list without animation onto a plain root controller, the way the app would hold
    // it, and lets the clock run so that its views are ready. Runs that should be there from the
    // start must be stored before this call.
    void open() {
        list = std::make_shared<ZRRunRecordViewController>();
        nav = std::make_shared<ZRNavigationController>(std::make_shared<phone::ViewController>());
        window->setRootViewController(nav);
        nav->pushViewController(list, false);
        advance(0.5);
        // The layout is forced so that the cells, headers and footers can be fetched at once.
        // Without any runs there is no table, hence the check.
        if (list->tableView()) list->tableView()->layoutIfNeeded();
    }
    std::shared_ptr<ZRRunRecordViewController> list;
    std::shared_ptr<ZRNavigationController> nav;
};

TEST(RunRecordGroups, RunsFallIntoTheDayTheyEnded) {
    // This test does not use the fixture, so it sets the zone itself.
    phone::TimeZone::setDefaultTimeZone(phone::TimeZone("Asia/Shanghai"));
    const std::vector<std::shared_ptr<ZRRunningResult>> runs = {
        runEndingAt(kDay - 3600, kDay + 600, "started-yesterday"),  // ends 00:10 on the 14th
        runEndingAt(kDay + 36000, kDay + 39600, "morning-14th"),
        runEndingAt(kDay + 86000, kDay + 86400 + 60, "just-after-midnight"),  // ends 00:01 on the 15th
        runEndingAt(kDay + 86400 + 40000, kDay + 86400 + 42000, "noon-15th"),
    };
    // The input is oldest first and the output newest first, for days and for rows. The run that
    // starts at 23:00 on the 13th and ends at 00:10 belongs to the 14th, because only the end
    // decides.
    EXPECT_EQ(idsOf(ZRRunRecordViewController::groupsOfRuns(runs)),
              (std::vector<std::vector<std::string>>{{"noon-15th", "just-after-midnight"}, {"morning-14th", "started-yesterday"}}));
    EXPECT_TRUE(ZRRunRecordViewController::groupsOfRuns({}).empty());
}

TEST(RunRecordItems, DayTextsAndDurationDigits) {
    // The month loses its leading zero while the day keeps it.
    EXPECT_EQ(ZRRunRecordHeaderView::dayText("2016-05-03"), "5月03日");
    EXPECT_EQ(ZRRunRecordHeaderView::dayText("2016-12-09"), "12月09日");
    ZRRunRecordCell cell;
    auto run = runEndingAt(kDay, kDay + 3723, "r");
    run->distance = 5.014;
    // The fraction of a second is dropped: 3723 s is 1 h 2 min 3 s, shown as 01, 02 and 03. The
    // distance 5.014 is shown with two decimals.
    run->totalTime = 3723.8;
    cell.setRunningResult(run);
    EXPECT_EQ(cell.distanceLabel()->text(), "5.01");
    EXPECT_EQ(cell.hourLabel()->text(), "01");
    EXPECT_EQ(cell.minLabel()->text(), "02");
    EXPECT_EQ(cell.secLabel()->text(), "03");
    EXPECT_EQ(cell.firstCon(), ZRRunRecordCell::kFirstConstant);  // a 375-point screen
}

TEST_F(RunRecordList, TheListShowsDaysNewestFirstAndOpensARun) {
    storeRun(runOf(1200, "first"));
    advance(60);
    storeRun(runOf(2200, "second"));
    open();
    ASSERT_TRUE(list->tableView());
    EXPECT_FALSE(list->tipsView());
    auto* table = list->tableView();
    ASSERT_EQ(table->numberOfSections(), 1);  // both runs ended on the fixture's start day
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    auto header = std::dynamic_pointer_cast<ZRRunRecordHeaderView>(table->headerViewForSection(0));
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->isSpecial());
    auto footer = std::dynamic_pointer_cast<ZRRunRecordFooterView>(table->footerViewForSection(0));
    ASSERT_TRUE(footer);
    EXPECT_TRUE(footer->lineView()->isHidden());  // the last day has no dividing line

    // The list holds the track points: the result opens at once, presented over the list.
    tapView(*table->cellForRowAtIndexPath(phone::IndexPath(0, 0)));
    advance(1);
    // The result screen is presented modally, so it is found as the presented controller and not
    // on the navigation stack.
    auto* result = dynamic_cast<ZRRunningResultViewController2*>(nav->presentedViewController());
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->fromRunning());
    // The first row of the first section must open the first run of the first group.
    EXPECT_EQ(result->result()->resultId, list->targetArr()[0][0]->resultId);
    ASSERT_TRUE(result->calendarCard());
    EXPECT_EQ(result->calendarCard()->resultId, result->result()->resultId);

    // Deleting both from their result screens leaves the empty state.
    ZRRunService::sharedService().deleteRunningResult(list->targetArr()[0][0]);
    // The same index again: the list regroups after each deletion, so the remaining run has moved
    // to the first place by now.
    ZRRunService::sharedService().deleteRunningResult(list->targetArr()[0][0]);
    // The table is kept and only hidden, while the tips view, absent as long as there were runs,
    // is created at this point.
    EXPECT_TRUE(list->tableView()->isHidden());
    ASSERT_TRUE(list->tipsView());
    EXPECT_FALSE(list->tipsView()->isHidden());
}

TEST_F(RunRecordList, WithoutRunsTheEmptyStateStartsARun) {
    open();
    // Without runs the table is not even created, so this is a null check and not a check for a
    // hidden view.
    EXPECT_FALSE(list->tableView());
    ASSERT_TRUE(list->tipsView());
    int goToRun = 0;
    tokens.push_back(phone::NotificationCenter::defaultCenter().addObserver(
        kZRGoToRunNotification, [&](const phone::Notification&) { ++goToRun; }));
    // Calls the action of the empty state directly, without a tap; it must post the notification
    // exactly once.
    list->confirm();
    EXPECT_EQ(goToRun, 1);
    // A run stored meanwhile brings the list.
    storeRun(runOf(800, "new"));
    // The open list reacts to the stored run by itself: the table is created now and the tips view
    // is hidden, with no reopening.
    ASSERT_TRUE(list->tableView());
    EXPECT_FALSE(list->tableView()->isHidden());
    EXPECT_TRUE(list->tipsView()->isHidden());
}

TEST_F(RunRecordList, IndoorRunsAreFetchedFirstAndAFailedFetchSaysSo) {
    const double now = phone::Date::now().timeIntervalSince1970() * 1000;
    auto withSamples = ZRRunResultDemoData::indoorResult();
    withSamples->endTime = now;
    storeRun(withSamples);
    auto bare = ZRRunResultDemoData::indoorResult();
    // An id of its own keeps this run separate from the first one, which comes from the same demo
    // data.
    bare->resultId = "indoor-bare";
    bare->indoorRecords.clear();
    bare->startTime += 1000;
    // Ending one second later puts the run without samples in row 0 and the one with samples in
    // row 1; the taps below rely on that order.
    bare->endTime = now + 1000;
    storeRun(bare);
    open();
    ASSERT_TRUE(list->tableView());
    // The steps below address runs by row, so a different order has to stop the test here.
    ASSERT_EQ(list->targetArr()[0][0]->resultId, "indoor-bare");
    // The list never holds indoor samples: they are fetched first. None anywhere: it says so.
    list->openRun(phone::IndexPath(0, 0));
    // The progress HUD is visible while the samples are fetched, so its disappearance marks the
    // end of the fetch; the wait gives up after 10 seconds.
    phone::RunLoop::main().runUntil([] { return !phone::ProgressHUD::isVisible(); }, 10);
    advance(0.5);
    EXPECT_EQ(toast(), ZRRunRecordViewController::kDetailFailedText);
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_FALSE(phone::ProgressHUD::isVisible());
    // Stored samples: the result opens with them.
    list->openRun(phone::IndexPath(1, 0));
    phone::RunLoop::main().runUntil([] { return !phone::ProgressHUD::isVisible(); }, 10);
    advance(1);
    auto* result = dynamic_cast<ZRRunningResultViewController2*>(nav->presentedViewController());
    ASSERT_TRUE(result);
    // As many samples as were stored, which shows that the fetched run was opened and not the
    // list's own entry.
    EXPECT_EQ(result->result()->indoorRecords.size(), withSamples->indoorRecords.size());
    EXPECT_TRUE(result->runningResultInDoorView());
}

TEST_F(RunRecordList, TheHomeRouterOpensTheList) {
    nav = std::make_shared<ZRNavigationController>(std::make_shared<phone::ViewController>());
    window->setRootViewController(nav);
    // Goes back to the default entries, so that an opener set earlier on the shared router cannot
    // answer in their place.
    ZRHomeRouter::shared().reset();
    EXPECT_TRUE(ZRHomeRouter::shared().open(ZRRoute::RunRecords{}));
    advance(1);
    // The route was opened without any values, so its entry had to find the window's navigation
    // controller itself; the list is pushed there, not presented.
    EXPECT_TRUE(dynamic_cast<ZRRunRecordViewController*>(nav->topViewController()));
}

}  // namespace
