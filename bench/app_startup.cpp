// The app's start-up and a screen transition, as the user sees them.
//   StartupToFirstFrame: from the application's launch (services set up in their order, the
//     stored login opening a user database of 45 days of check-ins, its start-up repair) to the
//     first drawn frame (the launch view over the placeholder root), at 375 x 667 @2x.
//   HandOverToHomeFrame: the launch view's hand-over (its one-second stay is on the virtual
//     clock) to the first frame of the home screen under the fading launch view.
//   NavigationPushFrame: one frame of an animated push between two screens with a top bar and
//     a list of labels, advanced by 1/60 s and rendered at @2x; every frame of the transition.
// Goals: start-up under 300 ms, every transition frame under 16 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/Category/ColorHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/Shell/ZRDataMigration.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Shell/ZRAppDelegate.h"
#include "app/Shell/ZRGallery.h"
#include "app/Foundation/ZRIntroductionView.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRNavigationViewController.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardResult.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/AnimationDriver.h"
#include "phone/ui/Application.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/Window.h"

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
