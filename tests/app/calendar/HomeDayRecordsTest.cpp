// The day's records and the calendar dots of the home screen.
#include <gtest/gtest.h>

#include <set>

#include "app/Category/ColorHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/Records/ZRCustomCard.h"
#include "app/Services/ZRReadWritePlistData.h"
#include "app/Services/ZRWalkService.h"
#include "app/calendar/ZRCalendarDayView.h"
#include "app/calendar/ZRCalendarRecordWalkItemView.h"
#include "app/Records/ZRRunningResult.h"
#include "phone/sensors/Pedometer.h"
#include "phone/ui/Screen.h"
#include "tests/phone/graphics/PixelAssertions.h"
#include "tests/phone/ui/Look.h"
#include "tests/app/calendar/HomeFixture.h"

using namespace zestrel::testing;
using Demo = ZRCalendarDemoData;

namespace {

class HomeDayRecordsTest : public HomeTest {
protected:
    phone::Date day(int offset) { return phone::Date::now().addingTimeInterval(86400.0 * offset); }
    std::string hex(const phone::Color& c) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02x%02x%02x", int(c.red * 255 + 0.5), int(c.green * 255 + 0.5),
                      int(c.blue * 255 + 0.5));
        return buf;
    }
    // "5fdcc9/0 5fc6dc/1": colour and style of each dot; "none" for no dots at all.
    std::string dotsOf(phone::Date date) {
        auto dots = home->recordColorsWithDate(date);
        if (!dots) return "none";
        std::string out;
        for (const auto& d : *dots) out += (out.empty() ? "" : " ") + hex(d.color) + "/" + std::to_string(d.style);
        return out;
    }
    std::shared_ptr<ZRCalendarCard> storeEntry(const std::string& cardId, int type, int offset) {
        auto card = ZRCardService::sharedService().getCardWithId(cardId);
        EXPECT_TRUE(card) << cardId;
        if (!card) return nullptr;
        card->type = type;
        card->setDate(ZRDateHelper::sharedHelper().dayStringWithDate(day(offset)));
        card->punchSucceed = false;
        EXPECT_TRUE(ZRDataService::sharedService().addObject(card));
        return card;
    }
    std::vector<std::string> itemsOf(phone::Date date) {
        home->reloadRecordDataSourceWithDate(date);
        std::vector<std::string> out;
        for (const auto& i : home->currentDateRecords())
            out.push_back(i->card ? i->card->cardId + "/" + std::to_string(i->card->type) : "tile");
        return out;
    }
};

TEST_F(HomeDayRecordsTest, DotsFollowTheKindOrderAndLimitOfEachDay) {
    Demo::addWalk(-3, 2000, 8000);                   // an unfinished walk alone: no mark
    Demo::addWalk(-2, 9000, 8000);                   // finished: one filled dot
    Demo::addWalk(0, 2000, 8000);                    // today's unfinished walk: a ring
    Demo::addCheckIn("100", 0, 9, 30);
    for (int h = 8; h < 14; ++h) Demo::addCheckIn("101", -1, h, 20);  // six: the first four show
    Demo::addRun(-4, 7, 5, true);
    Demo::addRun(-4, 18, 5, false);
    Demo::addWeight(-5, 8, 61);
    storeEntry("116", 1, 0);                         // today's target entry: a ring
    showHome();
    struct Case {
        int offset;
        bool marked;
        std::string dots;
    } cases[] = {
        {-3, false, "none"},
        {-2, true, "5fdcc9/0"},
        {0, true, "5fdcc9/1 5fc6dc/1 5fc6dc/0"},
        {-1, true, "5fc6dc/0 5fc6dc/0 5fc6dc/0 5fc6dc/0"},
        {-4, true, "bf5cdb/0 e60012/0"},
        {-5, true, "fedc32/0"},
        {-6, false, "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(home->hasRecordsWithDate(day(c.offset)), c.marked) << c.offset;
        EXPECT_EQ(dotsOf(day(c.offset)), c.dots) << c.offset;
    }
}

// The marks come from the records of the last reload, looked up by the day as the zone of the
// moment names it: a record added shows after the reload, and a moved zone moves the record's day.
TEST_F(HomeDayRecordsTest, MarksFollowTheReloadAndTheZoneOfTheMoment) {
    Demo::addCheckIn("100", -2, 9, 30);
    showHome();
    EXPECT_TRUE(home->hasRecordsWithDate(day(-2)));
    EXPECT_FALSE(home->hasRecordsWithDate(day(-1)));
    Demo::addCheckIn("101", -1, 9, 30);
    EXPECT_FALSE(home->hasRecordsWithDate(day(-1)));  // not reloaded yet
    home->reloadData();
    EXPECT_TRUE(home->hasRecordsWithDate(day(-1)));
    EXPECT_EQ(dotsOf(day(-1)), "5fc6dc/0");

    // Noon in Shanghai is the evening before in Los Angeles: each moment names the day before.
    phone::TimeZone::setDefaultTimeZone(phone::TimeZone("America/Los_Angeles"));
    const bool twoDaysBack = home->hasRecordsWithDate(day(-2)), oneDayBack = home->hasRecordsWithDate(day(-1)),
               today = home->hasRecordsWithDate(day(0));
    phone::TimeZone::setDefaultTimeZone(phone::TimeZone("Asia/Shanghai"));
    EXPECT_FALSE(twoDaysBack);
    EXPECT_TRUE(oneDayBack);
    EXPECT_TRUE(today);
}

TEST_F(HomeDayRecordsTest, ItemsComeWalkTargetsToDosThenCheckInsAndFutureDaysEndWithTheTile) {
    Demo::addCheckIn("105", 0, 10, 30);
    Demo::addCheckIn("100", 0, 8, 30);
    storeEntry("120", 1, 0);
    storeEntry("99", 1, 0);
    storeEntry("101", 2, 0);
    Demo::addWalk(0, 100, 8000);
    for (int i = 0; i < 3; ++i) storeEntry("110", 2, 2);
    for (int i = 0; i < 4; ++i) storeEntry("110", 2, 3);
    showHome();
    EXPECT_EQ(itemsOf(day(0)), (std::vector<std::string>{"1/0", "99/1", "120/1", "101/2", "100/0", "105/0"}));
    EXPECT_EQ(itemsOf(day(2)), (std::vector<std::string>{"110/2", "110/2", "110/2", "tile"}));
    EXPECT_EQ(itemsOf(day(3)).size(), 4u);  // four to-dos: no tile
    EXPECT_EQ(itemsOf(day(1)), (std::vector<std::string>{"tile"}));
    EXPECT_TRUE(itemsOf(day(-1)).empty());  // a past day never offers the tile
}

TEST_F(HomeDayRecordsTest, CellStylesMarkTodayRecordsAndOtherMonthsDays) {
    Demo::addCheckIn("100", -2, 9, 30);
    showHome();
    auto& manager = home->calendarView().calendarManager();
    std::map<std::string, uint64_t> styles;
    auto* page = dynamic_cast<phone::View*>(home->calendarView().calendarContentView().centerView());
    ASSERT_TRUE(page);
    for (auto& row : page->subviews())
        for (auto& cell : row->subviews())
            if (auto* d = dynamic_cast<ZRCalendarDayView*>(cell.get()); d && !row->isHidden())
                styles[ZRDateHelper::sharedHelper().dayStringWithDate(d->date())] = d->style();
    (void)manager;
    EXPECT_EQ(styles["2017-06-15"], 3u);  // today, no dots
    EXPECT_EQ(styles["2017-06-13"], 2u);  // a day with records
    EXPECT_EQ(styles["2017-06-14"], 1u);
    EXPECT_EQ(styles["2017-05-29"], 0u);  // June 2017 starts on a Thursday: Mon 29 May is blank
    EXPECT_EQ(styles["2017-07-02"], 0u);
}

// Another day swaps GO and the rest button in two 0.2 s steps; a home screen that goes before
// they end (its root replaced, as a logout does) leaves their ends nothing of its own to touch.
TEST_F(HomeDayRecordsTest, TheButtonsSwapEndsAfterTheHomeScreenHasGone) {
    for (int back : {-1, 0}) {
        SCOPED_TRACE(back ? "to a past day" : "back to today");
        showHome();
        home->calendarView().setDateSelected(day(-2));
        home->reloadData();
        if (back == 0) {
            advance(1);
            home->calendarView().setDateSelected(day(0));
            home->reloadData();
        }
        std::weak_ptr<ZRCalendarViewController> gone = home;
        home.reset();
        window = std::make_shared<phone::Window>();
        window->makeKeyAndVisible();
        advance(1);
        EXPECT_TRUE(gone.expired());
    }
}

TEST_F(HomeDayRecordsTest, DeletingInTheListDeletesTheRecordAndRedrawsTheDots) {
    auto card = Demo::addCheckIn("100", 0, 9, 30);
    showHome();
    ASSERT_EQ(home->todayRecords().size(), 1u);
    phone::NotificationCenter::defaultCenter().post(kZRDeleteCanlendarCardNotification, card);
    EXPECT_EQ(dotsOf(day(0)), "none");
    EXPECT_TRUE(home->currentDateRecords().empty());
    EXPECT_FALSE(store()->objectForPrimaryKey<ZRCalendarCard>(card->resultId));
}

}  // namespace

// Each tile's value is black text in the tile's top-left corner, over the card's picture: every
// picture a tile can show (each catalogue card's, the indoor run's, and each picture a user-made
// card can take) leaves that band white in the month's list and the week's, on both screen
// widths, so no card's colour runs under the value.
TEST_F(HomeDayRecordsTest, EveryTilesValueReadsOnWhite) {
    // A day shows twelve tiles at most: the pictures go twelve to a day, today and the days before.
    constexpr size_t perDay = ZRCalendarRecordView::kCardsPerPage * ZRCalendarRecordView::kMaxPages;
    size_t count = 0;
    const auto nextDay = [&count] { return -int(count++ / perDay); };
    ASSERT_TRUE(Demo::addWalk(nextDay(), 6600, 8000));
    ASSERT_TRUE(Demo::addRun(nextDay(), 7, 5.24, false));
    ASSERT_TRUE(Demo::addRun(nextDay(), 7.5, 3.1, true));
    ASSERT_TRUE(Demo::addWeight(nextDay(), 9, 68.5));
    for (const auto& card : ZRCardService::sharedService().staticCards())
        ASSERT_TRUE(Demo::addCheckIn(card->cardId, nextDay(), 10, 45)) << card->cardId;
    const auto icons = ZRReadWritePlistData::sharedPlistData().readCustomCardPlist();
    ASSERT_TRUE(icons && icons->size() == 6);
    for (size_t i = 0; i < icons->size(); ++i) {
        auto custom = std::make_shared<ZRCustomCard>();
        custom->cardId = std::to_string(10001 + i);
        custom->name = "读书" + std::to_string(i + 1);
        custom->unit = "页";
        custom->icon = (*icons)[i].get<std::string>();
        custom->enable = true;
        custom->setDate(phone::Date::now());
        ASSERT_TRUE(ZRDataService::sharedService().addObject(custom));
        ASSERT_TRUE(Demo::addCheckIn(custom->cardId, nextDay(), 11, 30)) << custom->icon;
    }
    const int days = int((count + perDay - 1) / perDay);
    for (int weekMode : {0, 1})
    for (phone::Size size : {phone::Size(375, 667), phone::Size(320, 568)}) {
        SCOPED_TRACE(std::to_string(int(size.width)) + (weekMode ? " week" : " month"));
        phone::UserDefaults::standard().setInteger("ZRCalendarMode", weekMode);
        phone::Screen::main().configure(size, 2);
        window = std::make_shared<phone::Window>();
        window->makeKeyAndVisible();
        showHome();
        std::set<std::string> pictures;
        for (int offset = 0; offset > -days; --offset) {
            home->calendarView().setDateSelected(day(offset));
            home->reloadData();
            advance(0.25);  // another day's tiles fade in for 0.2 s
            for (const auto& tile : home->calendarView().recordView().itemViews()) {
                ASSERT_TRUE(tile->recordItem() && tile->recordItem()->card);
                const auto& card = *tile->recordItem()->card;
                const bool indoor = card.runResult && card.runResult->type == ZRRunningResult::kIndoor;
                const std::string picture = indoor ? "indoor run" : card.icon;
                pictures.insert(picture);
                phone::Label& value = tile->resultLabel();
                SCOPED_TRACE(picture + " " + value.text());
                const phone::Rect band = value.frame();
                value.setHidden(true);
                auto shot = tile->snapshotImage(2, true);
                value.setHidden(false);
                ASSERT_TRUE(shot);
                phone::testing::keepLook(shot, "home-tile-" + std::to_string(int(size.width)) +
                                                  (weekMode ? "-week-" : "-") + picture);
                const auto colouredIn = [&](const phone::Rect& r, int step) {
                    int n = 0;
                    for (int y = int(r.minY() * 2); y < int(r.maxY() * 2); y += step)
                        for (int x = int(r.minX() * 2); x < int(r.maxX() * 2); x += step)
                            if (!phone::test::pixelIs(*shot, x, y, phone::Color::white(), 3)) ++n;
                    return n;
                };
                EXPECT_EQ(colouredIn(band, 1), 0);
                EXPECT_GT(colouredIn(tile->cardView().frame(), 8), 0) << "the picture is drawn";
            }
        }
        EXPECT_EQ(pictures.size(), count);  // every picture stored was drawn, each once
    }
    phone::Screen::main().reset();
}

namespace {

class HomeLiveRecordsTest : public HomeDayRecordsTest {};

TEST_F(HomeLiveRecordsTest, TheWalkingTileFollowsTheStepsWhileItIsShown) {
    Demo::addWalk(0, 2000, 8000);
    // The pedometer agrees, so the start-up's walk synchronisation keeps the 2,000 steps.
    phone::Pedometer::shared().reset();
    phone::Pedometer::shared().addSample({phone::Date::now().addingTimeInterval(-3600), 2000, 1500});
    showHome();
    auto& list = home->calendarView().recordView();
    auto walkTile = [&]() -> ZRCalendarRecordWalkItemView* {
        for (const auto& v : list.itemViews())
            if (auto* w = dynamic_cast<ZRCalendarRecordWalkItemView*>(v.get())) return w;
        return nullptr;
    };
    // The synchronisation's answers come from the pedometer's queue; the list is rebuilt after.
    for (int i = 0; i < 5; ++i) {
        phone::Pedometer::queue().sync([] {});
        phone::RunLoop::main().runUntil([] { return false; }, 0.05);
    }
    ZRCalendarRecordWalkItemView* tile = walkTile();
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->resultLabel().text(), "2000步");
    auto update = [](int64_t steps) {
        phone::PedometerData data;
        data.startDate = ZRDateHelper::sharedHelper().beginTimeCurrentDate(phone::Date::now());
        data.endDate = phone::Date::now();
        data.numberOfSteps = steps;
        ZRWalkService::sharedService().updateWalkResultWithCMPedometerData(data);
        phone::RunLoop::main().runPending();
        phone::RunLoop::main().runPending();
    };
    update(6000);
    EXPECT_EQ(tile->resultLabel().text(), "6000步");  // no reload needed
    EXPECT_FLOAT_EQ(tile->progressView().progress(), 0.75f);
    auto kept = list.itemViews();  // the tiles stay alive, but leave the list
    tile->removeFromSuperview();
    update(7000);
    EXPECT_EQ(tile->resultLabel().text(), "6000步");
    phone::Pedometer::shared().reset();
}

TEST_F(HomeLiveRecordsTest, ARunWithoutLocalSamplesIsFetchedBeforeItsDetailOpens) {
    auto run = Demo::addRun(0, 9, 5.2, false);
    ZRDataService::sharedService().updateObject(run, [&] { run->serverResultId = "run-9"; });
    api.on(ApiDouble::api("/card/run/detail"), [](const ApiRequest&) { return ApiReply::ok({{"altitude_min", 1}}); });
    auto& details = captureRoute<ZRRoute::CardDetail>();
    showHome();
    auto tapRun = [&] {
        for (const auto& item : home->currentDateRecords())
            if (item->card && item->card->isRunCard()) home->routerEventWithName(ZRCalendarRecordEvent::kItemClick, {{"item", item}});
    };
    tapRun();
    ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return !details.empty(); }, 5));
    ASSERT_TRUE(details[0].card);
    EXPECT_TRUE(details[0].card->runResult);
    EXPECT_EQ(api.requestsTo(ApiDouble::api("/card/run/detail")).size(), 1u);

    api.failWithServerError(ApiDouble::api("/card/run/detail"));
    home->reloadData();
    tapRun();
    ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return !toastText().empty(); }, 5));
    EXPECT_EQ(toastText(), "获取跑步详情失败!");
    EXPECT_EQ(details.size(), 1u);
}

}  // namespace
