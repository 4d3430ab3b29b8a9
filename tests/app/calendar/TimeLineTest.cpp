// The timeline: its rows from the stored check-ins, its cells and its screen.
#include <gtest/gtest.h>

#include "app/calendar/ZRTimeLineCell.h"
#include "app/calendar/ZRTimeLineDateCell.h"
#include "app/calendar/ZRTimeLineNormalCell.h"
#include "app/calendar/ZRTimeLineRunCell.h"
#include "app/calendar/ZRTimeLineSerivce.h"
#include "app/calendar/ZRTimeLineViewController.h"
#include "app/calendar/ZRTimeLineWalkCell.h"
#include "app/calendar/ZRTimeLineWeightCell.h"
#include "tests/app/calendar/HomeFixture.h"

using namespace zestrel::testing;
using Demo = ZRCalendarDemoData;

namespace {

// rows() turns the service's list into short strings, so that order, times and descriptions can be
// compared as plain text.
class TimeLineTest : public HomeTest {
protected:
    // "H:今天" for a header, "cardId@HH:mm|description" for a check-in.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        // Without a list the result is an empty vector, so the test for the missing list asks the
        // service directly.
        auto list = ZRTimeLineSerivce::sharedService().dataSource();
        if (!list) return out;
        for (const auto& r : *list) {
            // "H*:" marks the header whose firstDate flag is set, the flag that also decides where
            // a header's rail begins.
            if (auto* d = std::get_if<std::shared_ptr<ZRTimeLineDateItem>>(&r))
                out.push_back(std::string((*d)->firstDate ? "H*:" : "H:") + (*d)->dateString);
            else {
                const auto& i = std::get<std::shared_ptr<ZRTimeLineItem>>(r);
                out.push_back(i->card->cardId + "@" + i->time + "|" + i->descriptionText);
            }
        }
        return out;
    }
    // The height is in centimetres and is saved with the user, because the weight description is
    // worked out from it.
    void setHeight(int64_t cm) {
        user->height = cm;
        ZRDataService::sharedService().updateUser(user);
    }
};

// The service gives no list at all here, not an empty one.
TEST_F(TimeLineTest, NoCheckInsGiveNoList) {
    EXPECT_FALSE(ZRTimeLineSerivce::sharedService().dataSource());
}

// The check-ins are stored oldest day first, with the morning before the evening, so the expected
// order can come only from sorting.
TEST_F(TimeLineTest, DaysNewestFirstWalkFirstThenLatestWithTimesAndDescriptions) {
    setHeight(170);
    // Hours are fractions: 0.17 × 60 = 10.2 shows as minute 10, and 0.75 × 60 gives 45.
    Demo::addCheckIn("100", -104, 8.17, 30);            // 2017-03-03 08:10, a Friday
    Demo::addCheckIn("105", -104, 19.75, 30);            // 19:45
    Demo::addWalk(0, 0, 8000);                            // no steps, no distance
    Demo::addRun(0, 7, 5.237, false);                     // ends 07:31
    Demo::addWeight(0, 9, 61.26);
    const auto r = rows();
    // Two day headers and five check-ins.
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0], "H*:今天");
    // The walk leads its day and has no time, so nothing stands between "@" and "|". With zero
    // steps it gets a joke line in place of a result.
    EXPECT_EQ(r[1], "1@|手机掉水里了?");
    EXPECT_EQ(r[2].substr(0, 9), "50@09:00|");
    // 61.26 kg at 1.70 m gives 61.26 / 2.89 = 21.2.
    EXPECT_NE(r[2].find("BMI=21.2 在标准身材行列"), std::string::npos) << r[2];
    EXPECT_EQ(r[3].substr(0, 8), "2@07:31|");
    EXPECT_NE(r[3].find("消耗了"), std::string::npos) << r[3];
    // A day other than today is headed by its date and weekday.
    EXPECT_EQ(r[4], "H:03-03 周五");
    EXPECT_EQ(r[5].substr(0, 10), "105@19:45|");
    EXPECT_EQ(r[6].substr(0, 10), "100@08:10|");
    EXPECT_EQ(r[6].find("约等于"), std::string::npos);
    EXPECT_NE(r[6].find("热量"), std::string::npos);
}

// A BMI divides by the height, so with height 0 the description is empty while the weight row
// itself stays.
TEST_F(TimeLineTest, NoBmiLineWithoutAHeight) {
    setHeight(0);
    Demo::addWeight(0, 9, 61.26);
    const auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1], "50@09:00|");
    EXPECT_EQ(ZRTimeLineSerivce::weightDescription(61), "");
}

// One check-in of each kind goes through the service, and each cell is then filled with its item
// and read back through its labels.
TEST_F(TimeLineTest, CellsShowEachKindsValueAndUnit) {
    Demo::addWalk(0, 6320, 8000);
    Demo::addRun(0, 7, 5.237, false);
    Demo::addWeight(0, 9, 61.26);
    Demo::addCheckIn("100", 0, 10, 0);
    Demo::addCheckIn("105", 0, 11, 12.6);
    auto list = *ZRTimeLineSerivce::sharedService().dataSource();
    // Each card id is stored once above, so no entry overwrites another. Looking up an id that is
    // not there would hand the cell a null item.
    std::map<std::string, std::shared_ptr<ZRTimeLineItem>> byCard;
    for (const auto& r : list)
        if (auto* i = std::get_if<std::shared_ptr<ZRTimeLineItem>>(&r)) byCard[(*i)->card->cardId] = *i;
    ZRTimeLineWalkCell walk;
    walk.setTimelineItem(byCard["1"]);
    EXPECT_EQ(walk.cardLabel().text() + walk.resultLabel().text() + walk.unitLabel().text(), "走路6320步");
    // The walk cell has no time label at all, while the run cell has one and shows it.
    EXPECT_FALSE(walk.timeLabel());
    ZRTimeLineRunCell run;
    run.setTimelineItem(byCard["2"]);
    // 5.237 is rounded to two decimals.
    EXPECT_EQ(run.resultLabel().text() + run.unitLabel().text(), "5.24公里");
    EXPECT_FALSE(run.timeLabel()->isHidden());
    EXPECT_FALSE(run.paceLabel() || run.paceUnitLabel() || run.caloriesLabel() || run.caloriesUnitLabel());  // never shown
    ZRTimeLineWeightCell weight;
    weight.setTimelineItem(byCard["50"]);
    // 61.26 is rounded to one decimal.
    EXPECT_EQ(weight.resultLabel().text() + weight.unitLabel().text(), "61.3kg");
    ZRTimeLineNormalCell zero;
    zero.setTimelineItem(byCard["100"]);
    // A result of 0 hides the number and its unit together.
    EXPECT_TRUE(zero.resultLabel().isHidden());
    EXPECT_TRUE(zero.unitLabel().isHidden());
    ZRTimeLineNormalCell normal;
    normal.setTimelineItem(byCard["105"]);
    // The normal cell rounds to a whole number, 12.6 to 13.
    EXPECT_EQ(normal.resultLabel().text(), "13");
    // Works on a copy, so the item in the map keeps its time. The same cell is filled again on
    // purpose: it has to hide the time it showed a moment ago.
    auto noTime = std::make_shared<ZRTimeLineItem>(*byCard["105"]);
    noTime->time.clear();
    normal.setTimelineItem(noTime);
    EXPECT_TRUE(normal.timeLabel()->isHidden());
    EXPECT_TRUE(normal.timeView()->isHidden());
    // Both results fit halving each side with a limit of 25: 80 × 60 would be 40 × 30 and becomes
    // 25 × 25, while 30 × 20 becomes 15 × 10.
    EXPECT_EQ(ZRTimeLineCell::iconSize(phone::Size(80, 60)), phone::Size(25, 25));
    EXPECT_EQ(ZRTimeLineCell::iconSize(phone::Size(30, 20)), phone::Size(15, 10));
}

// In a cell 24 high the first rail starts at 15 and is 9 long, down to the bottom edge. A later
// header's rail fills the full height, so it meets the row above.
TEST_F(TimeLineTest, FirstHeaderRailStartsAtItsDot) {
    auto first = std::make_shared<ZRTimeLineDateItem>();
    first->firstDate = true;
    auto later = std::make_shared<ZRTimeLineDateItem>();
    ZRTimeLineDateCell a, b;
    a.setFrame(phone::Rect(0, 0, 375, 24));
    b.setFrame(phone::Rect(0, 0, 375, 24));
    a.setDateItem(first);
    b.setDateItem(later);
    // The cells are on no window, so layout is asked for by hand before the frames are read.
    a.layoutIfNeeded();
    b.layoutIfNeeded();
    EXPECT_EQ(a.lineView().frame(), phone::Rect(22, 15, 1, 9));
    EXPECT_EQ(b.lineView().frame(), phone::Rect(22, 0, 1, 24));
}

TEST_F(TimeLineTest, ScreenShowsTheEmptyStateOrTheRowsAndFadesItsTopBar) {
    auto empty = std::make_shared<ZRTimeLineViewController>();
    window->setRootViewController(std::make_shared<ZRNavigationController>(empty));
    advance(0.5);
    ASSERT_TRUE(empty->emptyView());
    EXPECT_FALSE(empty->tableView().isScrollEnabled());
    // Stored after the empty screen was checked; a new screen is then made to show them. Two days
    // with one check-in each give two headers and two items, the 4 rows expected below.
    Demo::addCheckIn("100", 0, 9, 30);
    Demo::addCheckIn("101", -1, 9, 30);
    auto screen = std::make_shared<ZRTimeLineViewController>();
    window->setRootViewController(std::make_shared<ZRNavigationController>(screen));
    advance(0.5);
    EXPECT_FALSE(screen->emptyView());
    EXPECT_EQ(screen->dataSource().size(), 4u);
    EXPECT_EQ(screen->skinLabel().text(), "皮肤1个");
    EXPECT_EQ(screen->runLabel().text(), "累计跑步0.00公里");
    // The bar's alpha is the scroll offset divided by 60 and kept between 0 and 1: 30 gives 0.5,
    // pulling down to -20 stays at 0, and 400 stays at 1.
    struct Case {
        double y, alpha;
    } cases[] = {{-20, 0}, {0, 0}, {30, 0.5}, {60, 1}, {400, 1}};
    for (const auto& c : cases) {
        screen->tableView().setContentOffset(phone::Point(0, c.y));
        EXPECT_DOUBLE_EQ(screen->topView().alpha(), c.alpha) << c.y;
    }
}

TEST_F(TimeLineTest, OnlyWebAddressesLoadAsAvatars) {
    for (const char* ok : {"https://img.example/a.png", "HTTP://img.example/a.png"})
        EXPECT_TRUE(ZRTimeLineViewController::isLoadableAvatarURL(ok)) << ok;
    for (const char* bad : {"file:///etc/passwd", "../../a.png", "ftp://x/a.png", "https://", "", "javascript:x"})
        EXPECT_FALSE(ZRTimeLineViewController::isLoadableAvatarURL(bad)) << bad;
}

}  // namespace
