// The scenario runner end to end: a small screen with a label, a button, a text target and an
// alert, driven by a script.
#include <filesystem>
#include <fstream>
#include <atomic>
#include <thread>

#include <gmock/gmock.h>

#include "phone/foundation/Error.h"
#include "phone/graphics/Image.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/AlertView.h"
#include "phone/ui/Application.h"
#include "phone/ui/Button.h"
#include "phone/ui/Label.h"
#include "phone/ui/PanGestureRecognizer.h"
#include "phone/ui/ScenarioRunner.h"
#include "phone/ui/TextInputTarget.h"
#include "phone/ui/ViewController.h"
#include "UIErrorAssertions.h"
#include "UIFixture.h"

using namespace phone;

namespace {

// A stand-in text field: a label that takes typed text.
class Field : public Label, public TextInputTarget {
public:
    using Label::Label;
    bool canBecomeFirstResponder() const override { return true; }
    // Typed text goes on the end of what is there, so two `type` steps in a row would add up.
    void insertText(const std::string& t) override { setText(text() + t); }
    void deleteBackward() override {}
    bool hasText() const override { return !text().empty(); }
    // A tap makes the field first responder, which is how a later `type` step finds its way to
    // insertText.
    void touchesEnded(const TouchSet&, const Event*) override { becomeFirstResponder(); }
};

// What the scripts cause is caught in members, for the tests to compare afterwards: the index of
// the alert's button goes to `answers`, the length of a finished pan to `dragged`, typed text into
// `field`, and files into `dir`.
class ScenarioTest : public phone::testing::UiScreensTest {
protected:
    void SetUp() override {
        UiScreensTest::SetUp();
        root = std::make_shared<ViewController>();
        window->setRootViewController(root);
        View& v = *root->view();
        v.setBackgroundColor(Color::white());

        auto title = std::make_shared<Label>(Rect{20, 40, 300, 30});
        title->setText("今日步数");
        v.addSubview(title);

        auto login = std::make_shared<Button>(Rect{20, 100, 120, 44});
        login->setTitle("登录");
        login->setTitleColor(Color::black());
        login->addAction(ControlEventTouchUpInside, [this](Control&) {
            auto a = AlertView::create("提示", "确定要登录吗?", nullptr, std::string("取消"), {"确定"});
            // The cancel button has index 0 and the others follow, so the confirming button
            // records 1.
            a->setHandler([this](AlertView&, int i) { answers.push_back(i); });
            a->show();
        });
        v.addSubview(login);

        field = std::make_shared<Field>(Rect{20, 160, 300, 30});
        // The field derives from Label, so touches are turned on for it explicitly; touchesEnded
        // needs them to make it first responder.
        field->setUserInteractionEnabled(true);
        // The field starts out empty, so this label is what a script's `tap` finds it by.
        field->setAccessibilityLabel("手机号");
        v.addSubview(field);

        // The pad covers rows 300 to 600. The scripts' drag from (100, 400) to (100, 100) starts
        // on it and ends over the login button, yet the touch stays with the pad, so the pan gets
        // its full length and no alert comes up.
        auto pad = std::make_shared<View>(Rect{0, 300, 375, 300});
        pad->setAccessibilityLabel("pad");
        // Only a pan that reaches Ended is recorded; one that is cancelled leaves `dragged` as it
        // was.
        auto pan = std::make_shared<PanGestureRecognizer>([this](GestureRecognizer& g) {
            if (g.state() == GestureRecognizerState::Ended)
                dragged = static_cast<PanGestureRecognizer&>(g).translationInView(nullptr);
        });
        addGestureRecognizer(*pad, pan);
        v.addSubview(pad);

        // The running test's name is part of the folder's name, so the tests of this fixture do
        // not write into each other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("zestrel-scenario-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        while (AlertView* a = AlertView::frontAlert()) a->dismissWithClickedButtonIndex(0);
        // Alerts that a test left open are dismissed before the base takes the screen down, while
        // the fixture their handler points to still exists. The loop relies on each dismissal
        // taking the alert off the front.
        UiScreensTest::TearDown();
    }

    std::shared_ptr<ViewController> root;
    std::shared_ptr<Field> field;
    std::vector<int> answers;
    Point dragged;
    std::filesystem::path dir;
};

TEST_F(ScenarioTest, AScriptDrivesTapsTypingAlertsDragsAndScreenshots) {
    ScenarioRunner runner(window);
    runner.setOutputFolder(dir.string());
    const char* script = R"(# a login round
expect "今日"            # a part of the label's text
expect-not "明日"
tap "手机号"
type "13800000000"
expect "13800000000"
tap "登录"
wait 0.3
expect "确定要登录吗?"
alert-tap "确定"
expect-not "确定要登录吗?"
drag 100 400 100 100 0.3
wait 2.5
screenshot "shot one.png"
)";
    double t0 = RunLoop::main().now();
    ScenarioResult r = runner.runScript(script, "login.scenario");
    EXPECT_TRUE(r.passed) << r.describe();
    // Comment lines and trailing comments are not steps: the 13 are the lines from the first
    // `expect` to `screenshot`.
    EXPECT_EQ(r.stepsRun, 13);
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_EQ(field->text(), "13800000000");
    EXPECT_NEAR(dragged.y, -300, 1e-9);
    // The script's times add up to 0.3 + 0.3 + 2.5 = 3.1 seconds.
    EXPECT_GE(RunLoop::main().now() - t0, 3.1);  // waits and the drag ran on the virtual clock
    auto img = Image::fromFile((dir / "shot one.png").string());
    ASSERT_TRUE(img);
    // Two pixels for each point of a 375 by 667 screen.
    EXPECT_EQ(img->pixelWidth(), 750);
    EXPECT_EQ(img->pixelHeight(), 1334);
}

TEST_F(ScenarioTest, AFailingStepNamesItsLineAndStep) {
    struct Case { const char* script; int line; const char* step; const char* message; };
    const Case cases[] = {
        {"expect \"今日\"\n\n  expect \"明日\"  # not there\ntap \"登录\"\n", 3, "expect \"明日\"  # not there",
         "\"明日\" is not on screen"},
        {"tap \"注册\"\n", 1, "tap \"注册\"", "no view shows \"注册\""},
        {"wait 1\nalert-tap \"确定\"\n", 2, "alert-tap \"确定\"", "no alert is on screen"},
        {"jump 3\n", 1, "jump 3", "unknown step \"jump\""},
        {"wait soon\n", 1, "wait soon", "expected a number, got \"soon\""},
        {"type \"x\"\n", 1, "type \"x\"", "the first responder does not take text input"},
        {"expect \"unclosed\n", 1, "expect \"unclosed", "unterminated quoted text"},
    };
    for (const auto& c : cases) {
        // The `type` case expects that nothing takes text, so a first responder left from before
        // has to give up its place.
        Responder* fr = Responder::currentFirstResponder();
        if (fr) fr->resignFirstResponder();
        ScenarioRunner runner(window);
        ScenarioResult r = runner.runScript(c.script, "s.txt");
        EXPECT_FALSE(r.passed) << c.script;
        EXPECT_EQ(r.line, c.line) << c.script;
        EXPECT_EQ(r.step, c.step);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.describe(), "s.txt:" + std::to_string(c.line) + ": " + c.step + ": " + c.message);
    }
    // Stopping at the failed step: the tap after it did not run.
    EXPECT_TRUE(answers.empty());
    // The first script's last line would have raised the login alert, had it run.
    EXPECT_EQ(AlertView::frontAlert(), nullptr);
}

TEST_F(ScenarioTest, AlertButtonsIndexTheCancelFirstAndTellTheDelegate) {
    struct Delegate : AlertViewDelegate {
        std::vector<int> clicked;
        // One number carries both the button and the alert: index 1 with tag 11 gives 1 * 100 + 11
        // = 111.
        void alertViewClickedButtonAtIndex(AlertView& a, int i) override { clicked.push_back(i * 100 + a.tag()); }
    } delegate;
    auto a = AlertView::create("Zestrel提示", "您没有打开相册访问权限，是否打开？", &delegate, std::string("取消"), {"打开"});
    a->setTag(11);
    EXPECT_EQ(a->cancelButtonIndex(), 0);
    EXPECT_EQ(a->firstOtherButtonIndex(), 1);
    EXPECT_EQ(a->buttonTitleAtIndex(1), "打开");
    // Showing the alert makes a window of its own the key window; this one has to be key again
    // once the alert is gone.
    Window* before = Window::keyWindow();
    a->show();
    EXPECT_EQ(Window::keyWindow()->windowLevel(), Window::kLevelAlert);
    ScenarioRunner runner;  // whatever is on screen
    EXPECT_TRUE(runner.isTextOnScreen("您没有打开相册访问权限"));
    runner.alertTap("打开");
    EXPECT_EQ(delegate.clicked, std::vector<int>{111});
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(Window::keyWindow(), before);
    EXPECT_FALSE(runner.isTextOnScreen("您没有打开相册访问权限"));

    auto one = AlertView::create("", "照片保存失败", nullptr, std::nullopt, {"确认"});
    // Without a cancel button there is no index for it, shown as -1, and the other buttons start
    // at 0 instead of 1.
    EXPECT_EQ(one->cancelButtonIndex(), -1);
    EXPECT_EQ(one->firstOtherButtonIndex(), 0);
    EXPECT_UI_ERROR(one->buttonTitleAtIndex(3), UiError::IndexOutOfRange);
}

TEST_F(ScenarioTest, ScriptFileThatCannotBeReadFails) {
    ScenarioRunner runner(window);
    ScenarioResult r = runner.runFile((dir / "missing.scenario").string());
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.line, 0);
    // The stream is a temporary, destroyed at the end of this statement, so the text is written
    // out and the file closed before runFile reads it.
    std::ofstream((dir / "ok.scenario").string()) << "expect \"今日步数\"\n";
    EXPECT_TRUE(runner.runFile((dir / "ok.scenario").string()).passed);
}

}  // namespace

TEST_F(ScenarioTest, SystemEventsAndAddedStepsReachTheApp) {
    struct Delegate : ApplicationDelegate {
        std::vector<std::string> seen;
        bool openURL(Application&, const AppURL& url, const Json&) override {
            seen.push_back("url " + url.absoluteString());
            return true;
        }
        void performActionForShortcutItem(Application&, const ShortcutItem& item, std::function<void(bool)> done) override {
            seen.push_back("shortcut " + item.type);
            if (done) done(true);
        }
        void didEnterBackground(Application&) override { seen.push_back("background"); }
        void willEnterForeground(Application&) override { seen.push_back("foreground"); }
    };
    auto delegate = std::make_shared<Delegate>();
    Application::shared().setURLSchemes({"zestrelapp"});
    Application::shared().launch(delegate);
    std::vector<std::string> pushed;
    // The step is added to the class, not to one runner, so the runner made afterwards knows it.
    // The arguments come without the step's name, and a ScenarioFailure thrown here becomes the
    // message of the failed result.
    ScenarioRunner::addStep("push", [&](ScenarioRunner&, const std::vector<std::string>& args) {
        if (args.size() != 2) throw ScenarioFailure("push takes a title and a badge");
        // textArgument turns the quoted title into its plain text; the badge is kept as it was
        // written.
        pushed = {ScenarioRunner::textArgument(args[0]), args[1]};
    });
    ScenarioRunner runner(window);
    auto result = runner.runScript(
        "open-url \"zestrelapp://invitation?accId=7\"\nshortcut \"Run\"\nbackground\nforeground\npush \"赞\" 3\n");
    EXPECT_TRUE(result.passed) << result.describe();
    EXPECT_EQ(delegate->seen, (std::vector<std::string>{"url zestrelapp://invitation?accId=7", "shortcut Run",
                                                        "background", "foreground"}));
    EXPECT_EQ(pushed, (std::vector<std::string>{"赞", "3"}));
    result = runner.runScript("push \"only one\"\n");
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.message, "push takes a title and a badge");
    // A null function takes the step away again, so the script line that passed before now fails.
    // The function writes to the local `pushed`, so it must not outlive this test.
    ScenarioRunner::addStep("push", nullptr);
    EXPECT_FALSE(runner.runScript("push \"赞\" 3\n").passed);
}

// A reply on its way from another thread, on a loaded machine: the virtual clock's wait lets it
// arrive before the next step looks, however long the thread takes.
TEST_F(ScenarioTest, AWaitLetsTheOtherThreadsPendingWorkFinishFirst) {
    auto label = std::make_shared<Label>(Rect(10, 10, 200, 30));
    window->rootViewController()->view()->addSubview(label);
    std::atomic<bool> open{true};
    // While this returns true there is work under way and the wait does not end. The reply comes
    // after 200 real milliseconds, but `wait 0.1` on the virtual clock could otherwise be over at
    // once and the `expect` would look too early.
    ScenarioRunner::addPendingWork([&] { return open.load(); });
    std::thread reply([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        RunLoop::main().post([&] {
            // The text is set before `open` goes false, so a wait that sees the work done finds
            // the label changed.
            label->setText("已送达");
            open = false;
        });
    });
    ScenarioRunner runner(window);
    auto result = runner.runScript("wait 0.1\nexpect \"已送达\"\n");
    // A std::thread must be joined before it is destroyed; after this the reply has been posted
    // for certain, so the runPending below can take it while the locals it refers to still exist.
    reply.join();
    RunLoop::main().runPending();  // the reply, when the wait did not take it
    EXPECT_TRUE(result.passed) << result.describe();
}

// Lines fed from another thread run one after another: the ones that come during a step's wait
// wait for it, so a tap never lands while a drag's finger is down, and the outcomes come in the
// lines' order.
TEST_F(ScenarioTest, FedLinesRunOneAfterAnotherAndReportInOrder) {
    std::vector<std::string> events, reports;
    ScenarioRunner::addStep("slow", [&](ScenarioRunner& r, const std::vector<std::string>&) {
        events.push_back("slow begins");
        // The wait keeps the run loop going in the middle of the step, which gives the lines fed
        // meanwhile a chance to cut in. `mark` has to come after \"slow ends\" all the same.
        r.wait(0.5);
        events.push_back("slow ends");
    });
    ScenarioRunner::addStep("mark", [&](ScenarioRunner&, const std::vector<std::string>&) { events.push_back("mark"); });
    ScenarioStepFeed feed("stdin", [&](const std::string& line, const ScenarioResult& r) {
        reports.push_back(line + ": " + (r.passed ? "ok" : r.describe()));
    }, window);
    std::thread reader([&] {
        for (const char* line : {"slow", "mark", "drag 100 400 100 100 0.3", "tap \"登录\"", "expect \"明日\"", "",
                                 "alert-tap \"确定\""})
            feed.addLine(line);
    });
    reader.join();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return reports.size() == 7; }, 60)) << reports.size();
    EXPECT_EQ(events, (std::vector<std::string>{"slow begins", "slow ends", "mark"}));
    EXPECT_EQ(reports, (std::vector<std::string>{"slow: ok", "mark: ok", "drag 100 400 100 100 0.3: ok", "tap \"登录\": ok",
                                                 "expect \"明日\": stdin:5: expect \"明日\": \"明日\" is not on screen", ": ok",
                                                 "alert-tap \"确定\": ok"}));
    EXPECT_NEAR(dragged.y, -300, 1e-9);
    EXPECT_EQ(answers, std::vector<int>{1});
}

// The host stopped (a signal) while a fed step waits: the wait ends at once, failing its step, and
// the lines after it are not run.
TEST_F(ScenarioTest, AStopEndsAFedWaitAtOnceAndTheLinesAfterItDoNotRun) {
    // On the virtual clock 240 seconds could pass in a moment; on the real one only the stop can
    // end the wait in time.
    RunLoop::main().useRealClock();
    std::vector<std::string> reports;
    ScenarioStepFeed feed("stdin", [&](const std::string&, const ScenarioResult& r) { reports.push_back(r.describe()); },
                          window);
    feed.addLine("wait 240");
    feed.addLine("tap \"登录\"");
    RunLoop::main().postAfter(0.05, [] { RunLoop::main().stop(); });
    RunLoop::main().run();
    // One report for two lines: the second is dropped without an outcome, and no login alert
    // appears.
    EXPECT_EQ(reports, std::vector<std::string>{"stdin:1: wait 240: the host is stopping"});
    EXPECT_EQ(AlertView::frontAlert(), nullptr);
}

// Random steps go on past the steps that cannot be done, but not past a fault of the app.
TEST_F(ScenarioTest, SkippingStepsThatCannotBeDoneStopsAtAFaultOfTheApp) {
    auto broken = std::make_shared<Button>(Rect{200, 100, 120, 44});
    broken->setTitle("坏了");
    broken->addAction(ControlEventTouchUpInside, [](Control&) { throw Exception("phone.ui", 1, "a fault of the app"); });
    root->view()->addSubview(broken);
    ScenarioRunner runner(window);
    runner.setSkipsStepsThatCannotBeDone(true);
    std::vector<int> before;
    runner.setBeforeStep([&](int line, const std::string&) { before.push_back(line); });
    ScenarioResult r = runner.runScript("tap \"注册\"\ntype \"x\"\n\nexpect \"今日\"\ntap \"坏了\"\nexpect \"今日\"\n", "random");
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.line, 5);
    EXPECT_EQ(r.message, "phone.ui (1): a fault of the app");
    EXPECT_EQ(r.stepsRun, 1);
    EXPECT_EQ(r.skipped, (std::vector<std::string>{"1: tap \"注册\": no view shows \"注册\"",
                                                   "2: type \"x\": the first responder does not take text input"}));
    EXPECT_EQ(before, (std::vector<int>{1, 2, 4, 5}));
    // The same runner starts its counts anew with each script and keeps its setting to skip.
    r = runner.runScript("tap \"注册\"\nexpect \"今日\"\n");
    EXPECT_EQ(r.describe(), "passed (1 steps, 1 skipped)");
}

// A gesture refused because the user's own finger is down (the desktop's mouse) leaves that
// finger as it was.
TEST_F(ScenarioTest, AGestureRefusedForAFingerAlreadyDownLeavesThatFingerAlone) {
    // The script's drag uses finger 0 as well, so it has to be refused before it moves or lifts
    // the one held here.
    window->touchDown(0, {50, 500});
    ScenarioResult r = ScenarioRunner(window).runScript("drag 100 400 100 100 0.3\n");
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.message, "phone.ui (30): finger 0 is already down");
    // An ASSERT, because the next line follows the pointer.
    ASSERT_NE(window->touchForFinger(0), nullptr);
    EXPECT_EQ(window->touchForFinger(0)->location, Point(50, 500));
    window->touchUp(0, {50, 500});
}
