// The check-in road through the home screen: the notification of a panel, the upload
// parameters of each kind, the walking card's step target, and the day list afterwards.
#include <gtest/gtest.h>

#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "app/Services/ZRHealthDataService.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/sensors/Pedometer.h"
#include "app/cards/ZRPunchCardView.h"
#include "tests/app/calendar/HomeFixture.h"

using namespace zestrel::testing;
using Demo = ZRCalendarDemoData;

namespace {

// Adds a clean pedometer and a short answer wait to the home screen fixture. The tests post a card
// as a panel would, then look at the request sent and at the records stored.
class HomeCheckInTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        phone::Pedometer::shared().reset();
        ZRHealthDataService::sharedService().setAnswerWaitSeconds(2);
    }
    // The empty block on the pedometer's queue waits for answers still under way, so none arrives
    // while the base class takes the home screen down. The answer wait belongs to a shared service
    // and goes back to its default.
    void TearDown() override {
        phone::Pedometer::shared().reset();
        phone::Pedometer::queue().sync([] {});
        ZRHealthDataService::sharedService().setAnswerWaitSeconds(ZRHealthDataService::kDefaultAnswerWaitSeconds);
        HomeTest::TearDown();
    }
    // Hands the card to the home screen by the typed notification, so a test can check in without
    // opening a panel.
    void post(const std::shared_ptr<ZRCalendarCard>& card) {
        kZRAddCanlendarCardNotification.post(card);
    }
    const std::string path = ApiDouble::api("card/result/common");
};

TEST_F(HomeCheckInTest, NormalCheckInSendsTodaysDayWhateverDayIsSelectedAndShowsInTheList) {
    showHome();
    // Selects 10 June; the request below must still carry today, 15 June.
    home->calendarView().setDateSelected(phone::Date::now().addingTimeInterval(-5 * 86400.0));
    post(punchable("100", 12.6));
    // The upload leaves some time after the post, so the request has to be waited for before
    // front() may be read.
    ASSERT_TRUE(waitFor([&] { return !api.requestsTo(path).empty(); }));
    const auto sent = api.requestsTo(path).front().params;
    EXPECT_EQ(sent["card_id"], "100");
    EXPECT_EQ(sent["result"], 12.6);
    EXPECT_EQ(sent["start_date"], "2017-06-15");
    EXPECT_EQ(sent["end_date"], "2017-06-15");
    for (const char* zero : {"plan_result", "kcal", "duration"}) EXPECT_EQ(sent[zero], 0) << zero;
    // Today's list holds it, stored as punched.
    home->calendarView().setDateSelected(phone::Date::now());
    home->reloadData();
    ASSERT_EQ(home->todayRecords().size(), 1u);
    EXPECT_TRUE(home->todayRecords()[0]->card->punchSucceed);
    // One row: the check-in was stored once, and the upload has not added a second.
    EXPECT_EQ(store()->objects<ZRCalendarCard>().where("cardId == %@", "100").count(), 1u);
}

TEST_F(HomeCheckInTest, WeightParametersTable) {
    // The sequence is 0 when the start value lies above the target (64 to 60) and 1 when it lies
    // below (57 to 60). The last row has neither and gives 1 although 61 is above 0, so the
    // current value alone does not decide it.
    struct Case {
        double current, target, init;
        bool begin;
        std::string sequence, planStart, planResult;
    } cases[] = {
        {62.5, 60, 64, true, "0", "2017-06-01", "60"},  // losing towards a target
        {58, 60, 57, true, "1", "2017-06-01", "60"},    // gaining
        {61, 0, 0, false, "1", "2017-06-15", "0"},      // no target, no begin date: today
    };
    for (const auto& c : cases) {
        auto card = ZRCardService::sharedService().getWeightCard();
        auto w = std::make_shared<ZRWeightResult>();
        w->currentValue = c.current;
        w->targetValue = c.target;
        w->initValue = c.init;
        // Without a begin date the plan starts today, as in the last row.
        if (c.begin) w->beginDate = ZRDateHelper::sharedHelper().dateWithDayString("2017-06-01");
        card->weightResult = w;
        // The parameters are built by a static function, so this table needs no home screen.
        const phone::Json p = ZRCalendarViewController::weightCardParams(*card);
        // Guards the whole set of parameters: one added or dropped shows up here even if no line
        // below names it.
        EXPECT_EQ(p.size(), 8u);
        EXPECT_EQ(p["card_id"], "50");
        EXPECT_EQ(std::to_string(p["sequence"].get<int>()), c.sequence) << c.current;
        EXPECT_EQ(p["plan_start_date"], c.planStart) << c.current;
        EXPECT_DOUBLE_EQ(p["plan_result"].get<double>(), std::stod(c.planResult));
        EXPECT_EQ(p["start_date"], "2017-06-15");
    }
}

TEST_F(HomeCheckInTest, WalkingCheckInIsPunchedAgainstTheConfirmedTarget) {
    // Captures the request for the target picker instead of opening it, so the test can answer
    // through finish(). It has to be in place before the card is posted.
    auto& picker = captureRoute<ZRRoute::WalkTargetPicker>();
    // The day's 12345 steps reach this old target of 10000 but not the 13000 confirmed later, so
    // the result tells which of the two was used.
    ZRWalkService::sharedService().setCurrentTargetValue(10000);
    showHome();
    // The sample lies an hour after midnight of the current day, so it counts towards today's
    // steps.
    const double t0 = ZRDateHelper::sharedHelper().beginTimeCurrentDate(phone::Date::now()).timeIntervalSince1970();
    phone::Pedometer::shared().addSample({phone::Date(t0 + 3600), 12345, 9000});
    post(ZRCardService::sharedService().getWalkCard());
    ASSERT_EQ(picker.size(), 1u);
    ASSERT_TRUE(picker[0].finish);
    // A higher target than the day's steps: not punched (the old target would have said yes).
    picker[0].finish(13000);
    // Type 0 is the check-in itself; a day's targets and to-dos are stored under the same card ids
    // with other types.
    auto stored = store()->objects<ZRCalendarCard>().where("cardId == %@ AND type == 0", "1").first();
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->punchSucceed);
    EXPECT_EQ(stored->targetValue, 13000);
    EXPECT_EQ(stored->calories, 370);
    // The walk result is stored under the card's resultId, and the target is kept in both records.
    auto walk = store()->objectForPrimaryKey<ZRWalkResult>(stored->resultId);
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->currentValue, 12345);
    EXPECT_EQ(walk->targetValue, 13000);
}

TEST_F(HomeCheckInTest, WalkingCheckInWithoutConfirmationStoresAndSendsNothing) {
    captureRoute<ZRRoute::WalkTargetPicker>();
    showHome();
    post(ZRCardService::sharedService().getWalkCard());
    // The condition never holds, so the main loop runs for the full 0.3 s and gives a stray store
    // or upload time to show itself. finish() is not called, as when the picker is left without an
    // answer.
    phone::RunLoop::main().runUntil([] { return false; }, 0.3);
    EXPECT_EQ(store()->objects<ZRCalendarCard>().where("cardId == %@ AND type == 0", "1").count(), 0u);
    EXPECT_TRUE(api.requestsTo(path).empty());
}

TEST_F(HomeCheckInTest, SilentPedometerGivesZeroStepsInsteadOfAFrozenScreen) {
    auto& picker = captureRoute<ZRRoute::WalkTargetPicker>();
    // The check-in waits this long for the pedometer and then goes on with zero steps. The 2 s of
    // SetUp are cut to 0.2 s because here the wait runs out in full.
    ZRHealthDataService::sharedService().setAnswerWaitSeconds(0.2);
    phone::Pedometer::shared().setResponsive(false);
    showHome();
    post(ZRCardService::sharedService().getWalkCard());
    ASSERT_EQ(picker.size(), 1u);
    picker[0].finish(8000);
    auto stored = store()->objects<ZRCalendarCard>().where("cardId == %@ AND type == 0", "1").first();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->calories, 0);
    // Zero steps do not reach the target of 8000, yet the check-in is still stored.
    EXPECT_FALSE(stored->punchSucceed);
}

}  // namespace

namespace {

TEST_F(HomeCheckInTest, GoOpensThePunchPanelWithTheDaysCards) {
    Demo::addCheckIn("100", 0, 8, 20);
    showHome();
    auto& go = home->calendarView().punchButton();
    ASSERT_FALSE(go.isHidden());
    tap(centreOf(go));
    advance(1);
    // The panel is a direct subview of the home screen's view, not of the window as alerts are.
    ZRPunchCardView* panel = nullptr;
    for (auto& v : home->view()->subviews())
        if (auto* p = dynamic_cast<ZRPunchCardView*>(v.get())) panel = p;
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->selectedCards().size(), 1u);
    EXPECT_EQ(panel->selectedCards()[0]->cardId, "100");
    // The panel's empty card starts 10 points to the right of the day's one tile, measured in the
    // home view: a tile at x = 20 and 80 wide would give 110. Only the x of the converted
    // rectangle counts, so its size is arbitrary.
    EXPECT_EQ(panel->emptyCardFrame().x(), home->calendarView().recordView().itemViews()[0]->convertRectToView(
                                                  phone::Rect(0, 0, 1, 1), home->view().get()).x() +
                                                  home->calendarView().recordView().itemViews()[0]->frame().width() + 10);
}

// The real punch panel over the real home screen: the weight it records goes from the cards'
// folder to the calendar's as a typed notification, and the home screen stores it as punched
// and sends it.
TEST_F(HomeCheckInTest, TheWeightThePanelRecordsArrivesAtTheHomeScreenAndIsSent) {
    showHome();
    // With no records yet GO stands on the first page and can be tapped at once.
    tap(centreOf(home->calendarView().punchButton()));
    advance(1);
    ZRPunchCardView* panel = nullptr;
    for (auto& v : home->view()->subviews())
        if (auto* p = dynamic_cast<ZRPunchCardView*>(v.get())) panel = p;
    ASSERT_TRUE(panel);
    panel->recordWeight(64.5);
    advance(1);
    ASSERT_TRUE(waitFor([&] { return !api.requestsTo(path).empty(); }));
    const auto sent = api.requestsTo(path).front().params;
    EXPECT_EQ(sent["card_id"], "50");
    EXPECT_EQ(sent["result"], 64.5);
    // Fetches every entry of the weight card, so a weight stored twice on its way from panel to
    // home screen would fail the count.
    const auto stored = store()->objects<ZRCalendarCard>().where("cardId == %@", "50").toVector();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored[0]->punchSucceed);
}

}  // namespace
