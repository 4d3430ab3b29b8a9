// The window's finger state when the touches' handlers throw or a change is refused: no finger
// stays down that the app can no longer lift.
#include <stdexcept>

#include <gtest/gtest.h>

#include "UIErrorAssertions.h"
#include "UIFixture.h"

using namespace phone;

namespace {

// A view whose handlers throw in the phases it is told to, as a fault of the app under a touch.
class ThrowingView : public View {
public:
    using View::View;
    bool throwsOnEnd = false, throwsOnCancel = false;
    int began = 0;
    void touchesBegan(const TouchSet&, const Event*) override { ++began; }
    void touchesEnded(const TouchSet&, const Event*) override {
        if (throwsOnEnd) throw std::runtime_error("ended");
    }
    void touchesCancelled(const TouchSet&, const Event*) override {
        if (throwsOnCancel) throw std::runtime_error("cancelled");
    }
};

class WindowTouchTest : public phone::testing::UiScreensTest {
protected:
    void SetUp() override {
        UiScreensTest::SetUp();
        view = std::make_shared<ThrowingView>(Rect{0, 0, 375, 667});
        window->addSubview(view);
    }
    std::shared_ptr<ThrowingView> view;
};

TEST_F(WindowTouchTest, AFingerLiftsEvenWhenItsHandlerThrows) {
    view->throwsOnEnd = true;
    view->throwsOnCancel = true;
    window->touchDown(0, {100, 100});
    EXPECT_THROW(window->touchUp(0, {100, 100}), std::runtime_error);
    EXPECT_EQ(window->touchForFinger(0), nullptr);
    window->touchDown(0, {100, 100});
    EXPECT_THROW(window->touchCancel(0), std::runtime_error);
    EXPECT_EQ(window->touchForFinger(0), nullptr);
    view->throwsOnEnd = false;
    tap({100, 100});  // the finger is the app's again
    EXPECT_EQ(view->began, 3);
}

TEST_F(WindowTouchTest, ARefusedChangeMovesNoFinger) {
    view->setMultipleTouchEnabled(true);
    window->touchDown(1, {200, 200});
    // Finger 0 would begin beside finger 1, which is down already: neither changes.
    EXPECT_UI_ERROR(window->sendTouches({{0, {100, 100}, TouchPhase::Began}, {1, {200, 200}, TouchPhase::Began}}),
                    UiError::FingerAlreadyDown);
    EXPECT_EQ(window->touchForFinger(0), nullptr);
    EXPECT_UI_ERROR(window->sendTouches({{1, {210, 200}, TouchPhase::Ended}, {2, {0, 0}, TouchPhase::Moved}}),
                    UiError::FingerNotDown);
    ASSERT_NE(window->touchForFinger(1), nullptr);
    EXPECT_EQ(window->touchForFinger(1)->location, Point(200, 200));
    // A finger that begins and moves in one change is still taken.
    window->sendTouches({{0, {100, 100}, TouchPhase::Began}, {0, {110, 100}, TouchPhase::Moved}});
    EXPECT_EQ(window->touchForFinger(0)->location, Point(110, 100));
    EXPECT_EQ(view->began, 2);
}

}  // namespace
