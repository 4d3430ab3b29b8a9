// The app's start-up and a screen transition, as the user sees them.
//   StartupToFirstFrame: from the application's launch (services set up in their order, the
//     stored login opening a user database of 45 days of check-ins, its start-up repair) to the
//     first drawn frame (the launch view over the placeholder root), at 375 x 667 @2x.
//   HandOverToHomeFrame: the launch view's hand-over (its one-second stay is on the virtual
//     clock) to the first frame of the home screen under the fading launch view.
//   NavigationPushFrame: one frame of an animated push between two screens with a top bar and
//     a list of labels, advanced by 1/60 s and rendered at @2x; every frame of the transition.
//   BM_StartupYears/30: StartupToFirstFrame's span on a history of 30 years (the server's mixed
//     check-ins of about 4.2 a day, 45,625, brought into the user database by the sync: a file
//     of about 22 MB), on one core (the benchmark pins the process to the first core it may use:
//     the start's threads share it). Counters: "cpu_ms" the process's CPU a start; "check_ms"
//     the opening's check of every page of the file (the integrity check, timed inside the start
//     through SQLite's statement trace); "open_ms" the store's whole opening of the same file
//     alone (its header, the check, the declarations judged); "home_ms" the hand-over to the
//     home screen's first frame after it (HandOverToHomeFrame's span, not in the time);
//     "store_MB" the file.
// Goals: start-up under 300 ms, every transition frame under 16 ms; the 30 years' start under
// 640 ms, its check under 135 ms.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "app/Category/ColorHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/Shell/ZRDataMigration.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Shell/ZRAppDelegate.h"
#include "app/Shell/ZRGallery.h"
#include "app/Foundation/ZRIntroductionView.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRNavigationViewController.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRWalkService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRSyncInfo.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/AnimationDriver.h"
#include "phone/ui/Application.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/Window.h"
#include "phone/store/ObjectStore.h"
#include "tests/support/ApiDouble.h"
#include "tests/support/CardPaths.h"

namespace {

constexpr int kDays = 45;
constexpr int kCardsPerDay = 4;

std::string folder() {
    return (std::filesystem::temp_directory_path() / ("zr-bench-startup-" + std::to_string(::getpid()))).string();
}

// A fresh process state over the data folder, as a new start of the app finds it.
void freshProcess(const std::string& root) {
    // resetEnvironment empties the folder; the database and login must survive it.
    const std::string kept = root + "-kept";
    std::error_code ec;
    std::filesystem::remove_all(kept, ec);
    std::filesystem::rename(root, kept, ec);
    ZRGallery::resetEnvironment(root);
    std::filesystem::remove_all(root, ec);
    std::filesystem::rename(kept, root, ec);
    phone::AppFolders::setDataRoot(root);
    phone::UserDefaults::resetStandard(phone::AppFolders::join(root, "prefs"));
    phone::AppFolders::setBundleRoots({std::string(ZESTREL_BINARY_DIR) + "/resources",
                                       std::string(ZESTREL_SOURCE_DIR) + "/resources"});
    phone::Logger::shared().removeAllSinks();
    phone::Logger::shared().setLevel(phone::Logger::Level::Warn);  // the launch's info lines
}

// A logged-in user who checked in on four cards a day for 45 days, all uploaded, who has seen
// the introduction.
void seedUser(const std::string& root) {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    freshProcess(root);
    ZRDataMigration::install();
    auto user = std::make_shared<ZRUser>();
    user->accountId = "bench01";
    user->token = "bench-token";
    user->createTime = "2017-01-01";
    auto& ds = ZRDataService::sharedService();
    ds.updateUser(user);
    ds.setUser(user);
    auto& cards = ZRCardService::sharedService();
    const char* ids[kCardsPerDay] = {"100", "101", "102", "103"};
    std::vector<std::shared_ptr<phone::Object>> records;
    for (int d = 0; d < kDays; ++d) {
        const std::string day =
            ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now().addingTimeInterval(-86400.0 * d));
        for (const char* id : ids) {
            auto card = cards.getCardWithId(id);
            if (!card) continue;
            card->setDate(day);
            card->punchSucceed = true;
            card->serverResultId = "s-" + card->resultId;
            auto result = std::make_shared<ZRCardResult>();
            result->resultId = card->resultId;
            result->value = 30;
            result->serverResultId = card->serverResultId;
            result->uploadStatus = ZRUploadStatus::kUploaded;
            records.push_back(card);
            records.push_back(result);
        }
    }
    ds.addObjects(records);
    ds.setUser(nullptr);
    phone::UserDefaults::standard().setString(ZRIntroductionView::kVersionKey, ZRIntroductionView::kVersion);
    phone::UserDefaults::standard().synchronize();
}

void StartupToFirstFrame(benchmark::State& state) {
    const std::string root = folder();
    seedUser(root);
    for (auto _ : state) {
        state.PauseTiming();
        freshProcess(root);
        auto delegate = std::make_shared<ZRAppDelegate>();
        state.ResumeTiming();
        phone::Application::shared().launch(delegate);
        phone::Logger::shared().removeAllSinks();  // the delegate's console and file sinks
        phone::RunLoop::main().runPending();
        auto frame = delegate->window()->renderImage(2);
        benchmark::DoNotOptimize(frame);
        state.PauseTiming();
        if (!ZRDataService::sharedService().isDatabaseOpen()) state.SkipWithError("the stored login did not open");
        phone::Application::shared().reset();
        delegate.reset();
        state.ResumeTiming();
    }
    state.counters["check-ins"] = kDays * kCardsPerDay;
    std::filesystem::remove_all(root);
}
BENCHMARK(StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void HandOverToHomeFrame(benchmark::State& state) {
    const std::string root = folder();
    seedUser(root);
    for (auto _ : state) {
        state.PauseTiming();
        freshProcess(root);
        auto delegate = std::make_shared<ZRAppDelegate>();
        phone::Application::shared().launch(delegate);
        phone::Logger::shared().removeAllSinks();
        delegate->window()->renderImage(2);
        state.ResumeTiming();
        phone::RunLoop::main().advance(1);  // the launch view's stay ends: hand-over
        phone::AnimationDriver::shared().update();
        auto frame = delegate->window()->renderImage(2);
        benchmark::DoNotOptimize(frame);
        state.PauseTiming();
        if (!dynamic_cast<ZRNavigationController*>(delegate->window()->rootViewController().get()))
            state.SkipWithError("the home screen did not become the root");
        phone::Application::shared().reset();
        delegate.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(HandOverToHomeFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// The time of every run of the opening's check, on every connection the process opens: the
// statement trace's start and end of each "PRAGMA integrity_check", on the steady clock (SQLite's
// own profile time counts whole milliseconds).
struct CheckClock {
    std::mutex m;  // the API double's connections are traced too, on its threads
    std::map<sqlite3_stmt*, std::chrono::steady_clock::time_point> started;
    double ms = 0;
    int runs = 0;

    static CheckClock& shared() {
        static CheckClock clock;
        return clock;
    }
    static bool isCheck(sqlite3_stmt* s) {
        const char* sql = sqlite3_sql(s);
        return sql && std::strncmp(sql, "PRAGMA integrity_check", 22) == 0;
    }
    static int trace(unsigned type, void*, void* p, void*) {
        auto* s = static_cast<sqlite3_stmt*>(p);
        if (!isCheck(s)) return 0;
        auto& c = shared();
        std::lock_guard<std::mutex> lock(c.m);
        if (type == SQLITE_TRACE_STMT) {
            c.started[s] = std::chrono::steady_clock::now();
        } else if (auto at = c.started.find(s); at != c.started.end()) {
            c.ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - at->second).count();
            ++c.runs;
            c.started.erase(at);
        }
        return 0;
    }
    static int onOpen(sqlite3* db, char**, const sqlite3_api_routines*) {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, trace, nullptr);
        return SQLITE_OK;
    }
    static void install() {
        static const bool once = [] { return sqlite3_auto_extension(reinterpret_cast<void (*)()>(onOpen)) == SQLITE_OK; }();
        (void)once;
    }
};

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Every thread of the process on the first core it may run on while this lives (the threads it
// starts after inherit it); then each on the cores it had.
class OneCore {
public:
    OneCore() {
        cpu_set_t mine;
        CPU_ZERO(&mine);
        if (sched_getaffinity(0, sizeof mine, &mine) != 0) return;
        int core = 0;
        while (core < CPU_SETSIZE && !CPU_ISSET(core, &mine)) ++core;
        if (core == CPU_SETSIZE) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        pinned_ = true;
        std::error_code ec;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
            const pid_t tid = pid_t(std::stol(task.path().filename().string()));
            cpu_set_t had;
            if (sched_getaffinity(tid, sizeof had, &had) != 0) continue;
            if (sched_setaffinity(tid, sizeof one, &one) == 0) {
                had_.emplace_back(tid, had);
            } else if (tid == pid_t(::gettid())) {
                pinned_ = false;
            }
        }
    }
    ~OneCore() {
        for (const auto& [tid, had] : had_) sched_setaffinity(tid, sizeof had, &had);
    }
    bool pinned() const { return pinned_; }

private:
    std::vector<std::pair<pid_t, cpu_set_t>> had_;
    bool pinned_ = false;
};

// A logged-in user of `years` years whose history the sync brought from the API double (the
// card benchmark's history, to the gallery's day), who has seen the introduction.
void seedHistory(const std::string& root, int years) {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    freshProcess(root);
    zestrel::testing::ApiDouble api;
    api.start();
    const ZRAppSettings saved = ZRAppConfig::settings();
    ZRAppSettings settings = saved;
    settings.productionServer = api.baseURL();
    ZRAppConfig::setSettings(settings);
    zestrel::testing::installCardPaths(api);
    const std::string today = ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now());
    zestrel::testing::seedCardHistory(api, "bench01", today, years * 365);
    api.addToken("bench-token", "bench01");
    ZRAppDelegate::installDataService();
    ZRCardService::installInDataService();
    ZRWalkService::installInDataService();
    auto user = std::make_shared<ZRUser>();
    user->accountId = "bench01";
    user->token = "bench-token";
    user->iscompleteinfo = true;
    user->createTime = ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now().addingTimeInterval(-(years * 365 - 1) * 86400.0));
    auto& ds = ZRDataService::sharedService();
    ds.updateUser(user);
    ds.setUser(user);
    ZRHTTPManager::sharedManager().setToken(user->token);
    ZRCardService::sharedService().synchronize();
    phone::RunLoop::main().runUntil(
        [&] { return ds.database()->objects<ZRSyncInfo>().where("succeed == %@", false).count() == 0; }, 300);
    ZRHTTPManager::sharedManager().cancelAllOperations();
    ds.setUser(nullptr);
    api.stop();
    ZRAppConfig::setSettings(saved);
    phone::UserDefaults::standard().setString(ZRIntroductionView::kVersionKey, ZRIntroductionView::kVersion);
    phone::UserDefaults::standard().synchronize();
}

void BM_StartupYears(benchmark::State& state) {
    const int years = static_cast<int>(state.range(0));
    const std::string root = folder();
    const OneCore core;
    if (!core.pinned()) state.SkipWithError("could not pin the process to one core");
    CheckClock::install();
    seedHistory(root, years);
    const std::string file = phone::AppFolders::join(phone::AppFolders::join(root, "Documents/bench01"), ZRDataService::kDatabaseFileName);
    std::error_code ec;
    const double bytes = double(std::filesystem::file_size(file, ec));
    size_t cards = 0;
    double cpu = 0, check = 0, open = 0, home = 0;
    int checks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshProcess(root);
        auto delegate = std::make_shared<ZRAppDelegate>();
        auto& clock = CheckClock::shared();
        clock.ms = 0;
        clock.runs = 0;
        const double cpu0 = processCpuMs();
        state.ResumeTiming();
        phone::Application::shared().launch(delegate);
        phone::Logger::shared().removeAllSinks();
        phone::RunLoop::main().runPending();
        auto frame = delegate->window()->renderImage(2);
        benchmark::DoNotOptimize(frame);
        state.PauseTiming();
        cpu += processCpuMs() - cpu0;
        check += clock.ms;
        checks += clock.runs;
        auto& ds = ZRDataService::sharedService();
        if (!ds.isDatabaseOpen()) {
            state.SkipWithError("the stored login did not open");
        } else {
            cards = ds.database()->objects<ZRCalendarCard>().count();
        }
        const auto handOver = std::chrono::steady_clock::now();
        phone::RunLoop::main().advance(1);  // the launch view's stay ends
        phone::AnimationDriver::shared().update();
        benchmark::DoNotOptimize(delegate->window()->renderImage(2));
        home += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - handOver).count();
        if (!dynamic_cast<ZRNavigationController*>(delegate->window()->rootViewController().get()))
            state.SkipWithError("the home screen did not become the root");
        // The store's own opening of the same file, closed: as the start opened it.
        const auto types = ds.recordTypes();
        phone::Application::shared().reset();
        delegate.reset();
        ds.setUser(nullptr);
        phone::StoreConfiguration config;
        config.path = file;
        config.schemaVersion = ZRDataService::kSchemaVersion;
        config.types = types;
        config.everyVersionDeclared = true;
        const auto start = std::chrono::steady_clock::now();
        phone::ObjectStore::open(config).reset();
        open += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["checkins"] = double(cards);
    state.counters["store_MB"] = bytes / 1e6;
    state.counters["cpu_ms"] = cpu / n;
    state.counters["check_ms"] = check / n;
    state.counters["checks"] = checks / n;
    state.counters["open_ms"] = open / n;
    state.counters["home_ms"] = home / n;
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_StartupYears)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(5);

// A screen with the app's top bar over a list of 14 rows of two labels.
class ListScreen : public ZRNavigationViewController {
public:
    explicit ListScreen(std::string title) : title_(std::move(title)) {}
    void viewDidLoad() override {
        ZRNavigationViewController::viewDidLoad();
        setTitleString(title_);
        setLeftButtonImage(phone::imageNamed("navigation_back"));
        setNavigationBackgroundColor(ColorHelper::zestrelColor());
        for (int i = 0; i < 14; ++i) {
            auto row = std::make_shared<phone::View>(phone::Rect(0, 64 + 43 * i, 375, 42));
            row->setBackgroundColor(i % 2 ? phone::Color::white() : ColorHelper::colorWithHexString("f6f6f6"));
            auto name = std::make_shared<phone::Label>(phone::Rect(15, 4, 250, 20));
            name->setText("晨跑打卡 第" + std::to_string(i + 1) + "天");
            auto detail = std::make_shared<phone::Label>(phone::Rect(15, 23, 250, 16));
            detail->setText("已完成 5.2 公里 · 32 分钟");
            detail->setFont(phone::Font::systemFont(12));
            detail->setTextColor(ColorHelper::colorWithHexString("999999"));
            row->addSubview(name);
            row->addSubview(detail);
            view()->addSubview(row);
        }
    }

private:
    std::string title_;
};

void NavigationPushFrame(benchmark::State& state) {
    const std::string root = folder();
    std::filesystem::create_directories(root);
    freshProcess(root);
    auto window = std::make_shared<phone::Window>();
    auto nav = std::make_shared<ZRNavigationController>(std::make_shared<ListScreen>("卡片管理"));
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    window->renderImage(2);
    const double step = 1.0 / 60;
    for (auto _ : state) {
        state.PauseTiming();
        if (!nav->isTransitioning()) {
            if (nav->viewControllers().size() > 1) nav->popViewControllerAnimated(false);
            nav->pushViewController(std::make_shared<ListScreen>("目标设置"), true);
        }
        phone::RunLoop::main().advance(step);
        state.ResumeTiming();
        phone::AnimationDriver::shared().update();
        auto frame = window->renderImage(2);
        benchmark::DoNotOptimize(frame);
    }
    window.reset();
    std::filesystem::remove_all(root);
}
BENCHMARK(NavigationPushFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
