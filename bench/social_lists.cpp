// The social lists against the API double: a friends list of 5,000 mutual friends paged in by
// its load-more footer while it is scrolled from top to bottom at @2x (goal: every frame under
// 16 ms, with cell reuse keeping the cells made near the number visible), and the search's
// results from the reply's JSON to the frame that shows them (goal: within one 16 ms frame).
// Frame times are given in wall and in the main thread's CPU time; on a shared machine read the
// CPU figures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/social/ZRFansViewCell.h"
#include "app/social/ZRFriendsVC.h"
#include "app/social/ZRSNSService.h"
#include "app/social/ZRSearchFriendVC.h"
#include "bench/AppScreenBench.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/Reachability.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/TimeZone.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/AnimationDriver.h"
#include "phone/ui/LoadMoreFooter.h"
#include "phone/ui/Screen.h"
#include "phone/ui/UiState.h"
#include "phone/ui/Window.h"
#include "tests/support/ApiDouble.h"
#include "tests/support/SocialPaths.h"

namespace {

constexpr int kFriends = 5000;
using Clock = std::chrono::steady_clock;

struct SocialWorld {
    std::string root;
    zestrel::testing::ApiDouble api;
    std::shared_ptr<phone::Window> window;

    explicit SocialWorld(int friends) {
        root = zestrel::bench::startAppScreenBench("social");
        phone::Reachability::shared().setStatus(phone::Reachability::Status::ReachableViaWiFi);

        api.start();
        zestrel::testing::installSocialPaths(api);
        api.addToken("tok-me", "me");
        api.db().exec("BEGIN");
        zestrel::testing::addSocialUser(api, "me", {{"nickName", "我自己"}});
        static const char* const cities[] = {"出发点", "上海", "苏州", "杭州", "南京"};
        for (int i = 0; i < friends; ++i) {
            const std::string id = "f" + std::to_string(i);
            zestrel::testing::addSocialUser(api, id, {{"nickName", "跑友" + std::to_string(i)}, {"sex", 1 + i % 2},
                                                      {"cityId", i % 5}, {"cityName", cities[i % 5]}, {"cardNum", i}});
            zestrel::testing::addFollow(api, "me", id);
            zestrel::testing::addFollow(api, id, "me");
        }
        api.db().exec("COMMIT");
        ZRAppSettings settings;
        settings.productionServer = api.baseURL();
        ZRAppConfig::setSettings(settings);
        ZRSNSService::installInDataService();
        auto me = std::make_shared<ZRUser>();
        me->accountId = "me";
        me->token = "tok-me";
        ZRDataService::sharedService().updateUser(me);
        ZRDataService::sharedService().setUser(me);
        window = std::make_shared<phone::Window>(phone::Screen::main().bounds());
        window->makeKeyAndVisible();
    }
    ~SocialWorld() {
        window.reset();
        phone::UiState::shared().reset();
        ZRHTTPManager::sharedManager().cancelAllOperations();
        ZRDataService::sharedService().setUser(nullptr);
        ZRSNSService::sharedService().reset();
        api.stop();
        phone::RunLoop::main().reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    template <class T>
    std::shared_ptr<T> show(std::shared_ptr<T> screen) {
        window->setRootViewController(std::make_shared<ZRNavigationController>(screen));
        window->layoutIfNeeded();
        phone::RunLoop::main().runPending();
        return screen;
    }
    static void frame() {
        phone::RunLoop::main().advance(1.0 / 60);
        phone::AnimationDriver::shared().update();
        benchmark::DoNotOptimize(phone::Window::renderScreen(2));
    }
};

// CPU time of this thread: on a shared machine the wall time also counts waiting for a core.
double socialListsThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

// Counts the rows' cells as the table makes them.
struct CellCount {
    static int& made() {
        static int n = 0;
        return n;
    }
};

void BM_FriendsListPagedScrollFrame(benchmark::State& state) {
    SocialWorld world(kFriends);
    auto friends = world.show(std::make_shared<ZRFriendsVC>());
    auto& table = *friends->tableView();
    table.registerCellFactory(ZRFansViewCell::kReuseIdentifier, [](const std::string& id) {
        ++CellCount::made();
        return std::make_shared<ZRFansViewCell>(id);
    });
    phone::RunLoop::main().runUntil([&] { return !friends->userList().empty(); }, 30);
    SocialWorld::frame();
    // A fast fling: 250 points a frame.
    const double step = 250;
    double worst = 0, total = 0, worstCpu = 0, totalCpu = 0;
    int64_t frames = 0, slow = 0;
    for (auto _ : state) {
        double y = 0;
        while (true) {
            const double bottom = table.contentSize().height + table.contentInset().bottom - table.bounds().height();
            y = std::min(y + step, bottom);
            const auto start = Clock::now();
            const double cpuStart = socialListsThreadCpuMs();
            table.setContentOffset(phone::Point(0, y));
            SocialWorld::frame();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            const double cpu = socialListsThreadCpuMs() - cpuStart;
            worst = std::max(worst, ms);
            total += ms;
            worstCpu = std::max(worstCpu, cpu);
            totalCpu += cpu;
            ++frames;
            slow += cpu > 16 ? 1 : 0;
            auto& footer = table.loadMoreFooter();
            // At the end the finger's drag brings the footer wholly into view, which loads the next page.
            if (y >= bottom && footer && footer->state() == phone::LoadMoreFooter::State::Idle) footer->beginRefreshing();
            if (footer && footer->isRefreshing()) {
                // The next page is on its way: waiting for the server is not a frame.
                phone::RunLoop::main().runUntil([&] { return !footer->isRefreshing(); }, 30);
            } else if (y >= bottom) {
                break;
            }
        }
        state.SetIterationTime(total / 1000);
        table.setContentOffset(phone::Point(0, 0));
    }
    state.counters["rows"] = double(friends->userList().size());
    state.counters["frames"] = double(frames);
    state.counters["frame_ms_mean"] = total / double(std::max<int64_t>(1, frames));
    state.counters["frame_ms_max"] = worst;
    state.counters["frame_cpu_ms_mean"] = totalCpu / double(std::max<int64_t>(1, frames));
    state.counters["frame_cpu_ms_max"] = worstCpu;
    state.counters["frames_over_16ms_cpu"] = double(slow);
    state.counters["cells_made"] = double(CellCount::made());
    state.counters["visible"] = double(table.visibleCells().size());
}
BENCHMARK(BM_FriendsListPagedScrollFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SearchReplyToFrame(benchmark::State& state) {
    SocialWorld world(0);
    auto search = std::make_shared<ZRSearchFriendVC>();
    world.window->setRootViewController(search);
    world.window->layoutIfNeeded();
    search->searchView()->inputView()->insertText("跑友");
    search->searchView()->inputView()->resignFirstResponder();
    // One page of the server's reply, as the service reads it.
    phone::Json users = phone::Json::array();
    for (int i = 0; i < zestrel::testing::kSocialPageSize; ++i) {
        users.push_back({{"accountId", "f" + std::to_string(i)}, {"nickName", "跑友" + std::to_string(i)}, {"sex", 1},
                         {"cityId", 3}, {"cityName", "杭州"}, {"cardNum", 40 + i}, {"isFollow", i % 4}});
    }
    for (auto _ : state) {
        ZRSNSSearchResult r;
        for (const auto& u : users) r.users.push_back(ZRSNSUser::fromJson(u));
        r.allUserCount = int64_t(users.size());
        r.pageNumber = 1;
        r.allPageNumber = 1;
        search->applyFirstPage(r);
        benchmark::DoNotOptimize(phone::Window::renderScreen(2));
    }
}
BENCHMARK(BM_SearchReplyToFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
