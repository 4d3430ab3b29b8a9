// The engine Scheduler stepping 10,000 scheduled targets per frame; one iteration is one frame
// (Scheduler::update), so the reported time is the time per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "quillon/base/QLScheduler.h"

namespace {

constexpr int kTargets = 10000;

struct Target : quillon::Ref {
    float total = 0.0f;
    void update(float dt) { total += dt; }
    void tick(float dt) { total += dt; }
};

// Per-frame updates spread over the three priority lists.
void BM_SchedulerPerFrameUpdates(benchmark::State& state) {
    quillon::Scheduler scheduler;
    std::vector<Target*> targets;
    for (int i = 0; i < kTargets; ++i) {
        targets.push_back(new Target());
        scheduler.scheduleUpdate(targets.back(), (i % 3) - 1, false);
    }
    for (auto _ : state) {
        scheduler.update(1.0f / 60.0f);
    }
    state.counters["targets"] = kTargets;
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    scheduler.unscheduleAll();
    for (Target* t : targets) t->release();
}

// One timer per target, firing every frame.
void BM_SchedulerTimers(benchmark::State& state) {
    quillon::Scheduler scheduler;
    std::vector<Target*> targets;
    for (int i = 0; i < kTargets; ++i) {
        targets.push_back(new Target());
        scheduler.schedule(QL_SCHEDULE_SELECTOR(Target::tick), targets.back(), 0.0f, false);
    }
    for (auto _ : state) {
        scheduler.update(1.0f / 60.0f);
    }
    state.counters["targets"] = kTargets;
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    scheduler.unscheduleAll();
    for (Target* t : targets) t->release();
}

}  // namespace

BENCHMARK(BM_SchedulerPerFrameUpdates)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SchedulerTimers)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
