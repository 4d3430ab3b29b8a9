// The run result screen and its pages: what each page shows and in which format, the swipe
// hint and the date line, closing (the achievement handed to the home screen after a live run),
// deleting, the photo button's permissions and the share picture of each page.
#include <gtest/gtest.h>

#include "app/Category/ColorHelper.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRIndicatorView.h"
#include "app/Running/ZRRunningDetailsMapView.h"
#include "app/Running/ZRRunningResultInDoorView.h"
#include "app/Running/ZRRunningResultMaMapView.h"
#include "app/Running/ZRRunningResultShareView.h"
#include "app/Running/ZRRunningResultViewController2.h"
#include "app/Running/ZRRunningResultWithHeadView.h"
#include "app/Running/ZRRunningResultWithMapView.h"
#include "app/Running/ZRRunningResultWithMonkeyView.h"
#include "app/Services/ZREnergyService.h"
#include "app/Services/ZREnergyAchievement.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/media/ImagePickerController.h"
#include "phone/ui/Application.h"
#include "phone/ui/Screen.h"
#include "tests/app/Running/RunResultFixture.h"
#include "tests/phone/graphics/PixelAssertions.h"
#include "tests/phone/ui/Look.h"

namespace {

// Opens the result screen on the fixture's host controller and checks its pages through their
// views, mostly by calling the button handlers and setting the scroll offset directly. Time moves
// only through advance(), so animations and delayed work are observed at chosen moments. An
// observer registered in SetUp counts the screen's closing notifications and keeps the achievement
// that came with the latest one. Those two members last for a whole test, so a test that opens
// several screens sees the count add up.
class RunResultScreen : public zrtest::RunResultTest {
protected:
    void SetUp() override {
        RunResultTest::SetUp();
        // The hint would move the scroll view about three seconds after opening; the test of the
        // hint clears this key itself.
        phone::UserDefaults::standard().setBool(ZRRunningResultViewController2::kPointTipsKey, true);
        phone::ImagePickerController::reset();
        tokens.push_back(phone::NotificationCenter::defaultCenter().addObserver(
            ZRRunningResultViewController2::kDidDismissNotification.name(), [this](const phone::Notification& n) {
                ++dismissed;
                const auto* a = n.objectAs<std::shared_ptr<ZREnergyAchievement>>();
                // A notification without an achievement clears what an earlier one left, so
                // handedOn speaks for the latest closing only.
                handedOn = a ? *a : nullptr;
            }));
    }
    void TearDown() override {
        // The screen is released while the window, the host and the shared services are still
        // there; the base TearDown takes those away.
        screen.reset();
        phone::ImagePickerController::reset();
        RunResultTest::TearDown();
    }
    // The run and its origin are set before presenting, so the screen has both when it appears.
    // advance(0) then runs the work that is already due without moving the clock.
    void open(std::shared_ptr<ZRRunningResult> run, bool fromRunning = false) {
        screen = std::make_shared<ZRRunningResultViewController2>();
        screen->setResult(std::move(run));
        screen->setFromRunning(fromRunning);
        host->presentViewController(screen, false);
        advance(0);
    }
    // Setting the offset directly lets a test stop at an exact point between two pages, which a
    // swipe would not.
    void scrollTo(double x) { screen->scrollView()->setContentOffset(phone::Point(x, 0)); }

    std::shared_ptr<ZRRunningResultViewController2> screen;
    int dismissed = 0;
    std::shared_ptr<ZREnergyAchievement> handedOn;
};

TEST_F(RunResultScreen, FiguresKeepTheirFormatsOnEveryPage) {
    auto run = runOf(5000);
    run->distance = 5;
    // 3725.9 s is 1 h 2 min 5.9 s, so rounding would show 01:02:06.
    run->totalTime = 62 * 60 + 5.9;  // the fraction is dropped, never rounded up
    // Calories are rounded, unlike the time: 312.6 becomes 313.
    run->kcal = 312.6;
    open(run);
    auto& page = *screen->runningResultWithMapView();
    EXPECT_EQ(page.distanceLabel()->text(), "5.00");
    EXPECT_EQ(page.durationLabel()->text(), "01:02:05");
    EXPECT_EQ(page.calorieLabel()->text(), "313");
    EXPECT_EQ(page.paceLabel()->text(), run->runPace());
    EXPECT_EQ(page.kindLabel()->text(), "户外跑步");
    // The unit follows the value's own width.
    EXPECT_DOUBLE_EQ(page.kmView()->frame().width(), page.distanceLabel()->frame().width() + 40);
    // The second frame is the distance block's place in the share picture: the same size as the
    // first, moved to (25, 30).
    EXPECT_EQ(page.kmFrameB(), phone::Rect(25, 30, page.kmFrameA().width(), page.kmFrameA().height()));
    EXPECT_NEAR(page.timeIcon()->frame().x(), page.mapView()->bounds().width() / 2 - 40, 1e-9);  // 750 px wide
    EXPECT_EQ(screen->runningResultWithMonkeyView()->distanceLabel()->text(), "5.00km");
    EXPECT_TRUE(screen->runningResultWithMonkeyView()->dateLabel()->isHidden());
    EXPECT_TRUE(screen->runningResultWithHeadView()->dateLabel()->isHidden());
    // The logged-in test user has no avatar address: the placeholder stays.
    EXPECT_TRUE(screen->runningResultWithHeadView()->avatarView()->image());
}

TEST_F(RunResultScreen, AnIndoorRunHasItsPanelAndNoMap) {
    open(ZRRunResultDemoData::indoorResult());
    EXPECT_FALSE(screen->runningResultWithMapView());
    ASSERT_TRUE(screen->runningResultInDoorView());
    EXPECT_EQ(screen->runningResultInDoorView()->kindLabel()->text(), "室内跑步");
    // Without a map there is no trace and no address, and both stay empty while the figures are
    // still filled in.
    auto data = screen->shareRunningData();
    EXPECT_FALSE(data.traceImage);
    EXPECT_TRUE(data.mapAdressComponent.empty());
    EXPECT_EQ(data.distance, "3.20");
    EXPECT_EQ(data.totalTimeCost, "00:20:50");
}

TEST_F(RunResultScreen, PagesTheDotsAndTheDateLineFollowTheSwipe) {
    open(runOf(1200));
    const double w = screen->scrollView()->bounds().width();
    EXPECT_EQ(screen->indicatorView()->currentPage(), 0);
    EXPECT_TRUE(screen->dateLabel()->isHidden());
    // The date line appears at exactly two thirds of a page and is hidden one point before that.
    // The page number lags behind it: at two thirds it is still 0.
    scrollTo(w * 2 / 3);
    EXPECT_FALSE(screen->dateLabel()->isHidden());
    EXPECT_EQ(screen->page(), 0);
    EXPECT_NEAR(screen->indicatorView()->currentPersent(), 1.0 / 3, 1e-6);
    scrollTo(w * 2 / 3 - 1);
    EXPECT_TRUE(screen->dateLabel()->isHidden());
    scrollTo(w * 2);
    EXPECT_EQ(screen->page(), 2);
    EXPECT_EQ(screen->indicatorView()->currentPage(), 2);
    EXPECT_FALSE(screen->dateLabel()->isHidden());
}

TEST_F(RunResultScreen, TheLaterPagesHoldTheirPicturesOnlyWhileInView) {
    open(runOf(1200));
    const double w = screen->scrollView()->bounds().width();
    auto* monkey = screen->runningResultWithMonkeyView()->backdropView();
    // Both views are fetched once and used throughout, because scrolling drops their pictures and
    // not the views themselves.
    auto* head = screen->runningResultWithHeadView()->pictureView();
    EXPECT_FALSE(monkey->image() || head->image());
    scrollTo(1);  // a sliver of page 1 in view
    EXPECT_TRUE(monkey->image());
    EXPECT_FALSE(head->image());
    scrollTo(w * 1.5);
    EXPECT_TRUE(monkey->image() && head->image());
    // At exactly two widths page 1 only touches the edge of the view, and that no longer counts as
    // being in view.
    scrollTo(w * 2);
    EXPECT_FALSE(monkey->image());
    EXPECT_TRUE(head->image());
    scrollTo(0);
    EXPECT_FALSE(monkey->image() || head->image());
}

// The mascot page on both screen widths: each figure's box is filled with the page's own colour,
// so the card behind it must show that colour around the box; the mascot stands whole (nothing
// of it cut at its picture's edges) below the last figure.
TEST_F(RunResultScreen, TheMascotPageShowsItsFiguresOnThePagesColourWithTheMascotWholeBelowThem) {
    auto run = runOf(5000);
    run->distance = 42.19;  // the widest distance a run commonly shows
    run->totalTime = 3 * 3600 + 25 * 60 + 7;
    run->kcal = 2997;
    const phone::Color ground = ColorHelper::colorWithHexString("eeefe9");
    for (phone::Size size : {phone::Size(375, 667), phone::Size(320, 568)}) {
        SCOPED_TRACE(size.width);
        // The main screen is shared by the whole process, so the sizes set here have to be undone
        // by the reset after the loop.
        phone::Screen::main().configure(size, 2);
        auto page = std::make_shared<ZRRunningResultWithMonkeyView>(
            phone::Rect(0, 0, size.width, size.height - ZRRunningResultViewController2::kBottomBarHeight), run);
        // The page stands alone here, with no result screen scrolling it into view, so its
        // pictures have to be switched on by hand.
        page->setPicturesShown(true);
        // Drawn at two pixels a point, which is why the points checked below are doubled before a
        // pixel is read.
        auto shot = page->snapshotImage(2, true);
        ASSERT_TRUE(shot);
        phone::testing::keepLook(shot, "run-result-mascot-" + std::to_string(int(size.width)));

        const phone::Rect mascot = page->mascotView()->frame();
        int figures = 0;
        for (const auto& v : page->subviews()) {
            auto* label = dynamic_cast<phone::Label*>(v.get());
            if (!label || label->isHidden()) continue;
            const phone::Rect f = label->frame();
            EXPECT_FALSE(f.intersects(mascot)) << label->text() << " over the mascot";
            if (label->backgroundColor() != ground) continue;  // a unit, drawn on its figure
            ++figures;
            // Just outside the box, above, below and to its right, the page shows its fill.
            for (phone::Point p : {phone::Point(f.minX() + f.width() / 4, f.minY() - 2),
                                   phone::Point(f.minX() + f.width() / 4, f.maxY() + 2),
                                   phone::Point(f.maxX() + 2, f.midY())})
                EXPECT_TRUE(phone::test::pixelIs(*shot, int(p.x * 2), int(p.y * 2), ground, 3))
                    << "beside " << label->text();
        }
        // Guards the loop above: if no label had the ground colour, the checks around the boxes
        // would pass without having looked at one.
        EXPECT_EQ(figures, 4);

        // The mascot's picture keeps a clear rim: nothing of the figure runs off its edges.
        auto* picture = dynamic_cast<phone::ImageView*>(page->mascotView());
        ASSERT_TRUE(picture && picture->image());
        const phone::Image& m = *picture->image();
        const int w = m.pixelWidth(), h = m.pixelHeight();
        // Adds up the ink in four strips one pixel wide: top, bottom, left and right. Corner
        // pixels are counted twice, which does not matter when the sum must be 0.
        EXPECT_EQ(phone::test::inkPixels(m, 0, 0, w, 1, 0.02) + phone::test::inkPixels(m, 0, h - 1, w, h, 0.02) +
                      phone::test::inkPixels(m, 0, 0, 1, h, 0.02) + phone::test::inkPixels(m, w - 1, 0, w, h, 0.02),
                  0);
        // And it is there to see: a figure of some size on the page.
        EXPECT_GT(phone::test::inkPixels(m, 0, 0, w, h), w * h / 5);
    }
    phone::Screen::main().reset();
}

TEST_F(RunResultScreen, TheSwipeHintPlaysOncePerInstallationAndOnlyFromTheFirstPage) {
    auto& defaults = phone::UserDefaults::standard();
    defaults.setBool(ZRRunningResultViewController2::kPointTipsKey, false);
    open(runOf(800));
    // The key is set on opening and not when the hint moves, so a screen closed early has used up
    // the hint too.
    EXPECT_TRUE(defaults.boolForKey(ZRRunningResultViewController2::kPointTipsKey));
    // The first move is under way by 2.7 s, and a second later the pages are back at the start.
    advance(2.7);
    EXPECT_GT(screen->scrollView()->contentOffset().x, 0);
    advance(1);
    EXPECT_EQ(screen->scrollView()->contentOffset().x, 0);
    // The host must be free again before open() presents the next screen on it.
    screen->dismissViewControllerAnimated(false);
    advance(0);

    // Already played: no hint for the next screen.
    open(runOf(800));
    advance(3);
    EXPECT_EQ(screen->scrollView()->contentOffset().x, 0);
    screen->dismissViewControllerAnimated(false);
    advance(0);

    // Swiped before the hint: neither move happens.
    defaults.setBool(ZRRunningResultViewController2::kPointTipsKey, false);
    open(runOf(800));
    scrollTo(375);
    // Long enough for a hint to have begun, since the first screen had already moved by 2.7 s. An
    // offset still at 375 means the swipe cancelled it.
    advance(3);
    EXPECT_EQ(screen->scrollView()->contentOffset().x, 375);
}

TEST_F(RunResultScreen, ClosingAfterALiveRunHandsTheLastAchievementOn) {
    open(runOf(800), /*fromRunning=*/true);
    auto first = std::make_shared<ZREnergyAchievement>(), second = std::make_shared<ZREnergyAchievement>();
    // Both are posted while the screen is open; the later one replaces the earlier, and only that
    // one is handed on.
    ZREnergyService::kAchievementNotification.post(first);
    ZREnergyService::kAchievementNotification.post(second);
    EXPECT_EQ(screen->runningAchievement(), second);
    screen->back();
    // Closing is animated, so the clock has to run before the notification and the empty host can
    // be checked.
    advance(1);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(handedOn, second);
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(RunResultScreen, ClosingHandsOnNothingOrPostsNothing) {
    open(runOf(800), /*fromRunning=*/true);
    screen->back();
    advance(1);
    // A live run posts its closing even with no achievement to hand over; the notification then
    // carries none.
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(handedOn);

    open(runOf(800), /*fromRunning=*/false);
    screen->back();
    advance(1);
    // The count still stands at 1 from the first half, so closing a run opened from elsewhere has
    // posted nothing.
    EXPECT_EQ(dismissed, 1);
}

TEST_F(RunResultScreen, DeleteAsksThenRemovesTheRunAndCloses) {
    auto run = storeRun(runOf(1500, "to-delete"));
    // Makes sure the run is in the store at first; without this the last lookup could pass for a
    // run that was never saved.
    ASSERT_TRUE(ZRRunService::sharedService().getRunningResultByResultId("to-delete"));
    open(run);
    screen->deleteBtnClick();
    auto alerts = zrtest::alertsOn(*window);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->messageLabel()->text(), ZRRunningResultViewController2::kDeleteMessage);
    // Cancelling must leave both the stored run and the screen as they were, so the second click
    // starts from the same state.
    alerts[0]->cancel();
    advance(1);
    EXPECT_TRUE(ZRRunService::sharedService().getRunningResultByResultId("to-delete"));
    EXPECT_TRUE(host->presentedViewController());

    screen->deleteBtnClick();
    // Takes the last alert on the window, so the step does not depend on the cancelled one being
    // gone.
    zrtest::alertsOn(*window).back()->confirm();
    advance(1);
    EXPECT_FALSE(ZRRunService::sharedService().getRunningResultByResultId("to-delete"));
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(RunResultScreen, ThePhotoButtonAsksForTheAlbumAndExplainsARefusal) {
    open(runOf(800));
    // The answer is prepared before the click, because the click is what makes the library ask.
    phone::PhotoLibrary::shared().setUserAnswer(phone::PhotoAuthorizationStatus::Denied);
    screen->phoneBtnClick();
    advance(0.5);
    auto alerts = zrtest::alertsOn(*window);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->messageLabel()->text(), ZRRunningResultViewController2::kPermissionMessage);
    EXPECT_EQ(alerts[0]->confirmButton()->currentTitle(), std::optional<std::string>("前往设置"));

    // Allowed: the run's data is ready for the photo screens.
    phone::PhotoLibrary::shared().setAuthorizationStatus(phone::PhotoAuthorizationStatus::Authorized);
    EXPECT_TRUE(ZRRunningResultViewController2::judgeCameraAndAlbumsAuthorizationStates());
    // The trace and the start's address are not there at once: the route is drawn and the geocoder
    // answers only as the clock runs.
    advance(1.5);
    auto data = screen->shareRunningData();
    EXPECT_TRUE(data.traceImage);
    EXPECT_FALSE(data.mapAdressComponent.empty());
}

TEST_F(RunResultScreen, SharingTheMapPageShowsTheMapAndPutsThePageBack) {
    open(runOf(2000));
    advance(1.5);
    auto& page = *screen->runningResultWithMapView();
    // Noted before sharing, because taking the picture moves the distance block and lays a
    // snapshot over the map for a moment. Both have to be undone by the time the click returns.
    const phone::Rect a = page.kmFrameA();
    const size_t mapSubviews = page.mapView()->subviews().size();
    screen->shareBtnClick();
    auto sheet = screen->shareView();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->superview(), window.get());
    ASSERT_TRUE(sheet->runningResultImage());
    EXPECT_DOUBLE_EQ(sheet->runningResultImage()->size().height, 667 - 88);
    EXPECT_EQ(page.kmView()->frame(), a);
    EXPECT_EQ(page.mapView()->subviews().size(), mapSubviews);  // the snapshot is gone again
    // The picture shows the distance block at its share place, over the header.
    const auto& pic = *sheet->runningResultImage();
    // Pixels per point: the block's place is known in points, while pixelColor() reads pixels.
    const double s = pic.pixelWidth() / pic.size().width;
    // Searches x 30 to 59 and y 35 to 69, just inside the block's share place at (25, 30). One
    // dark pixel, with all three channels below 0.35, shows that the distance was drawn there;
    // both loops stop at the first.
    bool inkInB = false;
    for (int x = 30; x < 60 && !inkInB; ++x)
        for (int y = 35; y < 70 && !inkInB; ++y) {
            auto c = pic.pixelColor(int(x * s), int(y * s));
            inkInB = c.red < 0.35 && c.green < 0.35 && c.blue < 0.35;
        }
    EXPECT_TRUE(inkInB);

    // The profile page: its date line shows in the picture only.
    sheet->hide();
    advance(1);
    // Two page widths of 375 points, which brings the third page into view.
    scrollTo(750);
    screen->shareBtnClick();
    EXPECT_TRUE(screen->runningResultWithHeadView()->dateLabel()->isHidden());
    ASSERT_TRUE(screen->shareView()->runningResultImage());
}

TEST_F(RunResultScreen, TheDetailsMapFollowsAndLeadsThePagesMap) {
    open(runOf(2500));
    advance(1.5);
    auto& page = *screen->runningResultWithMapView();
    // The hint on the map must exist before the tap, or finding it hidden afterwards would prove
    // nothing.
    ASSERT_TRUE(page.mapOperationTipsView());
    // One tap does three things checked below: it lays the details map over the window, hides the
    // hint and records that the hint has been seen.
    tapView(*page.mapView());
    auto details = page.temMapView();
    ASSERT_TRUE(details);
    EXPECT_EQ(details->superview(), window.get());
    advance(0.5);
    EXPECT_DOUBLE_EQ(details->alpha(), 1);
    EXPECT_TRUE(page.mapOperationTipsView()->isHidden());
    EXPECT_TRUE(phone::UserDefaults::standard().boolForKey(ZRRunningResultWithMapView::kMapTipsShownKey));

    // Kilometre marks on, place names off: the page's map follows.
    auto* km = details->buttonWithTag(ZRRunningDetailsMapView::kKmTag);
    ASSERT_TRUE(km);
    details->operateBtnClick(*km);
    details->operateBtnClick(*details->buttonWithTag(ZRRunningDetailsMapView::kMapTextTag));
    // The start and end marks plus one mark for each kilometre record. The button was pressed on
    // the details map, yet the page's own map has to show them as well.
    EXPECT_EQ(page.mapView()->annotations().size(), 2 + page.runningResult()->perKMRecords.size());
    EXPECT_FALSE(page.mapView()->showsLabels());
    EXPECT_FALSE(details->temMapView()->showsLabels());

    // Zoomed in, then closed: the page's map takes the zoom; re-centre restores the fit.
    const double fitted = details->temMapView()->zoomLevel();
    details->temMapView()->setZoomLevel(fitted + 2);
    details->hideDetailMapView();
    // The zoom is handed over as soon as hiding begins; the fade needs the half second that
    // follows.
    EXPECT_DOUBLE_EQ(page.mapView()->zoomLevel(), fitted + 2);
    advance(0.5);
    EXPECT_DOUBLE_EQ(details->alpha(), 0);
    page.showDetailMapView();
    EXPECT_EQ(page.temMapView(), details);  // reused
    details->operateBtnClick(*details->buttonWithTag(ZRRunningDetailsMapView::kLocationTag));
    // The reused details map still stood two levels closer, so equality here comes from the
    // re-centre button.
    EXPECT_DOUBLE_EQ(details->temMapView()->zoomLevel(), fitted);
}

TEST_F(RunResultScreen, ARunUnderAKilometreHasNoKilometreButton) {
    open(runOf(600));
    screen->runningResultWithMapView()->showDetailMapView();
    auto details = screen->runningResultWithMapView()->temMapView();
    // 600 m completes no kilometre, so there are no marks to switch and the button is left out;
    // the other two do not depend on distance.
    EXPECT_FALSE(details->buttonWithTag(ZRRunningDetailsMapView::kKmTag));
    EXPECT_TRUE(details->buttonWithTag(ZRRunningDetailsMapView::kMapTextTag));
    EXPECT_TRUE(details->buttonWithTag(ZRRunningDetailsMapView::kLocationTag));
}

}  // namespace
