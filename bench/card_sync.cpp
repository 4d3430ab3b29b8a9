// Synchronising 1, 10 and 30 years of daily check-ins (about 4.2 a day of mixed kinds: 1,522,
// 15,209 and 45,625) from the API double into an empty user database, and the period query of one
// month over three years of history. Goals: time linear in the check-ins (see the per-check-in
// counters), 30 years under 1 s of wall time and wall time within 1.5 x the main thread's CPU
// time (a sync that waits more than it works is felt as one), a month query under 5 ms. The
// sync's counters give both: "wall_ms" and "cpu_ms" a sync, "wall_us_per_checkin" and
// "cpu_us_per_checkin", and "wall_over_cpu"; the CPU figures are the main thread's. The replies
// are read on the HTTP client's network thread: its CPU a sync and a check-in are "net_cpu_ms"
// and "net_cpu_us_per_checkin". BM_SynchronizeAgain asks for 10 years again into the database
// that holds them, every check-in known: the path a rebuilt file's history takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif

#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRWalkService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRSyncInfo.h"
#include "bench/AppScreenBench.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/Reachability.h"
#include "phone/foundation/RunLoop.h"
#include "tests/support/ApiDouble.h"
#include "tests/support/CardPaths.h"

using zestrel::testing::ApiDouble;

namespace {

constexpr double kNow = 1497499200;  // 2017-06-15 12:00 in Shanghai
constexpr int kSeededYears = 30;

// Under an instruction counter (callgrind) everything runs many times slower, the server double
// too: its replies would outlast the request timeouts and the wait, and the windows they leave
// undone would make the count meaningless.
double slowdown() {
#ifdef RUNNING_ON_VALGRIND
    if (RUNNING_ON_VALGRIND) return 50;
#endif
    return 1;
}

struct World {
    ApiDouble api;
    std::string root;
    int run = 0;

    World() {
        root = zestrel::bench::startAppScreenBench("cards", kNow);
        phone::Reachability::shared().setStatus(phone::Reachability::Status::ReachableViaWiFi);
        api.start();
        ZRAppSettings settings;
        settings.productionServer = api.baseURL();
        ZRAppConfig::setSettings(settings);
        ZRHTTPManager::sharedManager().setTimeoutInterval(ZRHTTPManager::sharedManager().timeoutInterval() * slowdown());
        ZRHTTPManager::sharedManager().setTotalTimeoutInterval(ZRHTTPManager::sharedManager().totalTimeoutInterval() *
                                                               slowdown());
        ZRCardService::installInDataService();
        ZRWalkService::installInDataService();
        zestrel::testing::installCardPaths(api);
        zestrel::testing::seedCardHistory(api, "bench", "2017-06-15", kSeededYears * 365);
    }
    ~World() {
        ZRDataService::sharedService().setUser(nullptr);
        api.stop();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // A fresh, empty database for a new account each time, made `years` years ago.
    void logInFresh(int years = 3) {
        std::string account = "bench" + std::to_string(run++);
        std::string token = "tok-" + account;
        api.addToken(token, "bench");
        auto user = std::make_shared<ZRUser>();
        user->accountId = account;
        user->token = token;
        user->createTime =
            ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date(kNow - (years * 365 - 1) * 86400.0));
        ZRDataService::sharedService().updateUser(user);
        ZRDataService::sharedService().setUser(user);
        ZRHTTPManager::sharedManager().setToken(token);
    }
};

World& world() {
    static World w;
    return w;
}

// The CPU time of the process's threads named "http-client" (the HTTP clients' network
// threads), in milliseconds, from the scheduler's own count.
double networkThreadCpuMs() {
    double ms = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (!std::getline(comm, name) || name != "http-client") continue;
        std::ifstream stat(task.path() / "schedstat");
        double ns = 0;
        if (stat >> ns) ms += ns / 1e6;
    }
    return ms;
}

bool allWindowsDone() {
    auto store = ZRDataService::sharedService().database();
    return store->objects<ZRSyncInfo>().where("succeed == %@", false).count() == 0;
}

void BM_SynchronizeYears(benchmark::State& state) {
    auto& w = world();
    const int years = static_cast<int>(state.range(0));
    size_t cards = 0;
    double wall = 0, cpu = 0, net = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.logInFresh(years);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double cpu0 = zestrel::bench::threadCpuMs(), net0 = networkThreadCpuMs();
        ZRCardService::sharedService().synchronize();
        phone::RunLoop::main().runUntil(allWindowsDone, 120 * slowdown());
        cpu += zestrel::bench::threadCpuMs() - cpu0;
        net += networkThreadCpuMs() - net0;
        wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        cards = ZRDataService::sharedService().database()->objects<ZRCalendarCard>().count();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["checkins"] = static_cast<double>(cards);
    state.counters["wall_ms"] = wall / n;
    state.counters["cpu_ms"] = cpu / n;
    state.counters["wall_over_cpu"] = cpu > 0 ? wall / cpu : 0;
    state.counters["net_cpu_ms"] = net / n;
    // Time per check-in: the same figure for every history length when the merge is linear.
    if (cards > 0) {
        state.counters["wall_us_per_checkin"] = wall * 1e3 / n / static_cast<double>(cards);
        state.counters["cpu_us_per_checkin"] = cpu * 1e3 / n / static_cast<double>(cards);
        state.counters["net_cpu_us_per_checkin"] = net * 1e3 / n / static_cast<double>(cards);
    }
}
BENCHMARK(BM_SynchronizeYears)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same history asked for again into the database that holds it (every window marked undone,
// as a window the disk refused to mark is asked for again): every check-in is known, and the
// merge looks up each card's result to find the lost ones, of which there are none. Its time a
// check-in, against the first synchronisation's, is what that look costs the case without damage.
void BM_SynchronizeAgain(benchmark::State& state) {
    auto& w = world();
    const int years = static_cast<int>(state.range(0));
    w.logInFresh(years);
    ZRCardService::sharedService().synchronize();
    phone::RunLoop::main().runUntil(allWindowsDone, 120 * slowdown());
    auto& ds = ZRDataService::sharedService();
    const size_t cards = ds.database()->objects<ZRCalendarCard>().count();
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto windows = ds.database()->objects<ZRSyncInfo>().toVector();
        ds.updateObjectWithBlock([&] {
            for (auto& window : windows) window->succeed = false;
        });
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double cpu0 = zestrel::bench::threadCpuMs();
        ZRCardService::sharedService().synchronize();
        phone::RunLoop::main().runUntil(allWindowsDone, 120 * slowdown());
        cpu += zestrel::bench::threadCpuMs() - cpu0;
        wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    if (ds.database()->objects<ZRCalendarCard>().count() != cards) state.SkipWithError("the second synchronisation added check-ins");
    const double n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["checkins"] = static_cast<double>(cards);
    state.counters["wall_ms"] = wall / n;
    state.counters["cpu_ms"] = cpu / n;
    if (cards > 0) {
        state.counters["wall_us_per_checkin"] = wall * 1e3 / n / static_cast<double>(cards);
        state.counters["cpu_us_per_checkin"] = cpu * 1e3 / n / static_cast<double>(cards);
    }
}
BENCHMARK(BM_SynchronizeAgain)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_MonthQuery(benchmark::State& state) {
    auto& w = world();
    w.logInFresh();
    ZRCardService::sharedService().synchronize();
    phone::RunLoop::main().runUntil(allWindowsDone, 60 * slowdown());
    auto& helper = ZRDateHelper::sharedHelper();
    auto mid = phone::Date(kNow - 200 * 86400.0);
    auto start = helper.monthFirstDayWithDate(mid);
    auto end = helper.monthLastDayWithDate(mid).addingTimeInterval(-1);
    size_t n = 0;
    for (auto _ : state) {
        auto cards = ZRCardService::sharedService().queryCarsRecordsFromStartDate(start, end);
        n = cards.size();
        benchmark::DoNotOptimize(cards);
    }
    state.counters["cards"] = static_cast<double>(n);
}
BENCHMARK(BM_MonthQuery)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
