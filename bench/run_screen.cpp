// The outdoor run screen while a marathon goes: 42.2 km already run (a fix every 3 s, some
// 4,900 kept points), the live map open with the whole track on it, and then, once a second, a
// new fix (track filter, bookkeeping, distance and pace, the map's newest segment or its whole
// track again every fourth time) and the frame drawn at @2x. Goal: each such frame under 16 ms of
// the main thread's CPU time ("longest_frame_cpu_ms", the first frame apart as "first_frame_cpu_ms":
// it pays for what is drawn for the first time; the whole track redrawn is the longest). The
// wall-clock maximum ("longest_frame_wall_ms") is printed beside it: on a shared machine it swings
// with the load (9 to 105 ms for the same frames), so it is no figure for the goal. The clock's
// ticks between the fixes are not timed.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "app/Shell/ZRDataMigration.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Services/ZRMaMapRecord.h"
#include "app/Running/ZRRunMaMapData.h"
#include "app/Running/ZRRunningAMapView.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Running/ZRRunningViewController2.h"
#include "app/Services/ZRCardService.h"
#include "bench/AppScreenBench.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/TimeZone.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/sensors/LocationManager.h"
#include "phone/ui/AnimationDriver.h"
#include "phone/ui/Screen.h"
#include "phone/ui/UiState.h"
#include "phone/ui/Window.h"

namespace {

constexpr double kT0 = 1497499200;
constexpr double kFixSeconds = 3;  // the location source keeps fixes more than 2 s apart

// The fix `t` seconds into a run on a 2 km-radius loop at about 5:50 per km.
phone::Location runScreenFix(double t) {
    const double lat0 = 40.0, lon0 = 116.0, r = 2000, speed = 1000.0 / 350;
    const double mLat = 111034.6, mLon = 85397.9;
    const double a = speed * t / r;
    const double x = r * std::sin(a), y = r - r * std::cos(a);
    return phone::Location(phone::Coordinate{lat0 + y / mLat, lon0 + x / mLon}, 50, 5, 5, -1, speed,
                           phone::Date::now());
}

struct RunScreenWorld {
    std::string root;
    std::shared_ptr<phone::Window> window;
    std::shared_ptr<ZRRunningViewController2> screen;
    double t = 0;  // seconds of running so far

    RunScreenWorld() {
        root = zestrel::bench::startAppScreenBench("runscreen", kT0);
        phone::LocationFeed::shared().reset();
        ZRDataService::sharedService().registerRecordTypes(ZRRunningResult::recordSchemas());
        ZRDataMigration::install();
        ZRCardService::installInDataService();
        auto user = std::make_shared<ZRUser>();
        user->accountId = "marathoner";
        user->token = "bench-token";
        ZRDataService::sharedService().setUser(user);
        ZRMaMapRecord::resetProcessState();

        window = std::make_shared<phone::Window>(phone::Screen::main().bounds());
        window->setRootViewController(std::make_shared<phone::ViewController>());
        window->makeKeyAndVisible();
        screen = std::make_shared<ZRRunningViewController2>();
        window->rootViewController()->presentViewController(std::make_shared<ZRNavigationController>(screen), false);
        auto& loop = phone::RunLoop::main();
        loop.advance(ZRRunningViewController2::kCountdownDelay + 3 * ZRRunningViewController2::kCountdownStepSeconds + 1);
        // The marathon so far, with the map closed (it only keeps the recorder then).
        while (screen->hasRunData() ? screen->runData().totalDistance < 42195 : t < 60) {
            step(kFixSeconds);
        }
        screen->showMap();
        loop.advance(2);
        // The first picture fills the font and image caches: not a frame of the run.
        phone::AnimationDriver::shared().update();
        benchmark::DoNotOptimize(phone::Window::renderScreen(2));
    }
    ~RunScreenWorld() {
        screen.reset();
        window.reset();
        phone::UiState::shared().reset();
        phone::LocationFeed::shared().reset();
        ZRDataService::sharedService().setUser(nullptr);
        phone::RunLoop::main().reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // The clock moves `seconds`, then the next fix comes.
    void step(double seconds) {
        phone::RunLoop::main().advance(seconds);
        t += seconds;
        phone::LocationFeed::shared().deliver(runScreenFix(t));
        phone::RunLoop::main().runPending();
    }
};

// The calling thread's CPU time: the frame's work runs there.
double runScreenThreadSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_OutdoorRunScreenFrameWithAMarathonOnTheMapAt2x(benchmark::State& state) {
    RunScreenWorld world;
    double longestCpu = 0, longestWall = 0, firstCpu = -1;
    for (auto _ : state) {
        state.PauseTiming();
        // The second between two fixes, the clock's ticks in it, untimed.
        phone::RunLoop::main().advance(1 - 0.001);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = runScreenThreadSeconds();
        world.step(0.001);
        phone::AnimationDriver::shared().update();
        benchmark::DoNotOptimize(phone::Window::renderScreen(2));
        const double cpuMs = (runScreenThreadSeconds() - cpu0) * 1e3;
        // The first frame pays for what the screen draws for the first time: apart.
        if (firstCpu < 0) firstCpu = cpuMs;
        else longestCpu = std::max(longestCpu, cpuMs);
        longestWall =
            std::max(longestWall, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const auto* map = world.screen->mapView();
    size_t points = 0;
    for (const auto& o : map->overlays()) points += o->pointCount();
    state.counters["km"] = world.screen->runData().totalDistance / 1000;
    state.counters["map_points"] = static_cast<double>(points);
    state.counters["longest_frame_cpu_ms"] = longestCpu;
    state.counters["first_frame_cpu_ms"] = firstCpu;
    state.counters["longest_frame_wall_ms"] = longestWall;
}
BENCHMARK(BM_OutdoorRunScreenFrameWithAMarathonOnTheMapAt2x)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

BENCHMARK_MAIN();
