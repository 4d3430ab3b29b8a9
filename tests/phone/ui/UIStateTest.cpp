// The UI's process-wide state: one reset puts every part back, and main-thread-only calls
// refuse other threads while the checks are on.
#include <thread>

#include "phone/ui/AlertView.h"
#include "phone/ui/BasicAnimation.h"
#include "phone/ui/Keyboard.h"
#include "phone/ui/PanGestureRecognizer.h"
#include "phone/ui/ScenarioRunner.h"
#include "phone/ui/TextField.h"
#include "phone/ui/Transaction.h"
#include "phone/ui/UiError.h"
#include "phone/ui/ViewController.h"
#include "UIFixture.h"

using namespace phone;

namespace {

class UiStateTest : public phone::testing::UiScreensTest {};

TEST_F(UiStateTest, OneResetPutsEveryPartBack) {
    auto field = std::make_shared<TextField>(Rect(10, 100, 200, 30));
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(Keyboard::shared().isVisible());

    auto view = addView({0, 200, 100, 100});
    bool panEnded = false;
    auto pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& r) {
        if (r.state() != GestureRecognizerState::Began && r.state() != GestureRecognizerState::Changed)
            panEnded = true;
    });
    addGestureRecognizer(*view, pan);
    window->touchDown(0, {50, 250});
    advance(0.05);
    window->touchMove(0, {50, 300});
    ASSERT_EQ(pan->state(), GestureRecognizerState::Began);

    setAnimationsEnabled(false);
    Transaction::begin();
    Transaction::setDisableActions(true);
    auto spin = BasicAnimation::create("opacity");
    spin->toValue = 0.0;
    spin->duration = 10;
    view->layer()->addAnimation(spin, "fade");
    ASSERT_GT(AnimationDriver::shared().runCount(), 0u);

    auto alert = AlertView::create("提示", "确定?", nullptr, std::string("取消"), {"确定"});
    int alertTaps = 0;
    alert->setHandler([&](AlertView&, int) { ++alertTaps; });
    alert->show();
    ASSERT_EQ(Window::keyWindow(), alert->window());

    int providerCalls = 0;
    ScenarioRunner::addTextProvider([&](const View&) {
        ++providerCalls;
        return std::vector<std::string>{};
    });
    Screen::main().configure({768, 1024}, 2, true);
    Application::shared().launch(nullptr);
    Application::shared().setApplicationIconBadgeNumber(3);

    UiState::shared().reset();

    EXPECT_EQ(Responder::currentFirstResponder(), nullptr);
    EXPECT_FALSE(Keyboard::shared().isVisible());
    EXPECT_EQ(pan->state(), GestureRecognizerState::Possible);
    EXPECT_FALSE(panEnded) << "a reset recogniser calls no action";
    EXPECT_TRUE(areAnimationsEnabled());
    EXPECT_EQ(Transaction::depth(), 0);
    EXPECT_EQ(AnimationDriver::shared().runCount(), 0u);
    EXPECT_EQ(AlertView::frontAlert(), nullptr);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(alertTaps, 0) << "an alert closed by the reset tells nobody";
    EXPECT_EQ(Window::keyWindow(), window.get()) << "the key window before the alert is key again";
    EXPECT_EQ(Screen::main().bounds(), Rect(0, 0, 375, 667));
    EXPECT_FALSE(Screen::main().isPad());
    EXPECT_FALSE(Application::shared().isLaunched());
    EXPECT_EQ(Application::shared().applicationIconBadgeNumber(), 0);
    ScenarioRunner(window).isTextOnScreen("x");
    EXPECT_EQ(providerCalls, 0) << "text providers are dropped";
    // Windows belong to whoever holds them.
    EXPECT_EQ(Window::allWindows().size(), 1u);

    // The parts are the state's own.
    EXPECT_EQ(&Screen::main(), &UiState::shared().screen());
    EXPECT_EQ(&Application::shared(), &UiState::shared().application());
    EXPECT_EQ(&Keyboard::shared(), &UiState::shared().keyboard());
    EXPECT_EQ(&AnimationDriver::shared(), &UiState::shared().animationDriver());
}

TEST_F(UiStateTest, MainThreadOnlyCallsRefuseOtherThreads) {
    auto parent = addView({0, 0, 100, 100});
    auto child = std::make_shared<View>(Rect(0, 0, 10, 10));
    auto placed = addView({0, 0, 10, 10}, parent.get());
    auto sublayer = std::make_shared<Layer>();
    struct Call {
        const char* name;
        std::function<void()> run;
    };
    std::vector<Call> calls = {
        {"addSubview", [&] { parent->addSubview(child); }},
        {"removeFromSuperview", [&] { placed->removeFromSuperview(); }},
        {"setNeedsLayout", [&] { parent->setNeedsLayout(); }},
        {"setNeedsDisplay", [&] { parent->setNeedsDisplay(); }},
        {"addSublayer", [&] { parent->layer()->addSublayer(sublayer); }},
        {"addGestureRecognizer", [&] { addGestureRecognizer(*parent, std::make_shared<PanGestureRecognizer>()); }},
        {"sendTouches", [&] { window->touchDown(0, {5, 5}); }},
        {"animateWithDuration", [&] { animateWithDuration(0.3, [&] { parent->setAlpha(0.5); }); }},
        {"setRootViewController", [&] { window->setRootViewController(std::make_shared<ViewController>()); }},
    };
    for (const Call& c : calls) {
        std::string domain;
        int64_t code = 0;
        std::thread worker([&] {
            try {
                c.run();
            } catch (const Exception& e) {
                domain = e.error().domain;
                code = e.error().code;
            }
        });
        worker.join();
        EXPECT_EQ(domain, kUiErrorDomain) << c.name;
        EXPECT_EQ(code, static_cast<int64_t>(UiError::NotMainThread)) << c.name;
    }
    // Nothing changed.
    EXPECT_EQ(parent->subviews().size(), 1u);
    EXPECT_EQ(placed->superview(), parent.get());
    EXPECT_EQ(sublayer->superlayer(), nullptr);
    EXPECT_TRUE(gestureRecognizers(*parent).empty());
    EXPECT_EQ(window->touchForFinger(0), nullptr);
    EXPECT_EQ(window->rootViewController(), nullptr);

    // With the checks off (release builds by default) nothing is checked.
    UiState::shared().setMainThreadChecksEnabled(false);
    std::thread worker([&] { child->setNeedsLayout(); });  // a view in no window: nothing is shared
    worker.join();
    UiState::shared().setMainThreadChecksEnabled(true);
    // And the main thread is always fine.
    parent->addSubview(child);
    EXPECT_EQ(child->superview(), parent.get());
}

}  // namespace
