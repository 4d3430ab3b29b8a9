// The punch panel at 60 fps: one frame of its opening animation, of the value keypad, of the
// tip that follows a stored check-in and of the energy card that follows its upload, rendered
// at 375 x 667 @2x (goal: under 16 ms a frame), and the common-card grid laid out
// with 40 cards (goal: under 5 ms). Each frame's main-thread CPU time is tallied: the longest
// (the frame that builds the panel) and the count over 16 ms stand beside the mean
// ("frame_cpu_ms_max", "frames_over_16ms_cpu"); the process's very first panel frame, which
// loads the fonts, is "cold_first_frame_cpu_ms".
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/Services/ZREnergyAchievement.h"
#include "app/Services/ZREnergyService.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRWalkService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCommonCard.h"
#include "app/cards/ZRPunchCardCollectionView.h"
#include "app/cards/ZRPunchCardDetailView.h"
#include "app/cards/ZRPunchCardView.h"
#include "app/stats/ZRCardEnergyView.h"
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

// One frame of the value keypad as a user reaches it: the panel and then its card grid have
// been on screen for a second each (their frames drawn, as the user saw them); the frame of the
// tap on a card makes the entry, the next ones show its entrance, then a key is typed each frame.
void BM_ValueKeypadFrame(benchmark::State& state) {
    PunchWorld world(12);
    auto shown = [] {
        for (int i = 0; i < 60; ++i) {
            PunchWorld::frame();
            benchmark::DoNotOptimize(phone::Window::renderScreen(2));
        }
    };
    auto panel = world.open();
    shown();
    panel->punchButton()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    shown();
    auto* grid = panel->collectionView();
    const int entrance = int(std::ceil(ZRPunchCardDetailView::kAnimationSeconds * 60));
    ZRPunchCardDetailView* entry = nullptr;
    int frames = 0, typed = 0;
    zestrel::bench::FrameCpuTally tally;
    for (auto _ : state) {
        tally.start();
        if (frames++ == 0) {
            grid->punchCardDidSelect(*grid->cardViews()[0]);
            entry = dynamic_cast<ZRPunchCardDetailView*>(panel->subviews().back().get());
        } else if (frames > entrance) {
            entry->buttonClick(*entry->key(++typed % 4 ? "3" : "del"));
        }
        PunchWorld::frame();
        benchmark::DoNotOptimize(phone::Window::renderScreen(2));
        tally.stop();
    }
    if (!entry) state.SkipWithError("no value entry");
    tally.report(state);
}
BENCHMARK(BM_ValueKeypadFrame)->Unit(benchmark::kMillisecond);

// Popups through the popup queue, one after another: the frame that makes and queues one, then
// `frames - 1` frames of it on screen, then it is taken down in the frame that makes the next.
template <class Make, class TakeDown>
void popupFrames(benchmark::State& state, int frames, Make make, TakeDown takeDown) {
    PunchWorld world(12);
    zestrel::bench::FrameCpuTally tally;
    decltype(make()) popup;
    int shown = 0;
    for (auto _ : state) {
        tally.start();
        if (shown++ % frames == 0) {
            if (popup) takeDown(popup);
            popup = make();
            ZRPopupQueue::sharedQueue().addView(popup);
        }
        PunchWorld::frame();
        benchmark::DoNotOptimize(phone::Window::renderScreen(2));
        tally.stop();
        if (!popup->superview()) {
            state.SkipWithError("the popup is not on screen");
            break;
        }
    }
    if (popup) takeDown(popup);
    ZRPopupQueue::sharedQueue().reset();
    tally.report(state);
}

// The tip a stored check-in shows (the first one's "long press deletes"): its alert zooming in,
// then standing, for a second.
void BM_CheckInTipFrame(benchmark::State& state) {
    popupFrames(
        state, 60, [] { return std::make_shared<ZRAlertView>("长按可以删除卡片。", "我知道了", std::nullopt); },
        [](const std::shared_ptr<ZRAlertView>& tip) {
            ZRPopupQueue::sharedQueue().removeView(tip.get());
            tip->removeFromSuperview();
        });
}
BENCHMARK(BM_CheckInTipFrame)->Unit(benchmark::kMillisecond);

// The energy card after a check-in's upload: the card zooming in, its ring filling and the
// energy counting up, for two and a half seconds.
void BM_EnergyCardFrame(benchmark::State& state) {
    popupFrames(
        state, 150,
        [] {
            auto a = std::make_shared<ZREnergyAchievement>();
            a->card = ZRCardService::sharedService().getCardWithId("100");
            a->type = ZREnergyCardTypeNormal;
            a->newEnergy = 250;
            a->currentEnergy = 1200;
            a->title = "打了一张健身卡, 连续打卡5天";
            a->messages = {{true, "运动了30分钟"}};
            a->desTitle = std::string("消耗了2块披萨的热量");
            return std::make_shared<ZRCardEnergyView>(a);
        },
        [](const std::shared_ptr<ZRCardEnergyView>& card) { card->removeFromSuperview(); });
}
BENCHMARK(BM_EnergyCardFrame)->Unit(benchmark::kMillisecond);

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
