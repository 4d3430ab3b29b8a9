// The result screens of a 42.2 km run (one fix a second, about 13,000 track points): the result
// map loaded and drawn at 345 x 508 @2x, grouping, speed colours and zoom fit included (goal:
// under 50 ms), and the share picture of the map page composed (goal: under 300 ms).
#include <benchmark/benchmark.h>

#include "app/Running/ZRRunResultDemoData.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Running/ZRRunningResultMaMapView.h"
#include "app/Running/ZRRunningResultShareView.h"
#include "app/Running/ZRRunningResultWithMapView.h"
#include "bench/AppScreenBench.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/Screen.h"
#include "phone/ui/ViewController.h"
#include "phone/ui/Window.h"

namespace {

struct RunResultWorld : zestrel::bench::AppScreenWorld {
    std::shared_ptr<ZRRunningResult> marathon;

    RunResultWorld() : AppScreenWorld("run-result") {
        phone::UserDefaults::standard().setBool(ZRRunningResultWithMapView::kMapTipsShownKey, true);
        openWindow(std::make_shared<phone::ViewController>());
        marathon = ZRRunResultDemoData::resultFromFixes(ZRRunResultDemoData::marathonFixes(), "bench-marathon", 6000, 6060);
    }
};

RunResultWorld& world() {
    static RunResultWorld w;
    return w;
}

// A new map for the run, fitted, its route built (the deferred steps run at once) and drawn.
void BM_ResultMapOfAMarathon(benchmark::State& state) {
    auto& w = world();
    const double scale = phone::Screen::main().scale();
    for (auto _ : state) {
        auto map = std::make_shared<ZRRunningResultMaMapView>(phone::Rect(0, 0, 345, 508));
        map->setResult(w.marathon);
        map->backLocation();
        map->addAction();
        auto ctx = phone::GraphicsContext::create(map->bounds().size, scale, true);
        map->layer()->renderInContext(*ctx);
        benchmark::DoNotOptimize(ctx->makeImage());
    }
    state.counters["points"] = double(w.marathon->gpsRecords.size());
}
BENCHMARK(BM_ResultMapOfAMarathon)->Unit(benchmark::kMillisecond);

// The map page with its route, as the share button renders it: the map's snapshot laid under
// it, the distance block moved, the page drawn, and the sheet's picture with its footer.
void BM_ShareImageOfTheMapPage(benchmark::State& state) {
    auto& w = world();
    const auto bounds = phone::Screen::main().bounds();
    auto page = std::make_shared<ZRRunningResultWithMapView>(phone::Rect(0, 0, bounds.width(), bounds.height() - 88), w.marathon);
    phone::RunLoop::main().advance(1.5);
    for (auto _ : state) {
        auto& map = *page->mapView();
        auto snapshot = std::make_shared<phone::ImageView>(map.bounds());
        snapshot->setImage(map.mapScreen());
        map.insertSubviewAtIndex(snapshot, 0);
        page->setFrameB();
        auto picture = page->snapshotImage(phone::Screen::main().scale(), false);
        snapshot->removeFromSuperview();
        page->setFrameA();
        auto sheet = std::make_shared<ZRRunningResultShareView>(bounds, picture, page->bounds());
        benchmark::DoNotOptimize(sheet->getShareImage(0));
    }
}
BENCHMARK(BM_ShareImageOfTheMapPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
