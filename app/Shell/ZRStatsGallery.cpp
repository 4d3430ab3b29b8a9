// Gallery states of the statistics screen, its share panel and the weight target screens, over
// the demo user's three years of history.
#include <memory>

#include "app/Shell/ZRGallery.h"
#include "app/Shell/ZRCalendarDemoData.h"
#include "app/Services/ZRValueMatchDescriptionService.h"
#include "app/Services/ZREnergyService.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Records/ZRCardResult.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Category/ZRDateHelper.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Services/ZRCalorieStatisticalService.h"
#include "app/Services/ZRRunningStatisticalService.h"
#include "app/Services/ZRStepCountStatisticalService.h"
#include "app/Services/ZRWeightStatisticalService.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRWeightResult.h"
#include "app/stats/ZRCardEnergyView.h"
#include "app/stats/ZRCardStatisticalCollectionViewCell.h"
#include "app/stats/ZRChartParts.h"
#include "app/stats/ZRCardStatisticalViewController.h"
#include "app/stats/ZRColorGradientChartView.h"
#include "app/Services/ZREnergyAchievement.h"
#include "app/stats/ZRIndexPageWeightCardTipsView.h"
#include "app/stats/ZRWeightView.h"
#include "app/stats/ZRStatisticalScreenshotView.h"
#include "app/Shell/ZRStatsDemoData.h"
#include "app/stats/ZRTargetWeightViewController1.h"
#include "app/stats/ZRTargetWeightViewController2.h"
#include "phone/ui/Window.h"

namespace {

// The four services are shared and outlive a state, so figures worked out from one history must be
// dropped before the next is shown.
void statsGalleryClear() {
    ZRStepCountStatisticalService::shareInstance().clearAllProperty();
    ZRCalorieStatisticalService::shareInstance().clearAllProperty();
    ZRRunningStatisticalService::shareInstance().clearAllProperty();
    ZRWeightStatisticalService::shareInstance().clearAllProperty();
}

// Prepares everything the screen reads before the screen exists: old figures cleared, user logged
// in, history stored. The tabs used below are 0 for calories, 1 for running, 2 for steps and 3 for
// weight. The screen is returned so that a state can act on it further.
std::shared_ptr<ZRCardStatisticalViewController> statsGalleryScreen(phone::Window& w, int32_t tab,
                                                                   const ZRStatsDemoData::Options& data) {
    statsGalleryClear();
    ZRStatsDemoData::logInDemoUser();
    ZRStatsDemoData::store(data);
    auto screen = std::make_shared<ZRCardStatisticalViewController>();
    // Chosen before the screen goes into the window, so that it opens on this tab.
    screen->setDefaultSelectStatisticalType(tab);
    w.setRootViewController(std::make_shared<ZRNavigationController>(screen));
    return screen;
}

// The same preparation as statsGalleryScreen for a screen that takes no tab. The screen becomes
// the root of a new navigation controller, and VC must be constructible without arguments.
template <class VC>
std::shared_ptr<VC> statsGalleryPush(phone::Window& w, const ZRStatsDemoData::Options& data) {
    statsGalleryClear();
    ZRStatsDemoData::logInDemoUser();
    ZRStatsDemoData::store(data);
    auto screen = std::make_shared<VC>();
    w.setRootViewController(std::make_shared<ZRNavigationController>(screen));
    return screen;
}

// Check-ins of 散步 on the `days` days before today: today's check-in makes one more in a row.
void statsGalleryDaysBefore(int days) {
    // For 4 this adds the offsets -1 to -4 and leaves today out, so the run of days has no gap
    // once today's check-in joins it. With 0 nothing is added.
    for (int back = 1; back <= days; ++back) ZRCalendarDemoData::addCheckIn("104", -back, 9, 30);
}

// Today's check-in of the catalogue card `cardId`: `value` in its unit, its calories as the
// value entry figures them.
std::shared_ptr<ZRCalendarCard> statsGalleryCheckIn(const std::string& cardId, int64_t value) {
    // The id must be one the card service knows, since the result is used unchecked. The finished
    // card is only returned, not stored; the energy states pass it straight to the energy service.
    auto card = ZRCardService::sharedService().getCardWithId(cardId);
    card->type = ZRCalendarCard::ZRCalendarCardTypePunch;
    card->punchSucceed = true;
    card->timeIntervalSince1970 = phone::Date::now().timeIntervalSince1970();
    card->setDate(ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now()));
    card->cardResult = std::make_shared<ZRCardResult>();
    // Joins the result to its card, as in the stored demo history.
    card->cardResult->resultId = card->resultId;
    card->cardResult->value = static_cast<double>(value);
    card->cardResult->unit = card->unit;
    // Taken from the same value as the result above, so the popup's calories and amount can't
    // disagree.
    card->calories = ZRValueMatchDescriptionService::sharedService().calorieWithCardId(cardId, value);
    return card;
}

// The energy popup of an uploaded check-in as the home screen shows it: the achievement the
// energy service makes of the card and the reply's "game_result", so that its headline, lines
// and description all come from that one check-in, after four days in a row before it.
void statsGalleryEnergy(const std::shared_ptr<ZRCalendarCard>& card, uint64_t type, const phone::Json& gameResult) {
    auto a = ZREnergyService::sharedService().achievementWithCard(card, gameResult, type);
    // Names the reason when there is no achievement, as the view below is built from it.
    if (!a) ZRGallery::unreached("the energy service makes no popup of that check-in");
    // The popup goes to the shared queue and not into a window, which is why the energy states
    // leave their window argument unnamed.
    ZRPopupQueue::sharedQueue().addView(std::make_shared<ZRCardEnergyView>(a));
}

// The smallest reply these states need, with isCheat off. A state that needs more, such as the
// cheating one, adds to the returned object.
phone::Json statsGalleryGameResult(int64_t earned, int64_t total) {
    return {{"energy", earned}, {"accountRoute", {{"energyValue", total}}}, {"cardLimit", 0}, {"isCheat", false}};
}

// One week's chart as the statistics page shows it, for weeks the demo history need not hold.
void statsGalleryWeek(phone::Window& w, uint64_t type, const phone::Json& values, double average,
                      const phone::Json& targets = nullptr) {
    // Draws into the root view the window already has, and so needs a root controller to be set;
    // it installs no screen of its own.
    auto root = w.rootViewController()->view();
    root->setBackgroundColor(ZRChartParts::ringBackground());
    // Full width of a 375 by 667 screen and a quarter of its height, 166.75.
    auto cell = std::make_shared<ZRCardStatisticalCollectionViewCell>(phone::Rect(0, 250, 375, 667 * 0.25));
    cell->statisticalType = type;
    // The average is used for type 0 alone; for another type the argument is ignored and 0 is set.
    cell->avgCalorie = type == 0 ? average : 0;
    cell->targetStepCountArr = targets;
    root->addSubview(cell);
    // Comes last, so that the type, average and targets are in place when the chart is built from
    // the values.
    cell->initChartLineView(values);
}

}  // namespace

void registerStatsGalleryStates(ZRGallery& g) {
    // The default options, with all kinds of records and the target. The lambdas hold copies
    // because they run after this function has returned; those copies are constant, so a state
    // that changes an option copies once more into data.
    const ZRStatsDemoData::Options full;
    g.add("statistics", "calories", [full](phone::Window& w) { statsGalleryScreen(w, 0, full); }, 3);
    g.add("statistics", "running", [full](phone::Window& w) { statsGalleryScreen(w, 1, full); }, 3);
    g.add("statistics", "steps", [full](phone::Window& w) { statsGalleryScreen(w, 2, full); }, 3);
    // Today the week's highest day, over its target: its bubble stands where the target label
    // would, and the label moves along its line.
    g.add("statistics", "steps-today-over-target", [full](phone::Window& w) {
        auto data = full;
        // Above the walk's target of 10000. Only today's walk differs from the steps state,
        // because the random draws stay the same.
        data.todaySteps = 12800;
        statsGalleryScreen(w, 2, data);
    }, 3);
    g.add("statistics", "weight-target", [full](phone::Window& w) { statsGalleryScreen(w, 3, full); }, 3);
    g.add("statistics", "weight-no-target", [full](phone::Window& w) {
        auto data = full;
        // The target takes no random draw, so the weigh-ins equal those of the weight-target state
        // and only the target itself is gone.
        data.target = false;
        statsGalleryScreen(w, 3, data);
    }, 3);
    g.add("statistics", "weight-one-weigh-in", [](phone::Window& w) {
        statsGalleryClear();
        ZRStatsDemoData::logInDemoUser();
        ZRStatsDemoData::Options data;
        // Weigh-ins fall on days whose distance from today divides by 4. Four days give the
        // distances 3, 2, 1 and 0, so only today has one; a fifth day would add a second.
        data.days = 4;
        data.target = false;
        data.walks = data.cards = data.runs = false;
        ZRStatsDemoData::store(data);
        // Set up by hand in the same order as statsGalleryScreen: figures cleared, history stored,
        // tab chosen, then shown.
        auto screen = std::make_shared<ZRCardStatisticalViewController>();
        screen->setDefaultSelectStatisticalType(3);
        w.setRootViewController(std::make_shared<ZRNavigationController>(screen));
    }, 3);
    g.add("statistics", "new-user-calories", [](phone::Window& w) {
        ZRStatsDemoData::Options none;
        // With each kind switched off, store still goes through its days but adds no record, while
        // the user is logged in with a profile weight of 64.5.
        none.walks = none.cards = none.runs = none.weighIns = none.target = false;
        statsGalleryScreen(w, 0, none);
    }, 3);
    g.add("statistics", "new-user-steps", [](phone::Window& w) {
        ZRStatsDemoData::Options none;
        none.walks = none.cards = none.runs = none.weighIns = none.target = false;
        statsGalleryScreen(w, 2, none);
    }, 3);
    g.add("statistics", "share-panel", [full](phone::Window& w) {
        auto screen = statsGalleryScreen(w, 0, full);
        // Gives the screen time to load and draw before the share button is pressed; without it
        // the panel could open over an unfinished page.
        phone::RunLoop::main().advance(3);
        screen->shareBtnClick();
    }, 1.5);
    g.add("weight-target-setting", "from-last-weigh-in", [full](phone::Window& w) {
        auto data = full;
        // Without a target the history still ends with a weigh-in today, which gives this screen a
        // weight to start from.
        data.target = false;
        statsGalleryPush<ZRTargetWeightViewController1>(w, data);
    });
    g.add("weight-target-setting", "end-day-picker", [full](phone::Window& w) {
        auto data = full;
        data.target = false;
        auto screen = statsGalleryPush<ZRTargetWeightViewController1>(w, data);
        // Plays the tap on the end day once the screen is in the window, which statsGalleryPush
        // has seen to.
        screen->endViewClick();
    });
    // Keeps the target of the full history: 40 days in and 50 to go, from 76 to 68 kg.
    g.add("weight-target-overview", "in-force", [full](phone::Window& w) { statsGalleryPush<ZRTargetWeightViewController2>(w, full); });
    g.add("energy-popup", "energy-gained", [](phone::Window&) {
        // No history is stored here; the state adds just the four days before today. The login
        // comes first, so the check-ins are added with the demo user in place.
        ZRStatsDemoData::logInDemoUser();
        statsGalleryDaysBefore(4);
        statsGalleryEnergy(statsGalleryCheckIn("100", 30), ZREnergyCardTypeNormal, statsGalleryGameResult(250, 1200));
    }, 3);
    g.add("energy-popup", "counting", [](phone::Window&) {
        ZRStatsDemoData::logInDemoUser();
        statsGalleryDaysBefore(4);
        // The same check-in and reply as in energy-gained; the two states differ only in the last
        // argument given to add, 0.9 here and 3 there.
        statsGalleryEnergy(statsGalleryCheckIn("100", 30), ZREnergyCardTypeNormal, statsGalleryGameResult(250, 1200));
    }, 0.9);
    g.add("energy-popup", "pool-full", [](phone::Window&) {
        ZRStatsDemoData::logInDemoUser();
        statsGalleryDaysBefore(4);
        // The total is read from the achievement class, so the pool is still full here if its
        // limit changes.
        statsGalleryEnergy(statsGalleryCheckIn("101", 20), ZREnergyCardTypeNormal,
                           statsGalleryGameResult(40, ZREnergyAchievement().maxEnergy()));
    }, 3);
    // A weigh-in 0.4 kg under yesterday's: the weight card's own headline and line.
    g.add("energy-popup", "data-uploaded", [](phone::Window&) {
        ZRStatsDemoData::logInDemoUser();
        statsGalleryDaysBefore(4);
        // Keeps the card of the last turn of the loop. The list below must therefore end with
        // distance 0, or the popup would be made from yesterday's weigh-in.
        std::shared_ptr<ZRCalendarCard> today;
        std::vector<std::shared_ptr<phone::Object>> objects;
        for (const auto& [back, kg] : {std::pair{1, 66.8}, std::pair{0, 66.4}}) {
            auto card = ZRCardService::sharedService().getWeightCard();
            // One minute before now for today, and a day and a minute for yesterday, so neither
            // weigh-in lies in the future.
            const phone::Date day = phone::Date::now().addingTimeInterval(-86400.0 * back - 60);
            card->type = ZRCalendarCard::ZRCalendarCardTypePunch;
            card->punchSucceed = true;
            card->timeIntervalSince1970 = day.timeIntervalSince1970();
            card->setDate(ZRDateHelper::sharedHelper().dayStringWithDate(day));
            card->weightResult = std::make_shared<ZRWeightResult>();
            // Card and result are stored as separate objects below, so they need the common id.
            card->weightResult->resultId = card->resultId;
            card->weightResult->currentValue = kg;
            card->weightResult->setCurrentDate(day);
            objects.push_back(card);
            objects.push_back(card->weightResult);
            today = card;
        }
        // Both weigh-ins are stored before the achievement is made, so that the service can
        // compare 66.4 with 66.8.
        ZRDataService::sharedService().addObjects(objects);
        statsGalleryEnergy(today, ZREnergyCardTypeWeight, statsGalleryGameResult(30, 900));
    }, 3);
    // A 5 km run the server took for a ride: its lines are the reply's own.
    g.add("energy-popup", "cheating", [](phone::Window&) {
        ZRStatsDemoData::logInDemoUser();
        statsGalleryDaysBefore(4);
        auto card = ZRCardService::sharedService().getRunCard();
        card->punchSucceed = true;
        card->setDate(ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now()));
        card->runResult = std::make_shared<ZRRunningResult>();
        card->runResult->distance = 5.02;
        // 13 minutes for 5.02 km is about 2'35" per kilometre, or 23 km/h, which fits the message
        // about riding. The verdict itself is set in the reply and not worked out from these
        // figures.
        card->runResult->totalTime = 780;
        auto reply = statsGalleryGameResult(0, 900);
        // Overrides the false that statsGalleryGameResult puts in; the run also earns 0 energy.
        reply["isCheat"] = true;
        reply["messages"] = {{{"mark", false}, {"message", "配速过快，疑似骑车"}}, {{"mark", true}, {"message", "完成了5公里"}}};
        statsGalleryEnergy(card, ZREnergyCardTypeRun, reply);
    }, 3);
    g.add("weight-entry", "with-target", [full](phone::Window& w) {
        statsGalleryClear();
        ZRStatsDemoData::logInDemoUser();
        // Stored before the panel is made, so the last weigh-in and the target are there for it to
        // read.
        ZRStatsDemoData::store(full);
        auto panel = std::make_shared<ZRWeightView>(w.bounds());
        panel->showInView(w);
    });
    g.add("weight-entry", "no-target", [](phone::Window& w) {
        // This state stores no weigh-in and no target, so the profile weight is the only one it
        // sets. Its two decimals show how the panel treats a weight finer than a tenth.
        ZRStatsDemoData::logInDemoUser(56.26);
        auto panel = std::make_shared<ZRWeightView>(w.bounds());
        panel->showInView(w);
    });
    g.add("weight-tip-card", "reached-today", [](phone::Window&) {
        ZRStatsDemoData::logInDemoUser();
        auto r = std::make_shared<ZRWeightResult>();
        // 0.2 kg under the target of 68, from a start of 76, so the goal counts as reached.
        r->currentValue = 67.8;
        r->initValue = 76;
        r->targetValue = 68;
        r->setCurrentDate(phone::Date::now());
        // Nothing here holds the view after this statement; it lives on only through what show()
        // does with it.
        std::make_shared<ZRIndexPageWeightCardTipsView>(r)->show();
    });
    g.add("weight-tip-card", "weigh-in", [](phone::Window&) {
        ZRStatsDemoData::logInDemoUser();
        auto r = std::make_shared<ZRWeightResult>();
        // Start and target keep their defaults, which makes this a plain weigh-in with no goal to
        // report on.
        r->currentValue = 72.4;
        r->setCurrentDate(phone::Date::now());
        std::make_shared<ZRIndexPageWeightCardTipsView>(r)->show();
    });
    // A week whose Sunday lies on the average, and one whose highest day is its last, just over
    // the target: the texts of those lines keep clear of the line, the rings and the bubble.
    g.add("week-chart", "calories-sunday-on-average", [](phone::Window& w) {
        // The average is given by hand to equal the Sunday entry, the second from the end; it is
        // not the mean of the nine values, which is 355.
        statsGalleryWeek(w, 0, {300, 200, 450, 600, 350, 250, 400, 345, 300}, 345);
    }, 3);
    g.add("week-chart", "steps-highest-day-last", [](phone::Window& w) {
        // 6600 is 600 over the target and is followed by zeros, so the line's highest point is
        // also its last day. The targets have one entry for each of the nine values.
        statsGalleryWeek(w, 2, {0, 3000, 4500, 5200, 6600, 0, 0, 0, 0}, 0,
                         {6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000});
    }, 3);
    g.add("gradient-chart", "week", [](phone::Window& w) {
        auto chart = std::make_shared<ZRColorGradientChartView>(phone::Rect(0, 200, 375, 240));
        // Seven values for the seven day labels below. The highest, 71, lies above the top axis
        // label of 60.
        chart->setDataArray({32, 45, 28, 60, 52, 71, 66});
        chart->strokesColors = {phone::Color::fromRGB255(255, 85, 52), phone::Color::fromRGB255(255, 224, 52)};
        // The two line colours again at a quarter of their opacity, so the area matches the line
        // above it.
        chart->chartColors = {phone::Color::fromRGB255(255, 85, 52, 0.25), phone::Color::fromRGB255(255, 224, 52, 0.25)};
        chart->setStrokesWidth(4);
        chart->xAxisValues = {"一", "二", "三", "四", "五", "六", "日"};
        chart->yAxisValues = {"20", "40", "60"};
        chart->xAxisUnit = "天";
        // Added after its data, colours and labels are set, to the root view the window already
        // has.
        w.rootViewController()->view()->addSubview(chart);
    });
}
