// The punch panel at 60 fps: one frame of its opening animation and of the value keypad,
// rendered at 375 x 667 @2x (goal: under 16 ms a frame), and the common-card grid laid out
// with 40 cards (goal: under 5 ms). Each frame's main-thread CPU time is tallied: the longest
// (the frame that builds the panel) and the count over 16 ms stand beside the mean
// ("frame_cpu_ms_max", "frames_over_16ms_cpu"); the process's very first panel frame, which
// loads the fonts, is "cold_first_frame_cpu_ms".
#include <benchmark/benchmark.h>

#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRWalkService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCommonCard.h"
#include "app/cards/ZRPunchCardCollectionView.h"
#include "app/cards/ZRPunchCardDetailView.h"
#include "app/cards/ZRPunchCardView.h"
#include "bench/AppScreenBench.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/Button.h"
#include "phone/ui/Screen.h"
#include "phone/ui/ViewController.h"
#include "phone/ui/Window.h"

namespace {

struct PunchWorld : zestrel::bench::AppScreenWorld {
    std::shared_ptr<phone::ViewController> home;

    explicit PunchWorld(int commonCards) : AppScreenWorld("punch") {
        ZRCardService::installInDataService();
        ZRWalkService::installInDataService();
        auto user = std::make_shared<ZRUser>();
        user->accountId = "bench";
        user->token = "tok";
        ZRDataService::sharedService().setUser(user);
        std::vector<std::shared_ptr<ZRCommonCard>> list;
        auto all = ZRCardService::sharedService().staticCards();
        for (int i = 0; i < commonCards && !all.empty(); ++i) {
            auto c = std::make_shared<ZRCommonCard>();
            c->cardId = all[size_t(i) % all.size()]->cardId;
            c->order = i;
            list.push_back(c);
        }
        ZRDataService::sharedService().addObjects(list);
        home = openWindowOnWhiteHome();
    }
    std::shared_ptr<ZRPunchCardView> open() {
        auto p = std::make_shared<ZRPunchCardView>(window->bounds(), std::vector<std::shared_ptr<ZRCalendarCard>>{},
                                                   phone::Rect(0, 0, 89, 120), phone::Rect(20, 120, 89, 120));
        p->punchButtonCenter = {187.5, 560};
        p->showInView(*home->view());
        return p;
    }
};

// One frame of the opening fan (springs, labels sliding in, blur growing), re-opened as it ends.
void BM_PunchPanelOpeningFrame(benchmark::State& state) {
    PunchWorld world(12);
    // The process's first panel loads its fonts and pictures (the app's home screen has them
    // loaded before any check-in): its first frame is reported apart, and the panel opened anew.
    auto panel = world.open();
    zestrel::bench::FrameCpuTally cold;
    cold.start();
    PunchWorld::frame();
    benchmark::DoNotOptimize(phone::Window::renderScreen(2));
    cold.stop();
    panel->removeFromSuperview();
    panel = world.open();
    int frames = 0;
    zestrel::bench::FrameCpuTally tally;
    for (auto _ : state) {
        // The re-opening is the work of the frame that shows the new panel.
        tally.start();
        if (++frames > 30) {
            panel->removeFromSuperview();
            panel = world.open();
            frames = 0;
        }
        PunchWorld::frame();
        benchmark::DoNotOptimize(phone::Window::renderScreen(2));
        tally.stop();
    }
    tally.report(state);
    state.counters["cold_first_frame_cpu_ms"] = cold.worstMs;
}
BENCHMARK(BM_PunchPanelOpeningFrame)->Unit(benchmark::kMillisecond);

// One frame of the value keypad with a typed value.
void BM_ValueKeypadFrame(benchmark::State& state) {
    PunchWorld world(12);
    auto panel = world.open();
    panel->punchButton()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    phone::RunLoop::main().advance(1);
    auto* grid = panel->collectionView();
    grid->punchCardDidSelect(*grid->cardViews()[0]);
    phone::RunLoop::main().advance(1);
    auto* entry = dynamic_cast<ZRPunchCardDetailView*>(panel->subviews().back().get());
    int typed = 0;
    zestrel::bench::FrameCpuTally tally;
    for (auto _ : state) {
        tally.start();
        entry->buttonClick(*entry->key(++typed % 4 ? "3" : "del"));
        PunchWorld::frame();
        benchmark::DoNotOptimize(phone::Window::renderScreen(2));
        tally.stop();
    }
    tally.report(state);
}
BENCHMARK(BM_ValueKeypadFrame)->Unit(benchmark::kMillisecond);

// Filling and laying out the grid of 40 common cards.
void BM_CommonCardGridLayout40(benchmark::State& state) {
    PunchWorld world(40);
    auto grid = std::make_shared<ZRPunchCardCollectionView>(world.window->bounds());
    world.home->view()->addSubview(grid);
    for (auto _ : state) {
        grid->reloadData();
        grid->layoutIfNeeded();
        benchmark::DoNotOptimize(grid->cardViews().size());
    }
}
BENCHMARK(BM_CommonCardGridLayout40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
