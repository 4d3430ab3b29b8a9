// The game map inside the app, against the API double: opening it from the home screen's map
// route to the first frame the engine presents into the screen (the engine started, the scenes,
// the city map and the route loaded; goal under 300 ms), the first time in a process (cold: each
// a fresh process of this program, its fonts, pictures and GL programs read and made afresh;
// the files themselves in the system's cache; with 5 and with 20 companions) and again (warm),
// one frame of the map being panned with 20 companions on it at 750 x 1334 (goal under 8 ms of
// the main thread's CPU), and the process's resident memory and malloc's bytes in use after ten
// openings and closings against after one (goal: no higher), and the heap the open map holds
// (goal: at most 35 MiB). Wall and the main thread's CPU
// time are both given; on a shared machine read the CPU figures.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <cstdlib>
#include <string>

#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRHomeRouter.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Services/ZRGameMapService.h"
#include "app/Shell/ZRShellWiring.h"
#include "app/game/ZRGameMapViewController.h"
#include "bench/AppScreenBench.h"
#include "phone/foundation/Reachability.h"
#include "phone/foundation/RunLoop.h"
#include "phone/gl/GLDrawable.h"
#include "phone/ui/Screen.h"
#include "quillon/base/QLDirector.h"
#include "quillon/platform/QLGLView.h"
#include "quillon/platform/ios/QLEAGLView.h"
#include "tests/support/ApiDouble.h"
#include "tests/support/GamePaths.h"
#include "tests/support/SocialPaths.h"

namespace {

using Clock = std::chrono::steady_clock;

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The CPU time of every thread of the process (the rasteriser's included): on a loaded machine
// the frame's work where the wall time is also waiting for a core.
double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

long residentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The bytes malloc has handed out and not had back (its arenas and its mapped blocks): what
// the process holds, without the free pages glibc keeps in its arenas.
long heapInUseKiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

struct GameMapWorld {
    zestrel::bench::AppScreenWorld world{"game-map"};
    zestrel::testing::ApiDouble api;
    std::shared_ptr<phone::ViewController> home;
    std::shared_ptr<ZRNavigationController> nav;

    explicit GameMapWorld(int companions) {
        phone::Screen::main().configure({375, 667}, 2);  // 750 x 1334 pixels
        phone::Reachability::shared().setStatus(phone::Reachability::Status::ReachableViaWiFi);
        api.start();
        zestrel::testing::installSocialPaths(api);
        zestrel::testing::installGamePaths(api);
        api.addToken("tok-me", "me");
        zestrel::testing::seedGameFriends(api, "me", companions, companions, api.baseURL());
        ZRAppSettings settings;
        settings.productionServer = api.baseURL();
        ZRAppConfig::setSettings(settings);
        ZRShellWiring::install();
        auto user = std::make_shared<ZRUser>();
        user->accountId = "me";
        user->token = "tok-me";
        ZRDataService::sharedService().updateUser(user);
        ZRDataService::sharedService().setUser(user);
        ZRHTTPManager::sharedManager().setToken("tok-me");
        bool fetched = false;
        ZRGameMapService::sharedService().getCurrentGameRunRouteInfoWithSucceedBlock(
            [&](const ZRGameRunRouteInfo&) { fetched = true; }, [&](const phone::Error&) { fetched = true; });
        phone::RunLoop::main().runUntil([&] { return fetched; }, 10);
        home = std::make_shared<phone::ViewController>();
        nav = std::make_shared<ZRNavigationController>(home);
        world.openWindow(nav);
        zestrel::bench::AppScreenWorld::frame();
    }
    ~GameMapWorld() {
        close();
        ZRHTTPManager::sharedManager().cancelAllOperations();
        api.stop();
    }

    ZRGameMapViewController* top() const { return dynamic_cast<ZRGameMapViewController*>(nav->topViewController()); }

    // The map route, then frames until the engine has presented one; the wall time to it.
    double open() {
        const auto start = Clock::now();
        ZRHomeRouter::shared().open(ZRRoute::GameMap{});
        ZRGameMapViewController* map = top();
        for (int i = 0; i < 600 && map && map->surfaceView() && map->surfaceView()->drawable()->presentedFrames() == 0; ++i)
            phone::RunLoop::main().advance(1.0 / 60);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    // Back to the home screen; frames until the Director has gone.
    void close() {
        if (ZRGameMapViewController* map = top()) map->back();
        for (int i = 0; i < 120 && quillon::Director::getInstanceIfExists(); ++i) phone::RunLoop::main().advance(1.0 / 60);
        phone::RunLoop::main().advance(0.5);
    }
};

// The flag that makes this program one cold opening: it prints the wall and CPU seconds.
constexpr const char* kColdOpeningFlag = "--cold-opening-child";
constexpr const char* kColdOpeningMark = "cold opening: ";

int coldOpeningChild(int companions) {
    GameMapWorld w(companions);
    const double cpu0 = threadCpuSeconds();
    const double wall = w.open();
    const double cpu = threadCpuSeconds() - cpu0;
    std::printf("%s%.9f %.9f\n", kColdOpeningMark, wall, cpu);
    std::fflush(stdout);
    return 0;
}

// One cold opening with `companions` in a new process of this program; false when it did not
// report.
bool coldOpening(int companions, double& wall, double& cpu) {
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char self[] = "/proc/self/exe";
    std::string flag = kColdOpeningFlag, count = std::to_string(companions);
    char* argv[] = {self, flag.data(), count.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    if (spawned == 0) waitpid(pid, &status, 0);
    // The figures follow their mark (the app prints on the same output).
    const size_t mark = text.rfind(kColdOpeningMark);
    return spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && mark != std::string::npos &&
           std::sscanf(text.c_str() + mark + std::strlen(kColdOpeningMark), "%lf %lf", &wall, &cpu) == 2;
}

void BM_GameMapColdOpenToFirstFrame(benchmark::State& state) {
    double cpu = 0;
    for (auto _ : state) {
        double wall = 0, childCpu = 0;
        if (!coldOpening(static_cast<int>(state.range(0)), wall, childCpu)) {
            state.SkipWithError("the cold opening's process did not report");
            break;
        }
        state.SetIterationTime(wall);
        cpu += childCpu;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / static_cast<double>(std::max<int64_t>(1, state.iterations())));
}
BENCHMARK(BM_GameMapColdOpenToFirstFrame)->Arg(5)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GameMapOpenToFirstFrame(benchmark::State& state) {
    GameMapWorld w(5);
    w.open();  // the first opening reads the fonts and images from disk once
    w.close();
    double cpu = 0;
    for (auto _ : state) {
        const double cpu0 = threadCpuSeconds();
        const double wall = w.open();
        state.SetIterationTime(wall);
        cpu += threadCpuSeconds() - cpu0;
        state.PauseTiming();
        w.close();
        state.ResumeTiming();
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GameMapOpenToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// One finger dragging across the map, a frame per move.
void BM_GameMapPanFrame20Companions(benchmark::State& state) {
    GameMapWorld w(20);
    w.open();
    phone::RunLoop::main().advance(2.0);  // the companions' avatars in, the intro over
    quillon::GLView* view = quillon::Director::getInstance()->getOpenGLView();
    auto* director = static_cast<quillon::DisplayLinkDirector*>(quillon::Director::getInstance());
    intptr_t id = 1;
    float x = 600, y = 1300;
    view->handleTouchesBegin(1, &id, &x, &y);
    double cpu = 0, allCpu = 0;
    int step = 0;
    for (auto _ : state) {
        // Back and forth over 200 pixels, so the map never hits its edge and stops.
        x += (step++ / 40) % 2 ? 5.f : -5.f;
        const double cpu0 = threadCpuSeconds();
        const double all0 = processCpuSeconds();
        const auto start = Clock::now();
        view->handleTouchesMove(1, &id, &x, &y);
        director->mainLoop();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        cpu += threadCpuSeconds() - cpu0;
        allCpu += processCpuSeconds() - all0;
    }
    view->handleTouchesEnd(1, &id, &x, &y);
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / static_cast<double>(state.iterations()));
    state.counters["all_threads_cpu_ms"] = benchmark::Counter(allCpu * 1e3 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GameMapPanFrame20Companions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_GameMapMemoryAfterTenOpenings(benchmark::State& state) {
    GameMapWorld w(20);
    for (auto _ : state) {
        // The first opening runs as long as each of the ten: one without the companions' avatars
        // and the intro would leave the app's caches (images, statements) to fill in the second.
        const long heapBefore = heapInUseKiB();
        w.open();
        phone::RunLoop::main().advance(0.5);
        // What the open map holds on the heap (the driver's frames in flight included).
        const long heapOpen = heapInUseKiB();
        w.close();
        malloc_trim(0);
        const long afterOne = residentKiB();
        const long heapAfterOne = heapInUseKiB();
        for (int i = 0; i < 10; ++i) {
            w.open();
            phone::RunLoop::main().advance(0.5);
            w.close();
        }
        malloc_trim(0);
        const long afterTen = residentKiB();
        const long heapAfterTen = heapInUseKiB();
        state.counters["rss_after_1_MiB"] = static_cast<double>(afterOne) / 1024;
        state.counters["rss_after_11_MiB"] = static_cast<double>(afterTen) / 1024;
        state.counters["growth_KiB"] = static_cast<double>(afterTen - afterOne);
        // The resident size also counts what glibc keeps of freed memory (pages of its arenas
        // that malloc_trim cannot give back around a block still in use); the heap in use does not.
        state.counters["heap_after_1_MiB"] = static_cast<double>(heapAfterOne) / 1024;
        state.counters["heap_after_11_MiB"] = static_cast<double>(heapAfterTen) / 1024;
        state.counters["heap_growth_KiB"] = static_cast<double>(heapAfterTen - heapAfterOne);
        state.counters["map_heap_MiB"] = static_cast<double>(heapOpen - heapBefore) / 1024;
    }
}
BENCHMARK(BM_GameMapMemoryAfterTenOpenings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kColdOpeningFlag) == 0) return coldOpeningChild(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
