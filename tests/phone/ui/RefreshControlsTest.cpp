// Pull-to-refresh headers and load-more footers on scroll views, driven by drags.
#include <gtest/gtest.h>

#include "Look.h"
#include "phone/ui/Label.h"
#include "phone/ui/LoadMoreFooter.h"
#include "phone/ui/RefreshHeader.h"
#include "phone/ui/ScrollView.h"
#include "UIFixture.h"

using namespace phone;
using phone::testing::keepLook;

namespace {

// Drives a refresh header and a load-more footer on a 375 by 667 list with simulated finger drags,
// and checks the state, title, insets and resting offset that follow. The fixture puts the list in
// a window; drag() plays the touches in small steps of time, and settle() gives the list a second
// to come to rest. Callback counts are read only after runPending or settle, since a refresh can
// be reported later than the call that starts it.
class RefreshTest : public phone::testing::UiScreensTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since `window` is used from the next line on.
        UiScreensTest::SetUp();
        window->setBackgroundColor(Color::white());
        list = std::make_shared<ScrollView>(Rect(0, 0, 375, 667));
        list->setContentSize(Size(375, 2000));
        // One test shrinks the content to 300 points, shorter than the 667 of the frame; with the
        // bounce on, a drag can move the list even then.
        list->setAlwaysBounceVertical(true);
        window->addSubview(list);
    }
    // A finger drag by dy points in steps, then lifted, then the list left to rest.
    void drag(double fromY, double dy, bool lift = true) {
        Point p(180, fromY);
        window->touchDown(0, p);
        int steps = 10;
        for (int i = 1; i <= steps; ++i) {
            advance(0.05);
            // dy is a double, so the division does not truncate: a drag of -150 goes in ten steps
            // of 15 points and the tenth lands on fromY + dy.
            window->touchMove(0, Point(p.x, fromY + dy * i / steps));
        }
        // Without the lift finger 0 stays down, and the caller has to send the touchUp itself at
        // fromY + dy, as the tests do at 200 + 160 = 360 and 400 - 40 = 360.
        if (!lift) return;
        advance(0.05);
        window->touchUp(0, Point(p.x, fromY + dy));
        RunLoop::main().runPending();
    }
    void settle() { advance(1); }
    std::shared_ptr<ScrollView> list;
};

TEST_F(RefreshTest, PullingPastTheStripArmsItAndLettingGoRefreshesUntilEnded) {
    int refreshes = 0;
    auto header = RefreshHeader::create([&] { ++refreshes; });
    list->setRefreshHeader(header);
    window->layoutIfNeeded();
    EXPECT_EQ(header->superview(), list.get());
    EXPECT_EQ(header->frame(), Rect(0, -RefreshHeader::kHeight, 375, RefreshHeader::kHeight));
    EXPECT_EQ(header->stateLabel()->text(), RefreshHeader::kIdleTitle);

    drag(200, 160, false);  // the rubber band halves it: 80 points pulled
    EXPECT_EQ(header->state(), RefreshHeader::State::Pulling);
    EXPECT_EQ(header->stateLabel()->text(), RefreshHeader::kPullingTitle);
    keepLook(window->renderImage(2), "refresh-header-armed");
    advance(0.05);
    window->touchUp(0, Point(180, 360));
    RunLoop::main().runPending();
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(header->stateLabel()->text(), RefreshHeader::kRefreshingTitle);
    settle();
    // The open strip is held by a larger top inset, which makes an offset of -kHeight the place of
    // rest instead of 0.
    EXPECT_EQ(list->contentInset().top, RefreshHeader::kHeight);
    EXPECT_EQ(list->contentOffset().y, -RefreshHeader::kHeight) << "the strip stays open";
    keepLook(window->renderImage(2), "refresh-header-refreshing");

    header->endRefreshing();
    settle();
    EXPECT_EQ(header->state(), RefreshHeader::State::Idle);
    EXPECT_EQ(list->contentInset().top, 0);
    EXPECT_EQ(list->contentOffset().y, 0);

    // Not far enough: the strip goes back without refreshing.
    drag(200, 60);
    // By the same halving, 60 points of finger give 30 of pull, too few to arm the header.
    settle();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(header->state(), RefreshHeader::State::Idle);
    EXPECT_EQ(list->contentOffset().y, 0);
}

TEST_F(RefreshTest, BeginRefreshingOpensTheStripOnceAndTakingTheHeaderAwayRestoresTheInset) {
    list->setContentInset(EdgeInsets(64, 0, 0, 0));  // under a navigation bar
    list->setContentOffset(Point(0, -64));
    int refreshes = 0;
    auto header = RefreshHeader::create([&] { ++refreshes; });
    list->setRefreshHeader(header);
    header->beginRefreshing();
    header->beginRefreshing();
    RunLoop::main().runPending();
    EXPECT_EQ(refreshes, 1) << "the block runs after the caller's set-up, once";
    settle();
    // The strip opens above the inset that was there already, so kHeight adds to the 64 instead of
    // replacing it.
    EXPECT_EQ(list->contentOffset().y, -64 - RefreshHeader::kHeight);

    // Ending at once, while the reply is still out, as the social lists do.
    header->endRefreshing();
    settle();
    EXPECT_EQ(list->contentInset().top, 64);
    EXPECT_EQ(list->contentOffset().y, -64);

    header->beginRefreshing();
    // The header goes in mid-refresh, with no endRefreshing, so its share of the inset has to be
    // given back at once: the checks run without a settle.
    list->setRefreshHeader(nullptr);
    EXPECT_EQ(list->contentInset().top, 64);
    EXPECT_EQ(header->superview(), nullptr);
    EXPECT_EQ(header->scrollView(), nullptr);
}

TEST_F(RefreshTest, FooterLoadsWhenScrolledIntoViewUntilThereIsNoMoreData) {
    list->setContentSize(Size(375, 1000));
    int loads = 0;
    auto footer = LoadMoreFooter::create([&] { ++loads; });
    list->setLoadMoreFooter(footer);
    window->layoutIfNeeded();
    EXPECT_EQ(list->contentInset().bottom, LoadMoreFooter::kHeight);
    EXPECT_EQ(footer->frame(), Rect(0, 1000, 375, LoadMoreFooter::kHeight));

    // The view's bottom edge is at 300 + 667 = 967, 33 points short of the strip at 1000; the drag
    // below carries it past.
    list->setContentOffset(Point(0, 300));  // moved by the program: nothing loads
    RunLoop::main().runPending();
    EXPECT_EQ(loads, 0);
    drag(500, -150);
    EXPECT_EQ(footer->state(), LoadMoreFooter::State::Refreshing);
    EXPECT_EQ(footer->stateLabel()->text(), LoadMoreFooter::kRefreshingTitle);
    settle();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(list->contentOffset().y, 1000 + LoadMoreFooter::kHeight - 667) << "rests with the strip in view";
    keepLook(window->renderImage(2), "load-more-footer-loading");

    // The next page makes the list longer: the strip follows the content.
    list->setContentSize(Size(375, 1500));
    footer->endRefreshing();
    EXPECT_EQ(footer->frame().y(), 1500);
    EXPECT_EQ(footer->stateLabel()->text(), LoadMoreFooter::kIdleTitle);

    // The bottom edge is at 777 + 667 = 1444, above the strip at 1500, so the next drag scrolls
    // the strip into view afresh.
    list->setContentOffset(Point(0, 1500 + 44 - 667 - 100));
    footer->endRefreshingWithNoMoreData();
    drag(500, -300);
    settle();
    EXPECT_EQ(loads, 1) << "no more data: it stays quiet";
    EXPECT_EQ(footer->stateLabel()->text(), LoadMoreFooter::kNoMoreDataTitle);
    footer->resetNoMoreData();
    list->setContentOffset(Point(0, 600));
    drag(500, -400);
    settle();
    EXPECT_EQ(loads, 2);

    list->setLoadMoreFooter(nullptr);
    EXPECT_EQ(list->contentInset().bottom, 0);
}

TEST_F(RefreshTest, AShortListLoadsWhenADragEndsWithTheFooterInView) {
    list->setContentSize(Size(375, 300));
    int loads = 0;
    list->setLoadMoreFooter(LoadMoreFooter::create([&] { ++loads; }));
    // With 300 points of content the strip is in view from the start, so it never scrolls into
    // view; the load has to wait for the finger to lift.
    drag(400, -40, false);
    RunLoop::main().runPending();
    EXPECT_EQ(loads, 0) << "scrolling a short list alone does not load";
    advance(0.05);
    window->touchUp(0, Point(180, 360));
    settle();
    EXPECT_EQ(loads, 1);
}

}  // namespace
