// Scroll views driven by synthetic drags on the virtual clock: deceleration, paging snaps,
// bounce-back, the delegate's callbacks and target offset, animated offsets and zooming.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/ui/ScrollView.h"
#include "tests/phone/ui/UIFixture.h"

namespace phone {
namespace {

// Scripts one finger and a hand-advanced clock against a ScrollView in a test window, then checks
// its offset, zoom and the delegate calls it makes. The recorder logs drag, deceleration,
// animation and zoom callbacks as strings in arrival order, and can overwrite the offset a drag is
// about to settle at. SetUp builds a tall view with that recorder as delegate and drag() plays a
// whole touch. A glide, snap or bounce moves on only when a test calls advance(), so offsets are
// read at release, midway or after enough time to settle.
struct Recorder : ScrollViewDelegate {
    std::vector<std::string> calls;
    // Counted apart from calls, because the number of scroll steps varies with the clock and would
    // spoil the exact comparisons of the call list.
    int scrolls = 0;
    // While empty, the target the scroll view proposes is left untouched.
    std::optional<Point> forceTarget;
    Point velocity;
    // Not owned. Null until a test sets it, so by default no view is offered for zooming.
    View* zoomView = nullptr;
    double endZoomScale = 0;
    void scrollViewDidScroll(ScrollView&) override { ++scrolls; }
    void scrollViewWillBeginDragging(ScrollView&) override { calls.push_back("willBeginDragging"); }
    // target is both input and output: it comes in holding the view's own choice and may be
    // overwritten through the pointer before the glide starts.
    void scrollViewWillEndDragging(ScrollView&, Point v, Point* target) override {
        calls.push_back("willEndDragging");
        velocity = v;
        if (forceTarget) *target = *forceTarget;
    }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        // The flag goes into the string, so one comparison of the list checks both the order and
        // whether a glide follows.
        calls.push_back(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { calls.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { calls.push_back("didEndScrollingAnimation"); }
    View* viewForZoomingInScrollView(ScrollView&) override { return zoomView; }
    void scrollViewDidEndZooming(ScrollView&, View*, double scale) override {
        calls.push_back("didEndZooming");
        endZoomScale = scale;
    }
};

class ScrollViewTest : public testing::UiScreensTest {
protected:
    void SetUp() override {
        UiScreensTest::SetUp();
        scroll = std::make_shared<ScrollView>(Rect(0, 0, 300, 400));
        // Content 2000 high in a view 400 high gives vertical offsets from 0 to 1600 and no
        // horizontal range.
        scroll->setContentSize(Size(300, 2000));
        scroll->setDelegate(&rec);
        window->addSubview(scroll);
    }
    void TearDown() override {
        // The view holds a plain pointer to rec, a member of this fixture that is destroyed before
        // the base class, so it is cleared first.
        scroll->setDelegate(nullptr);
        UiScreensTest::TearDown();
    }
    // A finger from `a` to `b` in `steps` moves of `dt` seconds, then lifted.
    void drag(Point a, Point b, int steps = 10, double dt = 0.01) {
        window->touchDown(0, a);
        // Starting at 1 makes the first move leave `a` and the last one land exactly on `b`. The
        // clock steps before each move but not before the lift, so the finger is still at full
        // speed when it goes up.
        for (int i = 1; i <= steps; ++i) {
            advance(dt);
            // Multiplying by i before dividing keeps this in floating point; i / steps on its own
            // would be an integer division and give 0 until the last step.
            window->touchMove(0, {a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps});
        }
        window->touchUp(0, b);
    }
    Recorder rec;
    std::shared_ptr<ScrollView> scroll;
};

TEST_F(ScrollViewTest, FlickDeceleratesOnTheClockAndEndsOnce) {
    drag({150, 300}, {150, 200});  // 100 points in 0.1 s: 1000 pt/s upwards
    double atRelease = scroll->contentOffset().y;
    // The offset follows the finger one to one: ten moves of 10 points give 100, with nothing held
    // back for recognising the drag.
    EXPECT_NEAR(atRelease, 100, 1e-9);
    EXPECT_TRUE(scroll->isDecelerating());
    EXPECT_NEAR(rec.velocity.y, 1.0, 0.05);  // points per millisecond
    advance(0.1);
    double early = scroll->contentOffset().y;
    EXPECT_GT(early, atRelease);
    // Long enough for the glide to die out. The steps form a geometric series: 1 pt/ms × 0.998 /
    // (1 − 0.998) = 499 points.
    advance(5);
    EXPECT_FALSE(scroll->isDecelerating());
    // 1000 pt/s at 0.998 per millisecond glides 499 points further.
    EXPECT_NEAR(scroll->contentOffset().y, 100 + 499, 1);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"willBeginDragging", "willEndDragging",
                                                   "didEndDragging(decelerate)", "didEndDecelerating"}));
}

TEST_F(ScrollViewTest, DelegateMovesTheTargetOffset) {
    // Left alone, this drag would glide to about 599, so stopping at 321 can only come from the
    // delegate's target.
    rec.forceTarget = Point(0, 321);
    drag({150, 300}, {150, 200});
    advance(5);
    EXPECT_EQ(scroll->contentOffset(), Point(0, 321));
}

TEST_F(ScrollViewTest, PullPastTheTopRubberBandsAndBouncesBack) {
    drag({150, 100}, {150, 300}, 10, 0.05);  // slow pull down 200 points
    EXPECT_NEAR(scroll->contentOffset().y, -100, 1e-9);  // half the finger's way past the edge
    // Time for the return to the edge, which is reported as the end of a deceleration.
    advance(1);
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0));
    EXPECT_EQ(rec.calls.back(), "didEndDecelerating");

    scroll->setBounces(false);
    drag({150, 100}, {150, 300}, 10, 0.05);
    // Read straight after release, with no time for a return: without bounces the pull does not
    // leave the edge at all.
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0));
}

TEST_F(ScrollViewTest, PagingSnapsToTheNearestOrFlickedPage) {
    scroll->setContentSize(Size(1200, 400));
    scroll->setPagingEnabled(true);
    // The view is 300 wide, so half a page is 150. Case one moves 200 points in 1 s and passes
    // half; case two moves 100 in 1 s and falls back; case three moves only 50, but in 0.05 s, and
    // the speed turns the page.
    struct Case { Point from, to; int steps; double dt; double page; };
    // A slow drag past half a page snaps forward, a short slow one back, a short flick forward.
    for (const Case& c : {Case{{250, 200}, {50, 200}, 20, 0.05, 300}, Case{{250, 200}, {150, 200}, 20, 0.05, 0},
                          Case{{250, 200}, {200, 200}, 5, 0.01, 300}}) {
        // Each case has to start from page 0, as the one before may have ended on page 1.
        scroll->setContentOffset({0, 0});
        drag(c.from, c.to, c.steps, c.dt);
        advance(1);
        EXPECT_EQ(scroll->contentOffset(), Point(c.page, 0)) << c.to.x;
    }
    // The last page does not pass the content's end.
    scroll->setContentOffset({900, 0});
    // A flick towards a fifth page. 1200 points of content less the 300 of the view leave 900 as
    // the largest offset.
    drag({250, 200}, {100, 200}, 5, 0.01);
    advance(1);
    EXPECT_EQ(scroll->contentOffset(), Point(900, 0));
}

TEST_F(ScrollViewTest, TouchThatDoesNotMoveIsNoDragAndDisabledScrollingStays) {
    // Five points of travel are too few to begin a drag, so not even willBeginDragging arrives.
    drag({150, 300}, {150, 305}, 2);
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0));
    EXPECT_TRUE(rec.calls.empty());
    scroll->setScrollEnabled(false);
    drag({150, 300}, {150, 100});
    EXPECT_EQ(scroll->contentOffset(), Point(0, 0));
}

TEST_F(ScrollViewTest, AnimatedOffsetAndScrollRectToVisible) {
    scroll->setContentOffset({0, 500}, true);
    // Read partway through the animation; the further 0.2 s below must be enough to finish it.
    advance(0.15);
    double mid = scroll->contentOffset().y;
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 500);
    advance(0.2);
    EXPECT_EQ(scroll->contentOffset(), Point(0, 500));
    // A move made by code reports only its own end, with none of the dragging or decelerating
    // callbacks.
    EXPECT_EQ(rec.calls, std::vector<std::string>{"didEndScrollingAnimation"});

    // The rect ends at 1050, and 1050 − 400 = 650 is the smallest move that shows it whole.
    scroll->scrollRectToVisible(Rect(0, 1000, 10, 50), false);
    EXPECT_EQ(scroll->contentOffset(), Point(0, 650));  // the rect's bottom at the view's bottom
    scroll->scrollRectToVisible(Rect(0, 700, 10, 50), false);
    EXPECT_EQ(scroll->contentOffset(), Point(0, 650));  // already seen: no move
    // The rect ends at 2040, beyond the content. That would ask for 1640, and the range stops at
    // 1600.
    scroll->scrollRectToVisible(Rect(0, 1990, 10, 50), false);
    EXPECT_EQ(scroll->contentOffset(), Point(0, 1600));  // clamped to the end
}

TEST_F(ScrollViewTest, InsetsWidenTheRange) {
    // The insets read top, left, bottom, right: the top one lowers the minimum to −64 and the
    // bottom one raises the maximum from 1600 to 1649.
    scroll->setContentInset(EdgeInsets(64, 0, 49, 0));
    EXPECT_EQ(scroll->minimumContentOffset(), Point(0, -64));
    EXPECT_EQ(scroll->maximumContentOffset(), Point(0, 2000 + 49 - 400));
}

TEST_F(ScrollViewTest, ZoomClampsScalesTheViewAndZoomsToRect) {
    auto photo = std::make_shared<View>(Rect(0, 0, 300, 400));
    scroll->addSubview(photo);
    scroll->setContentSize(Size(300, 400));
    // The delegate names the view to scale; being a subview of the scroll view is not what selects
    // it.
    rec.zoomView = photo.get();
    scroll->setMinimumZoomScale(1);
    scroll->setMaximumZoomScale(3);
    // 5 is above the maximum, so 3 is applied, and the delegate is told the clamped scale, not the
    // requested one.
    scroll->setZoomScale(5);
    EXPECT_EQ(scroll->zoomScale(), 3);
    EXPECT_EQ(scroll->contentSize(), Size(900, 1200));
    EXPECT_EQ(photo->frame(), Rect(0, 0, 900, 1200));
    EXPECT_EQ(rec.endZoomScale, 3);

    // Back at scale 1, so the rect below is in unscaled points. 300 / 150 and 400 / 200 both give
    // a scale of 2, which moves the rect's origin from (100, 100) to (200, 200).
    scroll->setZoomScale(1);
    scroll->zoomToRect(Rect(100, 100, 150, 200), true);
    advance(0.5);
    EXPECT_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(scroll->contentOffset(), Point(200, 200));  // the rect fills the view
    EXPECT_EQ(rec.calls.back(), "didEndZooming");
}

}  // namespace
}  // namespace phone
