// The calendar home with three years of history (about 5,000 check-ins): start-up to the home
// screen's first frame (goal: under 300 ms), one frame of a month page swipe and of the month to
// week switch at @2x (goal: every frame under 16 ms), and the timeline scrolled with cell reuse
// (goal: each frame under 16 ms). Each frame's main-thread CPU time is tallied: the longest and
// the count over 16 ms stand beside the mean ("frame_cpu_ms_max", "frames_over_16ms_cpu").
#include <benchmark/benchmark.h>

#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Shell/ZRCalendarDemoData.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/account/ZRUpgradeTipsView.h"
#include "app/calendar/ZRCalendarViewController.h"
#include "app/calendar/ZRTimeLineViewController.h"
#include "bench/AppScreenBench.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

namespace {

struct HomeWorld : zestrel::bench::AppScreenWorld {
    size_t checkIns = 0;

    HomeWorld() : AppScreenWorld("home") {
        phone::UserDefaults::standard().setBool("ZRGoTips", true);
        phone::UserDefaults::standard().setString(ZRUpgradeTipsView::kVersionKey, ZRAppConfig::settings().shortVersion);
        ZRCalendarDemoData::logInDemoUser(3 * 365);
        checkIns = ZRCalendarDemoData::addHistory(3 * 365, 5);
        openWindow();
    }
    std::shared_ptr<ZRCalendarViewController> showHome() {
        auto home = std::make_shared<ZRCalendarViewController>();
        window->setRootViewController(std::make_shared<ZRNavigationController>(home));
        phone::RunLoop::main().runPending();
        return home;
    }
    // A frame as the screen shows it: the clock's and the animations' step, then the picture.
    static void frame(double seconds) {
        AppScreenWorld::frame(seconds);
        benchmark::DoNotOptimize(phone::Window::renderScreen(2));
    }
};

void BM_StartUpToFirstHomeFrame(benchmark::State& state) {
    HomeWorld world;
    for (auto _ : state) {
        world.showHome();
        benchmark::DoNotOptimize(phone::Window::renderScreen(2));
    }
    state.counters["check-ins"] = double(world.checkIns);
}
BENCHMARK(BM_StartUpToFirstHomeFrame)->Unit(benchmark::kMillisecond);

void BM_MonthPageSwipeFrame(benchmark::State& state) {
    HomeWorld world;
    auto home = world.showHome();
    auto& pager = home->calendarView().calendarContentView();
    zestrel::bench::FrameCpuTally tally;
    for (auto _ : state) {
        // The swipe's start belongs to its first frame.
        tally.start();
        pager.loadPreviousPageWithAnimation();
        for (int i = 0; i < 18; ++i) {
            if (i > 0) tally.start();
            HomeWorld::frame(1.0 / 60);
            tally.stop();
        }
    }
    state.SetItemsProcessed(state.iterations() * 18);
    tally.report(state);
}
BENCHMARK(BM_MonthPageSwipeFrame)->Unit(benchmark::kMillisecond);

void BM_MonthWeekSwitchFrame(benchmark::State& state) {
    HomeWorld world;
    auto home = world.showHome();
    uint64_t mode = 0;
    zestrel::bench::FrameCpuTally tally;
    for (auto _ : state) {
        mode = 1 - mode;
        tally.start();
        home->calendarView().setMode(mode);
        home->reloadData();
        for (int i = 0; i < 12; ++i) {
            if (i > 0) tally.start();
            HomeWorld::frame(1.0 / 60);
            tally.stop();
        }
    }
    state.SetItemsProcessed(state.iterations() * 12);
    tally.report(state);
}
BENCHMARK(BM_MonthWeekSwitchFrame)->Unit(benchmark::kMillisecond);

void BM_TimelineScrollFrame(benchmark::State& state) {
    HomeWorld world;
    auto timeline = std::make_shared<ZRTimeLineViewController>();
    world.window->setRootViewController(std::make_shared<ZRNavigationController>(timeline));
    phone::RunLoop::main().runPending();
    auto& table = timeline->tableView();
    double y = 0;
    zestrel::bench::FrameCpuTally tally;
    for (auto _ : state) {
        tally.start();
        y += 40;
        if (y > table.contentSize().height - table.bounds().height()) y = 0;
        table.setContentOffset(phone::Point(0, y));
        HomeWorld::frame(1.0 / 60);
        tally.stop();
    }
    state.counters["rows"] = double(timeline->dataSource().size());
    tally.report(state);
}
BENCHMARK(BM_TimelineScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
