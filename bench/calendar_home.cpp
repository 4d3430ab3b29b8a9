// The calendar home with three years of history (about 5,000 check-ins): start-up to the home
// screen's first frame (goal: under 300 ms), one frame of a month page swipe and of the month to
// week switch at @2x (goal: every frame under 16 ms), and the timeline scrolled with cell reuse
// (goal: each frame under 16 ms). Each frame's main-thread CPU time is tallied: the longest and
// the count over 16 ms stand beside the mean ("frame_cpu_ms_max", "frames_over_16ms_cpu").
// The skins list's tap, from the home screen's skin button, the first in a process (the list's
// pictures not yet made; the home's own already drawn): the main thread's CPU and the wall time of
// the tap and the work it queues (the list pushed, laid out, its cards made: "tap_cpu_ms",
// "tap_wall_ms"; goal: under 16 ms of the main thread), and the frames drawn after it until the
// push has ended and every card's skyline is in (their longest, and any over 16 ms, in the frame
// counters).
#include <benchmark/benchmark.h>

#include <chrono>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ZR_TAP_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define ZR_TAP_COLLECT()
#endif

#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Shell/ZRCalendarDemoData.h"
#include "app/Shell/ZRShellWiring.h"
#include "app/photo/ZRSkinListCell.h"
#include "app/photo/ZRSkinListViewController.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/account/ZRUpgradeTipsView.h"
#include "app/calendar/ZRCalendarViewController.h"
#include "app/calendar/ZRTimeLineViewController.h"
#include "bench/AppScreenBench.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/ImageNamed.h"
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

// Whether every card of the list in view shows its skyline.
bool skylinesIn(ZRSkinListViewController& list) {
    for (const auto& cell : list.tableview()->visibleCells()) {
        auto card = std::dynamic_pointer_cast<ZRSkinListCell>(cell);
        if (card && !card->imageview()->image()) return false;
    }
    return true;
}

void BM_SkinsListTap(benchmark::State& state) {
    HomeWorld world;
    ZRShellWiring::install();
    auto home = world.showHome();
    auto* nav = home->navigationController();
    zestrel::bench::FrameCpuTally after;
    double tapCpu = 0, tapWall = 0, worstTapCpu = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        nav->popToRootViewControllerAnimated(false);
        phone::resetImageNamedCache();
        HomeWorld::frame(1.0 / 60);  // the home's own pictures made again
        state.ResumeTiming();
        const auto wall0 = std::chrono::steady_clock::now();
        const double cpu0 = zestrel::bench::threadCpuMs();
        // Under `valgrind --tool=callgrind --collect-atstart=no` the tap alone is counted.
        ZR_TAP_COLLECT();
        home->skinButtonClick();
        phone::RunLoop::main().runPending();  // the list laid out, its cards made
        ZR_TAP_COLLECT();
        const double cpu = zestrel::bench::threadCpuMs() - cpu0;
        tapCpu += cpu;
        worstTapCpu = std::max(worstTapCpu, cpu);
        tapWall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
        auto* list = dynamic_cast<ZRSkinListViewController*>(nav->topViewController());
        if (!list) {
            state.SkipWithError("the skin button opened no skins list");
            break;
        }
        // The push's frames, then any until the last skyline is in (a second at most).
        for (int i = 0; i < 24 || (i < 84 && !skylinesIn(*list)); ++i) {
            after.start();
            HomeWorld::frame(1.0 / 60);
            after.stop();
            ++frames;
        }
        if (!skylinesIn(*list)) {
            state.SkipWithError("a card of the skins list has no skyline a second after the tap");
            break;
        }
    }
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["tap_cpu_ms"] = tapCpu / n;
    state.counters["tap_cpu_ms_max"] = worstTapCpu;
    state.counters["tap_wall_ms"] = tapWall / n;
    after.report(state);
}
BENCHMARK(BM_SkinsListTap)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
