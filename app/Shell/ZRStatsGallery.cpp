// Gallery states of the statistics screen, its share panel and the weight target screens, over
// the demo user's three years of history.
#include <memory>

#include "app/Shell/ZRGallery.h"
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

void statsGalleryClear() {
    ZRStepCountStatisticalService::shareInstance().clearAllProperty();
    ZRCalorieStatisticalService::shareInstance().clearAllProperty();
    ZRRunningStatisticalService::shareInstance().clearAllProperty();
    ZRWeightStatisticalService::shareInstance().clearAllProperty();
}

std::shared_ptr<ZRCardStatisticalViewController> statsGalleryScreen(phone::Window& w, int32_t tab,
                                                                   const ZRStatsDemoData::Options& data) {
    statsGalleryClear();
    ZRStatsDemoData::logInDemoUser();
    ZRStatsDemoData::store(data);
    auto screen = std::make_shared<ZRCardStatisticalViewController>();
    screen->setDefaultSelectStatisticalType(tab);
    w.setRootViewController(std::make_shared<ZRNavigationController>(screen));
    return screen;
}

template <class VC>
std::shared_ptr<VC> statsGalleryPush(phone::Window& w, const ZRStatsDemoData::Options& data) {
    statsGalleryClear();
    ZRStatsDemoData::logInDemoUser();
    ZRStatsDemoData::store(data);
    auto screen = std::make_shared<VC>();
    w.setRootViewController(std::make_shared<ZRNavigationController>(screen));
    return screen;
}

// An energy popup through the popup queue.
void statsGalleryEnergy(uint64_t type, int64_t earned, int64_t total, bool cheat, bool limit,
                        std::vector<ZREnergyAchievementMessage> lines, std::optional<std::string> description) {
    ZRStatsDemoData::logInDemoUser();
    auto a = std::make_shared<ZREnergyAchievement>();
    a->card = ZRCardService::sharedService().getCardWithId("100");
    a->type = type;
    a->newEnergy = earned;
    a->currentEnergy = total < 0 ? a->maxEnergy() : total;
    a->isCheat = cheat;
    a->cardLimit = limit;
    a->title = "打了一张健身卡, 连续打卡5天";
    a->messages = std::move(lines);
    a->desTitle = std::move(description);
    ZRPopupQueue::sharedQueue().addView(std::make_shared<ZRCardEnergyView>(a));
}

// One week's chart as the statistics page shows it, for weeks the demo history need not hold.
void statsGalleryWeek(phone::Window& w, uint64_t type, const phone::Json& values, double average,
                      const phone::Json& targets = nullptr) {
    auto root = w.rootViewController()->view();
    root->setBackgroundColor(ZRChartParts::ringBackground());
    auto cell = std::make_shared<ZRCardStatisticalCollectionViewCell>(phone::Rect(0, 250, 375, 667 * 0.25));
    cell->statisticalType = type;
    cell->avgCalorie = type == 0 ? average : 0;
    cell->targetStepCountArr = targets;
    root->addSubview(cell);
    cell->initChartLineView(values);
}

}  // namespace

void registerStatsGalleryStates(ZRGallery& g) {
    const ZRStatsDemoData::Options full;
    g.add("statistics", "calories", [full](phone::Window& w) { statsGalleryScreen(w, 0, full); }, 3);
    g.add("statistics", "running", [full](phone::Window& w) { statsGalleryScreen(w, 1, full); }, 3);
    g.add("statistics", "steps", [full](phone::Window& w) { statsGalleryScreen(w, 2, full); }, 3);
    // Today the week's highest day, over its target: its bubble stands where the target label
    // would, and the label moves along its line.
    g.add("statistics", "steps-today-over-target", [full](phone::Window& w) {
        auto data = full;
        data.todaySteps = 12800;
        statsGalleryScreen(w, 2, data);
    }, 3);
    g.add("statistics", "weight-target", [full](phone::Window& w) { statsGalleryScreen(w, 3, full); }, 3);
    g.add("statistics", "weight-no-target", [full](phone::Window& w) {
        auto data = full;
        data.target = false;
        statsGalleryScreen(w, 3, data);
    }, 3);
    g.add("statistics", "weight-one-weigh-in", [](phone::Window& w) {
        statsGalleryClear();
        ZRStatsDemoData::logInDemoUser();
        ZRStatsDemoData::Options data;
        data.days = 4;
        data.target = false;
        data.walks = data.cards = data.runs = false;
        ZRStatsDemoData::store(data);
        auto screen = std::make_shared<ZRCardStatisticalViewController>();
        screen->setDefaultSelectStatisticalType(3);
        w.setRootViewController(std::make_shared<ZRNavigationController>(screen));
    }, 3);
    g.add("statistics", "new-user-calories", [](phone::Window& w) {
        ZRStatsDemoData::Options none;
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
        phone::RunLoop::main().advance(3);
        screen->shareBtnClick();
    }, 1.5);
    g.add("weight-target-setting", "from-last-weigh-in", [full](phone::Window& w) {
        auto data = full;
        data.target = false;
        statsGalleryPush<ZRTargetWeightViewController1>(w, data);
    });
    g.add("weight-target-setting", "end-day-picker", [full](phone::Window& w) {
        auto data = full;
        data.target = false;
        auto screen = statsGalleryPush<ZRTargetWeightViewController1>(w, data);
        screen->endViewClick();
    });
    g.add("weight-target-overview", "in-force", [full](phone::Window& w) { statsGalleryPush<ZRTargetWeightViewController2>(w, full); });
    g.add("energy-popup", "energy-gained", [](phone::Window&) {
        statsGalleryEnergy(0, 250, 1200, false, false, {{true, "运动了30分钟"}}, std::string("消耗了2块披萨的热量"));
    }, 3);
    g.add("energy-popup", "counting", [](phone::Window&) {
        statsGalleryEnergy(0, 250, 1200, false, false, {{true, "运动了30分钟"}}, std::string("消耗了2块披萨的热量"));
    }, 0.9);
    g.add("energy-popup", "pool-full", [](phone::Window&) {
        statsGalleryEnergy(0, 40, -1, false, false, {{true, "完成了20个"}}, std::string("消耗了1颗花生的热量"));
    }, 3);
    g.add("energy-popup", "data-uploaded", [](phone::Window&) {
        statsGalleryEnergy(3, 30, 900, false, false,
                           {{true, "体重比上次减轻了0.4kg"}, {true, "离目标还差4.6kg，继续加油，你是最棒的！"}}, std::nullopt);
    }, 3);
    g.add("energy-popup", "cheating", [](phone::Window&) {
        statsGalleryEnergy(2, 0, 900, true, false, {{false, "配速过快，疑似骑车"}, {true, "完成了5公里"}}, std::nullopt);
    }, 3);
    g.add("weight-entry", "with-target", [full](phone::Window& w) {
        statsGalleryClear();
        ZRStatsDemoData::logInDemoUser();
        ZRStatsDemoData::store(full);
        auto panel = std::make_shared<ZRWeightView>(w.bounds());
        panel->showInView(w);
    });
    g.add("weight-entry", "no-target", [](phone::Window& w) {
        ZRStatsDemoData::logInDemoUser(56.26);
        auto panel = std::make_shared<ZRWeightView>(w.bounds());
        panel->showInView(w);
    });
    g.add("weight-tip-card", "reached-today", [](phone::Window&) {
        ZRStatsDemoData::logInDemoUser();
        auto r = std::make_shared<ZRWeightResult>();
        r->currentValue = 67.8;
        r->initValue = 76;
        r->targetValue = 68;
        r->setCurrentDate(phone::Date::now());
        std::make_shared<ZRIndexPageWeightCardTipsView>(r)->show();
    });
    g.add("weight-tip-card", "weigh-in", [](phone::Window&) {
        ZRStatsDemoData::logInDemoUser();
        auto r = std::make_shared<ZRWeightResult>();
        r->currentValue = 72.4;
        r->setCurrentDate(phone::Date::now());
        std::make_shared<ZRIndexPageWeightCardTipsView>(r)->show();
    });
    // A week whose Sunday lies on the average, and one whose highest day is its last, just over
    // the target: the texts of those lines keep clear of the line, the rings and the bubble.
    g.add("week-chart", "calories-sunday-on-average", [](phone::Window& w) {
        statsGalleryWeek(w, 0, {300, 200, 450, 600, 350, 250, 400, 345, 300}, 345);
    }, 3);
    g.add("week-chart", "steps-highest-day-last", [](phone::Window& w) {
        statsGalleryWeek(w, 2, {0, 3000, 4500, 5200, 6600, 0, 0, 0, 0}, 0,
                         {6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000});
    }, 3);
    g.add("gradient-chart", "week", [](phone::Window& w) {
        auto chart = std::make_shared<ZRColorGradientChartView>(phone::Rect(0, 200, 375, 240));
        chart->setDataArray({32, 45, 28, 60, 52, 71, 66});
        chart->strokesColors = {phone::Color::fromRGB255(255, 85, 52), phone::Color::fromRGB255(255, 224, 52)};
        chart->chartColors = {phone::Color::fromRGB255(255, 85, 52, 0.25), phone::Color::fromRGB255(255, 224, 52, 0.25)};
        chart->setStrokesWidth(4);
        chart->xAxisValues = {"一", "二", "三", "四", "五", "六", "日"};
        chart->yAxisValues = {"20", "40", "60"};
        chart->xAxisUnit = "天";
        w.rootViewController()->view()->addSubview(chart);
    });
}
