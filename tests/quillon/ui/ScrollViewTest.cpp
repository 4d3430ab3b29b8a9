// The scroll view driven through the event dispatcher on the fixture's frame clock: the inner
// container's size rules, drags and the take-over from a child, the edges with and without
// bounce, inertia and spring-back, jumps, the events and their order, and the scroll bars.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "quillon/2d/QLSprite.h"
#include "quillon/platform/QLDevice.h"
#include "quillon/ui/UIScrollView.h"
#include "quillon/ui/UIScrollViewBar.h"
#include "tests/quillon/ui/UIFixture.h"

using namespace quillon;
using namespace quillon::ui;
using quillon::testing::sizeIs;
using quillon::testing::UITest;

namespace {

using E = ScrollView::EventType;

class ScrollViewTest : public UITest {
protected:
    // A 100 x 100 vertical view at (10, 10) with content of 100 x 400.
    ScrollView* makeView(ScrollView::Direction direction = ScrollView::Direction::VERTICAL, Size inner = Size(100, 400)) {
        ScrollView* view = ScrollView::create();
        view->setDirection(direction);
        view->setContentSize(Size(100, 100));
        view->setPosition(Vec2(10, 10));
        view->setInnerContainerSize(inner);
        view->addEventListener([this](Ref*, E e) { events.push_back(static_cast<int>(e)); });
        scene->addChild(view);
        step();
        events.clear();
        return view;
    }
    // A drag of `steps` moves of `dy` each, one frame apart.
    void drag(float x, float y, float dx, float dy, int steps, bool lift = true) {
        press(x, y);
        step();
        for (int i = 1; i <= steps; ++i) {
            move(x + dx * i, y + dy * i);
            step();
        }
        if (lift) release(x + dx * steps, y + dy * steps);
    }
    std::vector<int> events;
};

TEST_F(ScrollViewTest, TheInnerContainerIsNeverSmallerThanTheViewAndShowsItsTopLeft) {
    ScrollView* view = makeView();
    EXPECT_TRUE(sizeIs(view->getInnerContainerSize(), 100, 400));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -300));  // the top of the content shows

    ::testing::internal::CaptureStdout();
    view->setInnerContainerSize(Size(50, 300));
    std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Inner width <= scrollview width, it will be force sized!"), std::string::npos);
    EXPECT_EQ(log.find("Inner height"), std::string::npos);
    EXPECT_TRUE(sizeIs(view->getInnerContainerSize(), 100, 300));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -200));

    // Children live in the inner container.
    Widget* child = Widget::create();
    view->addChild(child);
    EXPECT_EQ(child->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildrenCount(), 1);

    // The same position again raises nothing.
    events.clear();
    view->setInnerContainerPosition(view->getInnerContainerPosition());
    EXPECT_TRUE(events.empty());
}

TEST_F(ScrollViewTest, ADragMovesTheContentAndStopsExactlyAtTheEdgeWithoutBounce) {
    ScrollView* view = makeView();
    view->setInertiaScrollEnabled(false);
    drag(50, 50, 0, 20, 3);  // up by 60
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -240));
    EXPECT_EQ(std::count(events.begin(), events.end(), static_cast<int>(E::SCROLLING)), 3);
    EXPECT_EQ(std::count(events.begin(), events.end(), static_cast<int>(E::CONTAINER_MOVED)), 3);

    // Dragging down past the top edge: the step is cut there and raises the edge event once.
    events.clear();
    drag(50, 105, 0, -20, 4);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -300));
    EXPECT_EQ(std::count(events.begin(), events.end(), static_cast<int>(E::SCROLL_TO_TOP)), 1);
    EXPECT_FALSE(view->isOutOfBoundary());
}

TEST_F(ScrollViewTest, WithBounceTheContentFollowsAtHalfSpeedBeyondTheEdgeAndSpringsBackInOneSecond) {
    ScrollView* view = makeView();
    view->setBounceEnabled(true);
    view->setInertiaScrollEnabled(false);
    drag(50, 90, 0, -10, 3, false);  // down: the top edge leaves the view's top
    // The first step reaches the edge at full speed; then each step is halved.
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -300 - 10 - 5 - 5);
    EXPECT_TRUE(view->isOutOfBoundary(ScrollView::MoveDirection::TOP));
    EXPECT_GE(std::count(events.begin(), events.end(), static_cast<int>(E::BOUNCE_TOP)), 2);
    release(50, 60);
    EXPECT_TRUE(view->isAutoScrolling());
    step(58);
    EXPECT_TRUE(view->isAutoScrolling());
    step(3);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -300);
}

TEST_F(ScrollViewTest, AFastReleaseGlidesEasedOutAndStopsAtTheEdge) {
    ScrollView* view = makeView();
    drag(50, 20, 0, 10, 3);  // 10 points a frame: 600 points per second
    ASSERT_TRUE(view->isAutoScrolling());
    float start = view->getInnerContainerPosition().y;
    step(10);
    float afterTen = view->getInnerContainerPosition().y;
    step(10);
    float afterTwenty = view->getInnerContainerPosition().y;
    EXPECT_GT(afterTen - start, afterTwenty - afterTen) << "eased out: it slows down";
    step(600);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, 0) << "the bottom edge stops it exactly";

    // A slow drag (half a second or more for its last moves) starts no glide.
    ScrollView* slow = makeView();
    press(50, 50);
    step();
    for (int i = 1; i <= 5; ++i) {
        move(50, 50 + i);
        step(10);
    }
    release(50, 55);
    EXPECT_FALSE(slow->isAutoScrolling());
}

TEST_F(ScrollViewTest, ADragThatBeganOnAChildIsTakenOverPastTheThreshold) {
    ScrollView* view = makeView();
    view->setInertiaScrollEnabled(false);
    Widget* child = Widget::create();
    child->setContentSize(Size(100, 400));
    child->setAnchorPoint(Vec2::ZERO);
    child->setTouchEnabled(true);
    view->addChild(child);
    step();
    // 7/160 inch in points at the device's dots per inch (the fixture's view has scale 1).
    const float threshold = 7.0f / 160.0f * static_cast<float>(Device::getDPI());
    const float below = std::floor(threshold) - 1, above = std::ceil(threshold) + 1;
    press(50, 20);
    step();
    move(53, 20 + below);
    step();
    EXPECT_TRUE(child->isHighlighted());
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -300));
    move(60, 20 + above);
    step();
    EXPECT_FALSE(child->isHighlighted());
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -300 + above - below)) << "only the vertical part of the last move";
    release(60, 58);
}

TEST_F(ScrollViewTest, JumpsAndTheirConditions) {
    ScrollView* view = makeView(ScrollView::Direction::BOTH, Size(300, 1000));
    view->jumpToPercentVertical(50);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -450);
    view->jumpToBottomRight();
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-200, 0));
    view->jumpToPercentBothDirection(Vec2(50, 0));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-100, -900));
    events.clear();
    view->jumpToPercentBothDirection(Vec2(50, 0));
    EXPECT_TRUE(events.empty()) << "a jump to the current position raises nothing";

    ScrollView* vertical = makeView();
    ::testing::internal::CaptureStdout();
    vertical->jumpToTopLeft();
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Scroll direction is not both!"), std::string::npos);
    vertical->jumpToPercentBothDirection(Vec2(10, 10));  // silently nothing
    EXPECT_EQ(vertical->getInnerContainerPosition(), Vec2(0, -300));
    vertical->jumpToBottom();
    EXPECT_EQ(vertical->getInnerContainerPosition(), Vec2(0, 0));
    EXPECT_EQ(events, (std::vector<int>{static_cast<int>(E::CONTAINER_MOVED)}));
}

TEST_F(ScrollViewTest, AttenuatedAutoScrollCoversThirtyOneThirtySecondsAtHalfTime) {
    ScrollView* view = makeView();
    view->startAutoScroll(Vec2(0, 64), 1.0f, true);
    step(30);
    EXPECT_NEAR(view->getInnerContainerPosition().y, -300 + 62, 0.01);
    step(31);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -236);
    EXPECT_FALSE(view->isAutoScrolling());
}

TEST_F(ScrollViewTest, TheScrollBarsLengthAndPlaceFollowTheContentAndItFadesOut) {
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(100, 400));
    view->setInnerContainerSize(Size(100, 1000));
    scene->addChild(view);
    ScrollViewBar* bar = view->getVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(view->getHorizontalScrollBar(), nullptr);
    EXPECT_EQ(bar->getDisplayedBarOpacity(), 102);
    // |400 − 40| × 400 / 1000 = 144; at the top the body starts at (400 − 144 − 40) + 20.
    EXPECT_FLOAT_EQ(bar->getBody()->getScaleY(), 144);
    EXPECT_EQ(bar->getPosition(), Vec2(80, 236));
    view->jumpToBottom();
    EXPECT_EQ(bar->getPosition(), Vec2(80, 20));
    EXPECT_FLOAT_EQ(bar->calculateLength(1000, 400, 10), 120);
    step(6);
    EXPECT_GT(bar->getDisplayedBarOpacity(), 0);
    step(8);
    EXPECT_EQ(bar->getDisplayedBarOpacity(), 0);

    view->setScrollBarWidth(6);
    EXPECT_FLOAT_EQ(bar->getBody()->getScaleX(), 0.5f);
    view->setScrollBarColor(Color3B(255, 0, 0));
    view->setDirection(ScrollView::Direction::BOTH);
    ASSERT_NE(view->getHorizontalScrollBar(), nullptr);
    EXPECT_EQ(view->getScrollBarColor(), Color3B(52, 65, 87)) << "new bars have the default colour";
}

}  // namespace
