// The popup queue, the alert and the action sheet.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/ui/Screen.h"
#include "tests/app/Foundation/ShellFixture.h"

using zestrel::testing::ShellTest;

namespace {

// A queued popup that records what the queue asked of it.
struct Popup : ZRPopupViewProtocal {
    // The log is held by reference, so popups sharing one vector record their calls in a single
    // order, and that vector must outlive each of them. Passing 0 for ops makes a popup that
    // answers neither show nor present.
    Popup(std::string n, unsigned long p, std::vector<std::string>& log, unsigned ops = OperationShow)
        : name(std::move(n)), prio(p), log(log), ops(ops) {}
    unsigned long priority() const override { return prio; }
    unsigned popupOperations() const override { return ops; }
    void show() override { log.push_back("show " + name); }
    void present() override { log.push_back("present " + name); }
    std::string name;
    unsigned long prio;
    std::vector<std::string>& log;
    unsigned ops;
};

}  // namespace

class PopupQueueTest : public ShellTest {
protected:
    // Hands each popup the fixture's own log, so the order of calls between different popups can
    // be compared and not just the calls of one.
    std::shared_ptr<Popup> popup(const std::string& name, unsigned long priority,
                                 unsigned ops = ZRPopupViewProtocal::OperationShow) {
        return std::make_shared<Popup>(name, priority, log, ops);
    }
    // The queue is one shared object for the whole process, so it outlives each test. The
    // reference is bound while the fixture is constructed, before SetUp runs.
    ZRPopupQueue& queue = ZRPopupQueue::sharedQueue();
    std::vector<std::string> log;
};

TEST_F(PopupQueueTest, PopupsWaitForTheOneOnScreenAndComeHighestFirst) {
    auto onScreen = popup("first", 1);
    queue.addView(onScreen);
    EXPECT_TRUE(log.empty());  // queued on the main queue, never inside the call
    // Advancing by zero moves no time but runs what is waiting on the main queue, which is where
    // the popup is told to show.
    advance(0);
    EXPECT_EQ(log, std::vector<std::string>{"show first"});

    // Added in the order 1, 4, 2, so neither the order of adding nor its reverse would give the
    // order expected below.
    auto low = popup("feedback", 1), pager = popup("pager", 4), tip = popup("tip", 2);
    for (auto& p : {low, pager, tip}) queue.addView(p);
    queue.addView(tip);  // already queued: nothing changes
    advance(0);
    EXPECT_EQ(log.size(), 1u);  // the one on screen stays, whatever the newcomers' priority
    // The popup on screen keeps its place in the queue until it is removed: first, feedback, pager
    // and tip make four, and the second tip is not counted.
    ASSERT_EQ(queue.queue().size(), 4u);

    // Each removal frees the screen for the highest priority left: removing first shows pager (4),
    // removing pager shows tip (2), removing tip shows feedback (1). The advance must come inside
    // the loop, because the next show runs from the main queue.
    for (auto& leaving : std::vector<std::shared_ptr<Popup>>{onScreen, pager, tip}) {
        queue.removeView(leaving.get());
        advance(0);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"show first", "show pager", "show tip", "show feedback"}));
    queue.removeView(low.get());
    advance(0);
    EXPECT_TRUE(queue.queue().empty());
}

TEST_F(PopupQueueTest, RemovalsOfUnqueuedOrUnshownPopups) {
    auto a = popup("a", 2), b = popup("b", 1), stranger = popup("stranger", 3);
    queue.addView(a);
    queue.addView(b);
    advance(0);
    // The stranger's priority of 3 beats a's 2, yet removing it neither shows it nor disturbs a.
    queue.removeView(stranger.get());  // an alert presented directly: nothing happens
    advance(0);
    EXPECT_EQ(log, std::vector<std::string>{"show a"});
    // Taking out one that never showed still tells the first to show again.
    queue.removeView(b.get());
    advance(0);
    // The second entry comes from removing b while a was still first. A popup's show can therefore
    // be called again while it is already on screen and has to bear that.
    EXPECT_EQ(log, (std::vector<std::string>{"show a", "show a"}));

    // One that answers neither show nor present holds the first place unseen; present is used
    // by those that only answer it; calls from another thread are applied in order.
    queue.removeView(a.get());
    // Silent has priority 5 and goes ahead of screen with 2, although its operations are 0 and the
    // queue has nothing to call on it.
    auto silent = popup("silent", 5, 0), screen = popup("screen", 2, ZRPopupViewProtocal::OperationPresent);
    // Joining at once makes sure that both adds were made before the main queue is run, and keeps
    // the captured locals alive while the thread uses them.
    std::thread([&] {
        queue.addView(silent);
        queue.addView(screen);
    }).join();
    advance(0);
    // Still the two entries for a: silent was not called, and screen waits behind it.
    EXPECT_EQ(log.size(), 2u);
    queue.removeView(silent.get());
    advance(0);
    EXPECT_EQ(log.back(), "present screen");
}

class AlertTest : public ShellTest {};

// Runs the same checks for three pairs of width and button count. For 375 points and a factor of
// 1, the panel is 375 - 80 = 295 wide.
TEST_F(AlertTest, LayoutOfOneAndTwoButtons) {
    const struct {
        double screenWidth;
        bool twoButtons;
    } cases[] = {{375, false}, {375, true}, {320, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenWidth) + (c.twoButtons ? " two" : " one"));
        // The screen has to be configured before the alert is built and before the device helper
        // is asked, since the expected sizes follow from it.
        phone::Screen::main().configure({c.screenWidth, 568}, 2);
        const double f = DeviceHelper::iPhone5() ? DeviceHelper::iPhone5ScaleFactor() : 1;
        const double W = c.screenWidth - 80 * f;
        ZRAlertView alert("删除后不可恢复", "删除", c.twoButtons ? std::optional<std::string>("点错了") : std::nullopt);
        EXPECT_EQ(alert.frame(), phone::Screen::main().bounds());
        EXPECT_EQ(alert.backgroundColor(), phone::Color(0, 0, 0, 0.6));
        const phone::Rect message = alert.messageLabel()->frame();
        EXPECT_EQ(message.y(), 40);
        EXPECT_NEAR(message.midX(), W / 2, 0.01);
        const phone::Rect confirm = alert.confirmButton()->frame();
        EXPECT_EQ(confirm.y(), message.maxY() + 30);
        EXPECT_EQ(confirm.height(), 49);
        EXPECT_EQ(confirm.x(), 10);
        // The buttons share the panel's width less 10 points on either side. With a panel of 295,
        // one button is 275 wide and two are 137.5 each.
        EXPECT_NEAR(confirm.width(), c.twoButtons ? (W - 20) / 2 : W - 20, 1e-9);
        EXPECT_EQ(alert.cancelButton() != nullptr, c.twoButtons);
        const phone::Rect panel = alert.containerView()->frame();
        EXPECT_NEAR(panel.width(), W, 1e-9);
        // From top to bottom: 40 points, the message, 30 points, a button of 49 and 10 points, so
        // the panel is the message's height plus 129.
        EXPECT_EQ(panel.height(), confirm.maxY() + 10);
        EXPECT_NEAR(panel.midY(), alert.bounds().midY(), 1e-9);
        // The confirm button is grey when a cancel button stands beside it, and takes the accent
        // colour when it is the sole choice.
        EXPECT_EQ(alert.confirmButton()->titleColorForState(phone::ControlStateNormal),
                  c.twoButtons ? ColorHelper::colorWithHexString("c1c1c1") : ColorHelper::rgbColorWithRed(245, 208, 57));
    }
}

// Follows an alert through both ways in, the queue and a direct show, and checks that it clears up
// after itself without a call to removeView here.
TEST_F(AlertTest, ButtonsAndBackgroundRunTheirBlocksThenLeaveQueueAndWindow) {
    std::vector<std::string> ran;
    auto alert = std::make_shared<ZRAlertView>("确定要结束本次跑步吗?", "确定", std::string("继续跑步"),
                                               [&] { ran.push_back("confirm"); }, [&] { ran.push_back("cancel"); });
    ZRPopupQueue::sharedQueue().addView(alert);
    advance(0);
    ASSERT_EQ(alert->superview(), window.get());  // the queue presented it
    EXPECT_EQ(alert->alpha(), 1);
    // The presentation value is what is drawn at this moment. No time has passed, so the panel is
    // still at the scale its opening animation starts from.
    EXPECT_EQ(alert->containerView()->layer()->presentationValueForKeyPath("transform.scale.x"),
              phone::LayerValue(ZRAlertView::kHiddenScale));
    advance(ZRAlertView::kAnimationSeconds);

    // A tap on the panel is not a tap outside it.
    tap(alert->containerView()->convertPointToView({5, 5}, nullptr));
    EXPECT_TRUE(ran.empty());
    // The panel is centred and narrower than the window, so a point 5 points from the corner falls
    // on the background.
    tap({5, 5});
    // The block runs within the tap, before the fade has taken any time.
    EXPECT_EQ(ran, std::vector<std::string>{"cancel"});
    EXPECT_EQ(alert->superview(), window.get());  // until the fade ends
    advance(ZRAlertView::kAnimationSeconds);
    EXPECT_EQ(alert->superview(), nullptr);
    // Dismissing took the alert out of the queue as well as off the window, which is what lets a
    // waiting popup follow.
    EXPECT_TRUE(ZRPopupQueue::sharedQueue().queue().empty());

    // A one-button alert shown directly: its button confirms; outside still cancels (no block).
    auto shown = ZRAlertView::showWithMessage("您的设备不支持计步哦~", "我知道了");
    advance(ZRAlertView::kAnimationSeconds);
    EXPECT_EQ(shown->confirmButton()->frame().width(), shown->containerView()->frame().width() - 20);
    // The button's centre is converted out of its own coordinates because tap takes a point of the
    // window.
    tap(shown->confirmButton()->convertPointToView(shown->confirmButton()->bounds().center(), nullptr));
    advance(ZRAlertView::kAnimationSeconds);
    EXPECT_EQ(shown->superview(), nullptr);
}

TEST_F(AlertTest, ActionSheetRowsRunTheirHandlerBeforeSliding) {
    // The handlers below capture this pointer by reference. A captured copy would let the sheet's
    // own action own the sheet, and the two would keep each other alive.
    auto sheet = std::make_shared<ZRActionSheet>();
    std::vector<std::string> ran;
    // The title is captured by value because the loop variable changes on each turn, while the
    // handlers run after the loop has ended.
    for (const char* t : {"复制", "分享到QQ", "分享到微信"})
        sheet->addAction(ZRAlertAction::actionWithTitle(t, 0, [&ran, t, &sheet] {
            ran.push_back(t);
            EXPECT_EQ(sheet->containerView()->frame().maxY(), sheet->bounds().maxY());  // not yet sliding
        }));
    sheet->show();
    advance(ZRActionSheet::kAnimationSeconds);
    const phone::Rect panel = sheet->containerView()->frame();
    // Three rows of 56 points plus the 64 at the bottom that hold the cancel part: 232.
    EXPECT_EQ(panel.height(), 56 * 3 + 64);
    EXPECT_EQ(panel.maxY(), window->bounds().maxY());
    EXPECT_EQ(sheet->backgroundColor(), phone::Color(0, 0, 0, 0.5));
    // Rows are tagged from 0 in the order they were added, so tag 1 is the second. The pointer is
    // checked before use because the lookup may find nothing.
    auto* second = static_cast<phone::Button*>(sheet->containerView()->viewWithTag(1));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->frame(), phone::Rect(0, 56, panel.width(), 56));
    tap(second->convertPointToView(second->bounds().center(), nullptr));
    EXPECT_EQ(ran, std::vector<std::string>{"分享到QQ"});
    advance(ZRActionSheet::kAnimationSeconds);
    EXPECT_EQ(sheet->superview(), nullptr);

    // Without actions only "取消" shows, 8 points below the panel's top; a tap above hides.
    auto empty = std::make_shared<ZRActionSheet>();
    empty->show();
    advance(ZRActionSheet::kAnimationSeconds);
    // With no rows, the bottom 64 points are the whole panel, so nearly all of the screen above
    // counts as outside.
    ASSERT_EQ(empty->containerView()->subviews().size(), 1u);
    EXPECT_EQ(empty->containerView()->subviews()[0]->frame().y(), 8);
    EXPECT_EQ(empty->containerView()->frame().height(), 64);
    tap({100, 100});
    advance(ZRActionSheet::kAnimationSeconds);
    EXPECT_EQ(empty->superview(), nullptr);
}
