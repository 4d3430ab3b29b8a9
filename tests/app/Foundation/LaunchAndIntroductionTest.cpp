// The launch view's day line and hand-over, and the introduction pages.
#include <gtest/gtest.h>

#include "app/Category/DeviceHelper.h"
#include "app/Foundation/ZRIntroductionAnimateView1.h"
#include "app/Foundation/ZRIntroductionAnimateView2.h"
#include "app/Foundation/ZRIntroductionAnimateView3.h"
#include "app/Foundation/ZRIntroductionAnimateView4.h"
#include "app/Foundation/ZRIntroductionView.h"
#include "app/Shell/ZRLaunchScreenView.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/Screen.h"
#include "tests/app/Foundation/ShellFixture.h"

using zestrel::testing::ShellTest;

// Records what the launch view hands over: every run of its finish block, and the names of two
// notifications in one list, so that tests can check their order as well as their number.
class LaunchTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        auto& nc = phone::NotificationCenter::defaultCenter();
        for (const char* name : {kZRGoToRunNotification, kZRThirdLoginMonkeyJumpNotification})
            tokens.push_back(nc.addObserver(name, [this](const phone::Notification& n) { posted.push_back(n.name); }));
    }
    void TearDown() override {
        // The observers capture this fixture, so they must be gone before it is destroyed; a later
        // post would otherwise call into a dead object.
        for (auto t : tokens) phone::NotificationCenter::defaultCenter().removeObserver(t);
        ShellTest::TearDown();
    }
    // A launch view on the window, as start-up puts it there.
    std::shared_ptr<ZRLaunchScreenView> launch(bool run) {
        auto view = std::make_shared<ZRLaunchScreenView>(window->bounds());
        // The run flag and the finish block are set before startAnmation, which starts the
        // sequence that uses them.
        view->setStartRunningAfterLaunch(run);
        view->setFinishBlock([this] { ++finished; });
        window->addSubview(view);
        view->startAnmation();
        return view;
    }
    void skipIntroduction() {
        // Storing the current version makes needToShow() false, so the launch view goes straight
        // to its hand-over. Call it before launch().
        phone::UserDefaults::standard().setString(ZRIntroductionView::kVersionKey, ZRIntroductionView::kVersion);
    }
    std::vector<phone::ObserverToken> tokens;
    std::vector<std::string> posted;
    int finished = 0;
};

// The number is the count of whole days since registration, but never below 1: the 13th to the
// 15th gives 2, while both the 14th and the 15th itself give 1. An empty or unreadable date, or no
// user at all, also falls back to 1.
TEST_F(LaunchTest, DayLineCountsWholeDaysFromTheRegistrationDay) {
    // The gallery's moment: 2017-06-15 12:00 in Shanghai.
    const struct {
        const char* createTime;
        const char* text;
    } cases[] = {{"", "与你邂逅的第1天"},         {"2017-06-15", "与你邂逅的第1天"}, {"2017-06-14", "与你邂逅的第1天"},
                 {"2017-06-13", "与你邂逅的第2天"}, {"2016-06-15", "与你邂逅的第365天"}, {"yesterday", "与你邂逅的第1天"}};
    for (const auto& c : cases) {
        logIn(c.createTime);
        EXPECT_EQ(ZRLaunchScreenView::dayText(), c.text) << c.createTime;
    }
    ZRDataService::sharedService().setUser(nullptr);
    EXPECT_EQ(ZRLaunchScreenView::dayText(), "与你邂逅的第1天");
}

TEST_F(LaunchTest, LayoutFollowsTheScreen) {
    const struct {
        double w, h, scale;
        double mascotFromBottom;
        bool backgroundGrows;
    } cases[] = {{375, 667, 2, 160, false}, {414, 736, 3, 160, true}, {320, 480, 2, 100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        // The screen is configured before the view is built, because the view takes its frame from
        // the new bounds.
        phone::Screen::main().configure({c.w, c.h}, c.scale);
        ZRLaunchScreenView view(phone::Screen::main().bounds());
        // Offsets from the top scale with the width, relative to 375: on a 414-point screen s is
        // 1.104 and the logo sits at 88.32. Distances from the bottom are fixed instead, so the
        // mascot ends at 667 - 160 = 507 and the day line starts at 527; the 480-point screen uses
        // 100.
        const double s = c.w / 375;
        const phone::Size own = view.backgroundImageView()->image()->size();
        EXPECT_DOUBLE_EQ(view.backgroundImageView()->frame().width(), c.backgroundGrows ? own.width * s : own.width);
        EXPECT_EQ(view.backgroundImageView()->frame().center(), phone::Point(c.w / 2, c.h / 2));
        EXPECT_DOUBLE_EQ(view.logoImageView()->frame().y(), 80 * s);
        EXPECT_EQ(view.mascotImageView()->frame().maxY(), c.h - c.mascotFromBottom);
        EXPECT_EQ(view.dayLabel()->frame(), phone::Rect(0, c.h - c.mascotFromBottom + 20, c.w, 18));
    }
}

TEST_F(LaunchTest, WithoutAUserTheViewGoesAtOnceAndARunIsNotStarted) {
    skipIntroduction();
    auto view = launch(true);
    // Stopping at 0.9 s and again at 1.0 s pins the length of the launch view's stay, and shows
    // that the finish block does not run early.
    advance(0.9);
    EXPECT_EQ(finished, 0);
    advance(0.1);
    EXPECT_EQ(finished, 1);
    // Without a user there is no fade: the view is gone in the same step that ran the finish
    // block. The run asked for by launch(true) is dropped, and only the other notification is
    // posted.
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_EQ(posted, std::vector<std::string>{kZRThirdLoginMonkeyJumpNotification});
    // Another second passes to show that no run notification arrives late.
    advance(1);
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(LaunchTest, AUserFromTheRunShortcutGetsTheRunAfterTheFade) {
    skipIntroduction();
    logIn("2017-06-01");
    auto view = launch(true);
    advance(1);
    EXPECT_EQ(finished, 1);  // the new root goes in beneath the fading view
    EXPECT_EQ(view->superview(), window.get());
    // The last subview is the front one. The finish block here only counts, so what is checked is
    // that the view is still attached and in front at the moment when a real block would swap the
    // root.
    EXPECT_EQ(window->subviews().back().get(), view.get());
    // 0.29 s and then 0.02 s more bracket the end of the fade. The run notification has to wait
    // for it, so nothing may be posted while the view still covers the window.
    advance(0.29);
    EXPECT_TRUE(posted.empty());
    advance(0.02);
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_EQ(posted, std::vector<std::string>{kZRGoToRunNotification});
}

TEST_F(LaunchTest, TheIntroductionHoldsTheHandOverUntilItsLastButton) {
    EXPECT_TRUE(ZRIntroductionView::needToShow());
    logIn("2017-06-01");
    auto view = launch(true);
    advance(1);
    ASSERT_EQ(window->subviews().size(), 2u);
    // The introduction lies over the launch view, so it is the last subview; the cast gives null
    // if something else is in front, and the assertion then ends the test before the pointer is
    // used.
    auto* intro = dynamic_cast<ZRIntroductionView*>(window->subviews().back().get());
    ASSERT_TRUE(intro);
    EXPECT_EQ(finished, 0);
    // No timer ends the introduction: however long the user reads, the finish block and the
    // notifications wait for the button.
    advance(5);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(posted.empty());

    auto* last = intro->animateView4();
    last->doneButtonClick();
    last->doneButtonClick();  // the finish runs once
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(phone::UserDefaults::standard().stringForKey(ZRIntroductionView::kVersionKey),
              std::optional<std::string>("2.0"));
    EXPECT_FALSE(ZRIntroductionView::needToShow());
    advance(0.31);
    // Advancing by zero runs work that was queued when the fade completed, without moving the
    // clock.
    advance(0);
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_EQ(window->subviews().size(), 0u);
    // The order matters here: the run comes first, then the second notification, which the test
    // with the introduction skipped does not see for a logged-in user.
    EXPECT_EQ(posted, (std::vector<std::string>{kZRGoToRunNotification, kZRThirdLoginMonkeyJumpNotification}));

    // A different stored version counts as not seen, so the introduction shows again after an
    // update.
    phone::UserDefaults::standard().setString(ZRIntroductionView::kVersionKey, "1.9");
    EXPECT_TRUE(ZRIntroductionView::needToShow());
}

// Starts each test with the introduction on the window and its first page's entrance already
// played out, as one second is allowed for it.
class IntroductionTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        intro = std::make_shared<ZRIntroductionView>(window->bounds());
        window->addSubview(intro);
        intro->startAnimate();
        advance(1);
    }
    // Pages count from 0, so restOn(1) shows animateView2. Setting the offset alone is only a
    // scroll; the delegate call stands in for the end of a real swipe and has to follow it, so
    // that the view is already at the new page.
    void restOn(int page) {
        intro->scrollView()->setContentOffset({window->bounds().width() * page, 0});
        intro->scrollViewDidEndDecelerating(*intro->scrollView());
    }
    ZRIntroductionAnimateView2& page2() { return *intro->animateView2(); }
    std::shared_ptr<ZRIntroductionView> intro;
};

TEST_F(IntroductionTest, PagesTextsAndMarker) {
    EXPECT_EQ(intro->scrollView()->contentSize(), phone::Size(4 * 375, 667));
    EXPECT_TRUE(intro->scrollView()->isPagingEnabled());
    EXPECT_EQ(intro->animateView1()->titleLabel()->text(), "Zestrel全新风格登场");
    EXPECT_EQ(intro->animateView3()->desLabel()->text(), "用运动把日历填满");
    EXPECT_EQ(intro->animateView2()->frame().x(), 375);
    EXPECT_EQ(intro->pageView()->frame(), phone::Rect((375 - 135) / 2.0, 667 - 40, 135, 20));
    const double f = DeviceHelper::adaptScale();
    EXPECT_EQ(intro->animateView1()->titleLabel()->frame().x(), 0);  // slid in
    EXPECT_EQ(intro->animateView1()->titleLabel()->frame().y(), 667 - 132 * f);

    auto* marker = intro->pageView();
    // Page 7 is past the end and must land on the last marker position, 3, instead of reading
    // beyond kDotX.
    for (long page : {0L, 2L, 3L, 7L}) {
        marker->setCurrentPage(page);
        const int dot = page < 3 ? int(page) : 3;
        EXPECT_EQ(marker->indicatorView()->frame(),
                  phone::Rect(ZRIntroductionPageView::kDotX[dot] + 2.5 - 4.5, -2 + 2.5 - 11, 9, 11));
    }
}

TEST_F(IntroductionTest, RestingOnAPageAnimatesItAndResetsTheOthers) {
    restOn(3);
    advance(0.2);
    EXPECT_EQ(intro->pageView()->currentPage(), 3);
    auto& first = *intro->animateView1();
    // Reset pages go back to their starting state, either transparent or parked just outside the
    // page: x = 375 is past the right edge, and maxX = 0 is past the left one.
    EXPECT_EQ(first.hiView()->alpha(), 0);  // reset
    EXPECT_EQ(first.monkeyView()->frame().x(), 375);
    EXPECT_EQ(page2().mapView()->alpha(), 0);
    EXPECT_EQ(page2().photoView1()->frame().maxX(), 0);

    // Page 2 slides in and wiggles through every angle, ending upright.
    restOn(1);
    EXPECT_TRUE(page2().rotating());
    // The slide takes 0.4 s and the wiggle follows from its completion; the zero advance lets that
    // queued start run. Each angle then takes 0.08 s and raises rotateIndex by one, up to 7.
    advance(0.4);
    advance(0);
    EXPECT_EQ(page2().paperView()->frame().x(), 20 * DeviceHelper::adaptScale());
    EXPECT_EQ(page2().rotateIndex(), 0);
    advance(0.08);
    advance(0);
    EXPECT_EQ(page2().rotateIndex(), 1);
    advance(1);
    EXPECT_EQ(page2().rotateIndex(), 7);
    EXPECT_TRUE(page2().monkeyView()->transform().isIdentity());

    // Resting on it again starts it without a reset: the wiggle does not repeat.
    restOn(1);
    advance(1);
    // The index moves from 7 to 8, past the last angle, which is why no further step is played.
    EXPECT_EQ(page2().rotateIndex(), 8);
    // Away and back: reset, so the wiggle plays from the first angle.
    restOn(0);
    EXPECT_EQ(page2().rotateIndex(), 0);
    EXPECT_FALSE(page2().rotating());
    restOn(1);
    // The time falls right on the edge of the third step, so the checks accept a range: well under
    // way, but not yet at the final angle.
    advance(0.4 + 0.08 * 3);
    advance(0);
    EXPECT_GE(page2().rotateIndex(), 2);
    EXPECT_LT(page2().rotateIndex(), 7);
}

TEST_F(IntroductionTest, LeavingPageTwoStopsTheWiggleUpright) {
    restOn(1);
    advance(0.4 + 0.08 * 2);
    restOn(2);  // reset mid-wiggle: the running step ends unrotated and no next one follows
    // 0.2 s is longer than two steps, so a step that had survived the reset would show up as a
    // turned monkey or a raised index.
    advance(0.2);
    EXPECT_TRUE(page2().monkeyView()->transform().isIdentity());
    EXPECT_EQ(page2().rotateIndex(), 0);
    auto& third = *intro->animateView3();
    advance(0.4);
    EXPECT_EQ(third.cardView()->frame().origin, phone::Point(15, 0));
    EXPECT_EQ(third.glassView()->frame().maxX(), 375);
}

TEST_F(IntroductionTest, OnlyThePagesInSightHoldTheirPictures) {
    auto& first = *intro->animateView1();
    auto& last = *intro->animateView4();
    auto holds = [](phone::ImageView* v) { return v->image() != nullptr; };
    EXPECT_TRUE(holds(first.zestrelView()) && holds(first.monkeyView()));
    EXPECT_FALSE(holds(page2().mapView()) || holds(page2().monkeyView()));
    EXPECT_FALSE(holds(last.sloganView()));

    restOn(1);
    EXPECT_FALSE(holds(first.zestrelView()) || holds(first.hiView()));
    EXPECT_TRUE(holds(page2().mapView()) && holds(page2().photoView1()));
    // Resting on a page again keeps the very pictures it has.
    auto* map = page2().mapView()->image().get();
    restOn(1);
    EXPECT_EQ(page2().mapView()->image().get(), map);

    // The last page does not animate: its pictures come as soon as any of it scrolls into view.
    restOn(2);
    EXPECT_FALSE(holds(page2().mapView()));
    EXPECT_FALSE(holds(last.monkeyView()));
    // Offset 751 shows a single point of the last page. No end of deceleration is reported here,
    // so the scroll itself must load the pictures, before the user sees an empty page.
    intro->scrollView()->setContentOffset({375 * 2 + 1, 0});
    EXPECT_TRUE(holds(last.sloganView()) && holds(last.monkeyView()));
    restOn(3);
    EXPECT_TRUE(holds(last.sloganView()));
    EXPECT_FALSE(holds(intro->animateView3()->cardView()));
    // Going back one page takes the last page fully out of sight, so its pictures are released
    // like those of the others.
    restOn(2);
    EXPECT_FALSE(holds(last.sloganView()));
}
