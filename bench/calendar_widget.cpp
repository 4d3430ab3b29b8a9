// The paging calendar's ready-made widget at @2x: one frame of a month page swipe and one
// frame of the animated month <-> week switch (goal: every frame under 16 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "phone/foundation/DateFormatter.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/TimeZone.h"
#include "phone/ui/AnimationDriver.h"
#include "phone/ui/CalendarManager.h"
#include "phone/ui/CalendarPager.h"
#include "phone/ui/Screen.h"
#include "phone/ui/UiState.h"
#include "phone/ui/Window.h"

namespace {

// Each benchmark builds one world on its stack, starts a transition per iteration and steps 20
// frames through it, so an iteration's time covers the start and all its frames. The run loop, UI
// state and default time zone belong to the whole process, so two worlds must not overlap.
struct CalendarWidgetWorld {
    std::shared_ptr<phone::Window> window;
    phone::CalendarManager manager;
    std::shared_ptr<phone::CalendarPager> pager;

    CalendarWidgetWorld() {
        phone::TimeZone::setDefaultTimeZone(phone::TimeZone("Asia/Shanghai"));
        phone::RunLoop::main().reset();
        phone::RunLoop::main().useVirtualClock(1497499200);
        phone::UiState::shared().reset();
        window = std::make_shared<phone::Window>(phone::Screen::main().bounds());
        window->setBackgroundColor(phone::Color(1, 1, 1));
        window->makeKeyAndVisible();
        manager.settings().weeksPerPage = 0;
        pager = std::make_shared<phone::CalendarPager>(phone::Rect(0, 20, window->bounds().width(), 262));
        window->addSubview(pager);
        manager.setContentView(pager.get());
        const phone::Date today = phone::Date::now();
        manager.setSelectedDate(today);
        manager.setDate(today);
    }
    ~CalendarWidgetWorld() {
        // The manager was given a raw pointer, so it lets go while the pager still exists.
        manager.setContentView(nullptr);
        pager.reset();
        window.reset();
        phone::UiState::shared().reset();
        phone::RunLoop::main().reset();
    }
    void frame() {
        // Time moves before the animations are stepped and the picture is drawn; 20 calls make a
        // third of a second.
        phone::RunLoop::main().advance(1.0 / 60);
        phone::AnimationDriver::shared().update();
        benchmark::DoNotOptimize(window->renderImage(2));
    }
};

void BM_CalendarWidgetPageSwipeFrame(benchmark::State& state) {
    CalendarWidgetWorld world;
    bool back = true;
    for (auto _ : state) {
        // Directions alternate, so a long run swings about its first page instead of drifting ever
        // further into the past.
        back ? world.pager->loadPreviousPageWithAnimation() : world.pager->loadNextPageWithAnimation();
        back = !back;
        for (int i = 0; i < 20; ++i) world.frame();
    }
    // Items are frames, but the reported time is an iteration's: 16 ms a frame reads as 320 ms.
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_CalendarWidgetPageSwipeFrame)->Unit(benchmark::kMillisecond);

void BM_CalendarWidgetMonthWeekSwitchFrame(benchmark::State& state) {
    CalendarWidgetWorld world;
    for (auto _ : state) {
        // Each iteration reverses the last, so the mean mixes both directions of the switch.
        world.manager.setWeekModeEnabled(!world.manager.isWeekModeEnabled(), true);
        for (int i = 0; i < 20; ++i) world.frame();
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_CalendarWidgetMonthWeekSwitchFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
