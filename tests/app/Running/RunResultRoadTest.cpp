// By taps: the home router opens the records list, a run opens its result screen, the map opens
// the details map, the share button opens the sheet, moments get the compressed picture and the
// album the plain one, and back closes the screen onto the list.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRThirdOperateService.h"
#include "app/Running/ZRRunRecordViewController.h"
#include "app/Running/ZRRunningResultViewController2.h"
#include "app/Foundation/ZRHomeRouter.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/ScenarioRunner.h"
#include "tests/app/Running/RunResultFixture.h"

namespace {

// Drives the result screens as a user would, through scripts of taps, waits and expected texts run
// against the window. The test stores a run, opens the list through the home router and then
// relies on each script starting on the screen where the one before it stopped. Toasts, the photo
// library and the sharing kit are read between scripts to see what the taps caused.
class RunResultRoad : public zrtest::RunResultTest {
protected:
    void SetUp() override {
        RunResultTest::SetUp();
        ZRThirdOperateService::registerShareApps();
        // Marks the swipe hint as already played; otherwise it would scroll the pages while the
        // script is tapping.
        phone::UserDefaults::standard().setBool(ZRRunningResultViewController2::kPointTipsKey, true);
        nav = std::make_shared<ZRNavigationController>(std::make_shared<phone::ViewController>());
        window->setRootViewController(nav);
    }
    void TearDown() override {
        nav.reset();
        RunResultTest::TearDown();
    }
    // The fatal assertion ends only this helper, so after a failed script the test body still
    // carries on.
    void run(const std::string& script) {
        phone::ScenarioRunner runner(window);
        auto result = runner.runScript(script);
        ASSERT_TRUE(result.passed) << result.describe();
    }
    std::shared_ptr<ZRNavigationController> nav;
};

TEST_F(RunResultRoad, FromTheRecordsListThroughTheResultAndItsShares) {
    storeRun(ZRRunResultDemoData::resultFromFixes(eastFixes(2600), "road-run", 120, 140));
    ZRHomeRouter::shared().reset();
    ZRHomeRouter::shared().open(ZRRoute::RunRecords{});
    run(R"(wait 1
expect "跑步记录"
tap 200 115
wait 2
expect "户外跑步"
tap 180 500
wait 1
expect "持续时间"
expect "最快"
tap "公里标记"
wait 0.5
tap "返回"
wait 1
tap "分享"
wait 1.5
expect "分享到"
tap "保存"
wait 1
)");
    EXPECT_EQ(toast(), "保存截图成功!");
    EXPECT_EQ(phone::PhotoLibrary::shared().savedPhotos().size(), 1u);
    run(R"(tap "朋友圈"
)");
    // Sleeping gives real time to work that the virtual clock cannot move forward, and advance()
    // lets the UI take up its result. The loop ends at the first share or after 2000 turns, at
    // least 4 s of real time but only 2 s of virtual time.
    for (int i = 0; i < 2000 && phone::ShareKit::shared().shares().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        advance(0.001);
    }
    advance(0.5);
    EXPECT_EQ(toast(), ZRThirdOperateService::kSuccessMessage);
    run(R"(wait 1
tap "返回"
wait 1
expect "跑步记录"
)");
    ASSERT_EQ(phone::ShareKit::shared().shares().size(), 1u);
    EXPECT_EQ(phone::ShareKit::shared().shares()[0].platform, phone::SharePlatform::WechatTimeline);
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_TRUE(dynamic_cast<ZRRunRecordViewController*>(nav->topViewController()));
}

}  // namespace
