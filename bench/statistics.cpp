// The statistics screen over three years of history: each per-card service computed from
// scratch (goal: under 50 ms a card), a week chart page laid out and drawn at 375 x 667 @2x
// (goal: under 16 ms) and one frame of its growing line, likewise the weight chart.
#include <benchmark/benchmark.h>

#include "app/Services/ZRCalorieStatisticalService.h"
#include "app/Services/ZRRunningStatisticalService.h"
#include "app/Services/ZRStepCountStatisticalService.h"
#include "app/Services/ZRWeightStatisticalService.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/stats/ZRCardStatisticalViewController.h"
#include "app/stats/ZRCardStatisticalCollectionViewCell.h"
#include "app/Shell/ZRStatsDemoData.h"
#include "app/stats/ZRWeightStatisticalCollectionViewCell.h"
#include "bench/AppScreenBench.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/Screen.h"
#include "phone/ui/ViewController.h"
#include "phone/ui/Window.h"

namespace {

// Keeps the home controller beside the window: the chart benchmarks hang their cells in its view,
// and the one that replaces the root controller puts it back afterwards.
struct StatsWorld : zestrel::bench::AppScreenWorld {
    std::shared_ptr<phone::ViewController> home;

    StatsWorld() : AppScreenWorld("stats") {
        // The demo user is logged in before the history is stored, and both come before the window
        // opens.
        ZRStatsDemoData::logInDemoUser();
        ZRStatsDemoData::store({});
        home = openWindowOnWhiteHome();
    }
};

// Built at the first call and shared by the benchmarks here, so whatever one of them changes in
// the window or the services is still there for the next.
StatsWorld& world() {
    static StatsWorld w;
    return w;
}

// Service has to be named by the caller because no argument shows it; Read is deduced from the
// lambda. A Service needs a static shareInstance() and a clearAllProperty().
template <class Service, class Read>
void computeFromScratch(benchmark::State& state, Read read) {
    // Called for its effect alone: the history must be stored before the service reads it, and
    // outside the timed loop.
    world();
    auto& service = Service::shareInstance();
    for (auto _ : state) {
        // The service outlives the iteration, so without this the later ones could be served from
        // results it already holds. The clearing itself is timed.
        service.clearAllProperty();
        read(service);
    }
}

void BM_StepStatistics3Years(benchmark::State& state) {
    // The order of the reads matters for what is measured: the service is cleared once per
    // iteration, so the last line asks again for source and target arrays that were already read
    // above.
    computeFromScratch<ZRStepCountStatisticalService>(state, [](auto& s) {
        benchmark::DoNotOptimize(s.sourceDataArr());
        benchmark::DoNotOptimize(s.targetArr());
        benchmark::DoNotOptimize(s.arriveTargetCountArr());
        benchmark::DoNotOptimize(s.avgStepCountArr());
        benchmark::DoNotOptimize(s.perWeekTotalDistanceArr());
        benchmark::DoNotOptimize(s.reconstructionDataArr(s.sourceDataArr(), s.targetArr()));
    });
}
BENCHMARK(BM_StepStatistics3Years)->Unit(benchmark::kMillisecond);

void BM_CalorieStatistics3Years(benchmark::State& state) {
    computeFromScratch<ZRCalorieStatisticalService>(state, [](auto& s) {
        benchmark::DoNotOptimize(s.sourceDataArr());
        benchmark::DoNotOptimize(s.avgCalorieArr());
        benchmark::DoNotOptimize(s.weekRankCalorieArr());
        // Here the chart points come from the base service's static function, scaled with the plot
        // height, whereas the step service has its own version that takes the targets.
        benchmark::DoNotOptimize(ZRStatisticalService::reconstructionDataArr(s.sourceDataArr(), ZRStatisticalService::chartPlotHeight()));
    });
}
BENCHMARK(BM_CalorieStatistics3Years)->Unit(benchmark::kMillisecond);

void BM_RunningStatistics3Years(benchmark::State& state) {
    computeFromScratch<ZRRunningStatisticalService>(state, [](auto& s) {
        benchmark::DoNotOptimize(s.sourceDataArr());
        benchmark::DoNotOptimize(s.allRunningResultArr());
        benchmark::DoNotOptimize(s.avgRunningDistanceArr());
    });
}
BENCHMARK(BM_RunningStatistics3Years)->Unit(benchmark::kMillisecond);

void BM_WeightStatistics3Years(benchmark::State& state) {
    computeFromScratch<ZRWeightStatisticalService>(state, [](auto& s) {
        benchmark::DoNotOptimize(s.weightDataArr());
        benchmark::DoNotOptimize(s.getMaxWeightValue());
        benchmark::DoNotOptimize(s.getMinWeightValue());
    });
}
BENCHMARK(BM_WeightStatistics3Years)->Unit(benchmark::kMillisecond);

// A week cell configured (its chart built) and the screen drawn at @2x.
void BM_WeekChartPageLayoutAndDraw(benchmark::State& state) {
    auto& w = world();
    auto& service = ZRCalorieStatisticalService::shareInstance();
    // The pages are prepared before the loop, so only building, laying out and drawing the chart
    // is timed.
    auto pages = ZRStatisticalService::reconstructionDataArr(service.sourceDataArr(), ZRStatisticalService::chartPlotHeight());
    auto cell = std::make_shared<ZRCardStatisticalCollectionViewCell>(phone::Rect(0, 250, 375, 667 * 0.25));
    w.home->view()->addSubview(cell);
    size_t week = 0;
    for (auto _ : state) {
        cell->avgCalorie = 300;
        // Goes through the weeks in turn and starts over after the last: with 150 pages, iteration
        // 150 shows page 0 again. There must be at least one page, or the remainder would divide
        // by zero.
        cell->initChartLineView(pages[week++ % pages.size()]);
        w.window->layoutIfNeeded();
        benchmark::DoNotOptimize(phone::Window::renderScreen(2));
    }
    // The library may call this function several times while it settles the iteration count. A
    // cell left in the shared home view would then be drawn in each later run and raise its
    // figures.
    cell->removeFromSuperview();
}
BENCHMARK(BM_WeekChartPageLayoutAndDraw)->Unit(benchmark::kMillisecond);

// One frame of the growing line, rebuilt when it has grown.
void BM_WeekChartAnimationFrame(benchmark::State& state) {
    auto& w = world();
    auto& service = ZRCalorieStatisticalService::shareInstance();
    auto pages = ZRStatisticalService::reconstructionDataArr(service.sourceDataArr(), ZRStatisticalService::chartPlotHeight());
    auto cell = std::make_shared<ZRCardStatisticalCollectionViewCell>(phone::Rect(0, 250, 375, 667 * 0.25));
    w.home->view()->addSubview(cell);
    int frames = 0;
    for (auto _ : state) {
        // The chart is rebuilt at iterations 0, 90, 180 and so on, and that cost is spread over
        // the mean. The index is read after the increment, so with 150 pages the weeks shown are
        // 1, 91 and 31.
        if (frames++ % 90 == 0) cell->initChartLineView(pages[static_cast<size_t>(frames) % pages.size()]);
        StatsWorld::frame();
        benchmark::DoNotOptimize(phone::Window::renderScreen(2));
    }
    cell->removeFromSuperview();
}
BENCHMARK(BM_WeekChartAnimationFrame)->Unit(benchmark::kMillisecond);

// One frame of the weight chart drawing itself.
void BM_WeightChartAnimationFrame(benchmark::State& state) {
    auto& w = world();
    auto& service = ZRWeightStatisticalService::shareInstance();
    auto pages = service.weightDataArr();
    auto cell = std::make_shared<ZRWeightStatisticalCollectionViewCell>(phone::Rect(0, 250, 375, 667 * 0.25));
    // The range is set before the first chart is built, so that the cell has it when
    // initChartLineView runs.
    cell->maxWeightValue = service.getMaxWeightValue();
    cell->minWeightValue = service.getMinWeightValue();
    w.home->view()->addSubview(cell);
    int frames = 0;
    for (auto _ : state) {
        // The same first page is drawn again every 90 iterations, so the runs are alike; the
        // history must hold at least one page.
        if (frames++ % 90 == 0) cell->initChartLineView(0, pages[0]);
        StatsWorld::frame();
        benchmark::DoNotOptimize(phone::Window::renderScreen(2));
    }
    cell->removeFromSuperview();
}
BENCHMARK(BM_WeightChartAnimationFrame)->Unit(benchmark::kMillisecond);

// The whole statistics screen opened on its calorie page and drawn.
void BM_StatisticsScreenOpen(benchmark::State& state) {
    auto& w = world();
    for (auto _ : state) {
        // Cleared inside the timed loop, so each opening includes computing these three services'
        // data afresh. The weight service is left as it is.
        ZRCalorieStatisticalService::shareInstance().clearAllProperty();
        ZRRunningStatisticalService::shareInstance().clearAllProperty();
        ZRStepCountStatisticalService::shareInstance().clearAllProperty();
        auto screen = std::make_shared<ZRCardStatisticalViewController>();
        w.window->setRootViewController(screen);
        w.window->layoutIfNeeded();
        benchmark::DoNotOptimize(phone::Window::renderScreen(2));
    }
    // The home controller returns to the window because the chart benchmarks add their cells to
    // its view, which would not be on the screen otherwise.
    w.window->setRootViewController(w.home);
}
BENCHMARK(BM_StatisticsScreenOpen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
