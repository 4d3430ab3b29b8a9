// Costs of the phone foundation's hot paths: main-queue hand-off, day strings, calendar bounds,
// the name rule's regular expression, and a write-through user default.
#include "phone/foundation/Calendar.h"
#include "phone/foundation/DateFormatter.h"
#include "phone/foundation/Regex.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/UserDefaults.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

using namespace phone;

// The run loop, formatters, calendar, rule and defaults are set up before the timed loops, so the
// figures leave their construction out. The posted tasks hold a reference to a local counter, so
// the queue must be drained before that function returns.
static void BM_PostAndDrain1000(benchmark::State& state) {
    auto& loop = RunLoop::main();
    loop.reset();
    loop.useVirtualClock(0);
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) loop.post([&n] { ++n; });
        loop.runPending();
    }
    benchmark::DoNotOptimize(n);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PostAndDrain1000);

static void BM_DayString(benchmark::State& state) {
    DateFormatter f("yyyy-MM-dd", Locale("zh_CN"), TimeZone("Asia/Shanghai"));
    double t = 1463112000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.stringFromDate(Date(t)));
        // The calls start at noon on 2016-05-13 in Shanghai and step an hour, so the 13th is the
        // first on a new day.
        t += 3600;
    }
}
BENCHMARK(BM_DayString);

static void BM_DayStringParse(benchmark::State& state) {
    DateFormatter f("yyyy-MM-dd", Locale("zh_CN"), TimeZone("Asia/Shanghai"));
    for (auto _ : state) benchmark::DoNotOptimize(f.dateFromString("2016-5-13"));
}
BENCHMARK(BM_DayStringParse);

static void BM_StartOfDay(benchmark::State& state) {
    Calendar cal(TimeZone("Asia/Shanghai"));
    double t = 1463112000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cal.startOfDay(Date(t)));
        t += 3600;
    }
}
BENCHMARK(BM_StartOfDay);

static void BM_NameRuleMatch(benchmark::State& state) {
    Regex rule("^[a-zA-Z一-龥\\d]*$");
    // All ten characters fit the class, so the match has to run to the text's end.
    for (auto _ : state) benchmark::DoNotOptimize(rule.matches("跑步打卡abc123"));
}
BENCHMARK(BM_NameRuleMatch);

static void BM_UserDefaultsSetInteger(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "bench-defaults-XXXXXX").string();
    // mkdtemp fills in the X's inside dir itself, so later uses name the folder it made.
    if (!::mkdtemp(dir.data())) {
        state.SkipWithError("no temp folder");
        return;
    }
    {
        // The inner scope destroys d before its folder is removed.
        UserDefaults d(dir + "/UserDefaults.json");
        for (int i = 0; i < 40; ++i) d.setString("key" + std::to_string(i), "value");
        std::int64_t n = 0;
        // The value changes on each call, so no write can be passed over as unchanged.
        for (auto _ : state) d.setInteger("total_energy", ++n);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UserDefaultsSetInteger);
BENCHMARK_MAIN();
