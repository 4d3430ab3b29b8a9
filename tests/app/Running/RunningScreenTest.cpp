// The outdoor run screen's face: its panels and how they slide in, the countdown digits, the
// signal indicator and its tips, the map button's dot, the live map fed with the track, and the
// control bar with its slide-to-unlock strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Running/ZRRunConfigView.h"
#include "app/Running/ZRRunningAMapView.h"
#include "app/Running/ZRRunningBackgroundView.h"
#include "app/Running/ZRRunningButtomView.h"
#include "app/Running/ZRRunningMiddleView.h"
#include "app/Running/ZRRunningTopView.h"
#include "app/Running/ZRRunningInDoorTipView.h"
#include "app/Running/ZRRunningInDoorViewController.h"
#include "app/Running/ZRRunningResultRunPage.h"
#include "app/Running/ZRRunningResultViewController2.h"
#include "app/Foundation/ZRHomeRouter.h"
#include "app/photo/ZRCalendarStyleService.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/sensors/GpxTrack.h"
#include "phone/ui/Application.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ScenarioRunner.h"
#include "phone/ui/GestureRecognizer.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"
#include "tests/app/Running/RunScreenFixture.h"

namespace {

using zrtest::fixAt;
using RunScreen = zrtest::RunScreenTest;

bool showsImage(const phone::ImageView& v, const char* name) { return v.image() == phone::imageNamed(name); }

// The contrast of two colours as the accessibility guidelines measure it: 1 (the same) to 21.
double runScreenContrast(const phone::Color& a, const phone::Color& b) {
    auto luminance = [](const phone::Color& c) {
        auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.red) + 0.7152 * lin(c.green) + 0.0722 * lin(c.blue);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The digit's picture laid on the page colour, read along each row from both sides: a pixel in
// from the first that differs from the page, against the page. The median over the rows.
double countdownEdgeContrast(const phone::Image& digit, const phone::Color& page) {
    const int w = digit.pixelWidth(), h = digit.pixelHeight();
    auto shown = [&](int x, int y) {
        const phone::Color c = digit.pixelColor(x, y);
        return phone::Color(c.red * c.alpha + page.red * (1 - c.alpha), c.green * c.alpha + page.green * (1 - c.alpha),
                            c.blue * c.alpha + page.blue * (1 - c.alpha), 1);
    };
    std::vector<double> edges;
    for (int y = 0; y < h; y += 2) {
        for (int dir : {1, -1}) {
            for (int i = 0; i < w; ++i) {
                const int x = dir > 0 ? i : w - 1 - i;
                if (runScreenContrast(shown(x, y), page) < 1.05) continue;
                const int in = std::clamp(x + 2 * dir, 0, w - 1);
                edges.push_back(runScreenContrast(shown(in, y), page));
                break;
            }
        }
    }
    if (edges.empty()) return 1;
    std::sort(edges.begin(), edges.end());
    return edges[edges.size() / 2];
}

TEST_F(RunScreen, PanelsStartOutsideAndSlideInAfterTheCountdown) {
    present();
    const double w = 375, h = 667;
    EXPECT_EQ(screen->topView()->frame(), phone::Rect(0, -60, w, 60));
    EXPECT_EQ(screen->buttomView()->frame(), phone::Rect(0, h, w, 156));
    EXPECT_EQ(screen->middleView()->frame(), phone::Rect(0, 134, w, h - 134 - 156));
    EXPECT_EQ(screen->middleView()->alpha(), 0);
    EXPECT_EQ(screen->middleView()->distanceLabel()->text(), "0.00");
    EXPECT_EQ(screen->middleView()->speedLabel()->text(), "00'00\"");
    // Back to front: background, bottom, middle, top, the bad-signal tip.
    const auto& views = screen->view()->subviews();
    ASSERT_GE(views.size(), 5u);
    EXPECT_EQ(views[0].get(), screen->bigBackgroundView());
    EXPECT_EQ(views[1].get(), screen->buttomView());
    EXPECT_EQ(views[2].get(), screen->middleView());
    EXPECT_EQ(views[3].get(), screen->topView());
    EXPECT_EQ(views[4].get(), screen->gpsPromptView());
    EXPECT_TRUE(screen->gpsPromptView()->isHidden());

    advance(ZRRunningViewController2::kCountdownDelay + 0.05);
    ASSERT_TRUE(screen->countdownImage());
    EXPECT_EQ(screen->countdownImage()->image(), ZRRunCountdown::digitPicture("white_3"));
    EXPECT_EQ(screen->countdownImage()->center(), phone::Point(w / 2, 202));
    countDown();
    EXPECT_FALSE(screen->gpsPromptView()->isHidden());  // with the panels, weak until the first refresh
    advance(ZRRunningViewController2::kShowPanelsSeconds);
    EXPECT_EQ(screen->topView()->frame(), phone::Rect(0, 0, w, 60));
    EXPECT_EQ(screen->buttomView()->frame(), phone::Rect(0, h - 156, w, 156));
    EXPECT_EQ(screen->bigBackgroundView()->frame(), phone::Rect(0, 0, w, h - 156));
    EXPECT_EQ(screen->middleView()->alpha(), 1);
    ASSERT_TRUE(screen->closeAutoPauseTipsView());
    EXPECT_TRUE(screen->gpsPromptView()->isHidden());  // the voice tip takes its place
    EXPECT_EQ(screen->closeAutoPauseTipsView()->tag(), 10001);
}

// White digits on the pale run page: each of 3, 2 and 1 stands out against the page behind it
// by a contrast of 4.5 or more where its strokes meet the page.
TEST_F(RunScreen, TheCountdownDigitsStandOutAgainstThePage) {
    present();
    advance(ZRRunningViewController2::kCountdownDelay + 0.05);
    const phone::ImageView* previous = nullptr;
    for (int digit = 3; digit >= 1; --digit) {
        SCOPED_TRACE(digit);
        for (int i = 0; i < 100 && (!screen->countdownImage() || screen->countdownImage() == previous); ++i) advance(0.05);
        phone::ImageView* shown = screen->countdownImage();
        ASSERT_TRUE(shown && shown != previous && shown->image());
        previous = shown;
        // The page behind the digit: the screen drawn without it, at the digit's middle.
        shown->setHidden(true);
        auto page = screen->view()->snapshotImage(2, true);
        shown->setHidden(false);
        ASSERT_TRUE(page);
        const phone::Point centre = shown->center();
        const phone::Color behind = page->pixelColor(static_cast<int>(centre.x * 2), static_cast<int>(centre.y * 2));
        EXPECT_GE(countdownEdgeContrast(*shown->image(), behind), 4.5);
    }
}

TEST_F(RunScreen, TheSignalIndicatorAndTheTwoTipsShareOnePlace) {
    present();
    countDown();
    advance(1);
    phone::View* voiceTip = screen->closeAutoPauseTipsView();
    ASSERT_TRUE(voiceTip);
    struct Case {
        int grade;
        const char* bars;
        bool badTip;  // with the voice tip on screen it never shows
    } cases[] = {{0, "gps_3", false}, {1, "gps_2", false}, {2, "gps_1", false}, {3, "gps_1", false}};
    for (const Case& c : cases) {
        screen->updateGPSSign(c.grade);
        EXPECT_TRUE(showsImage(*screen->topView()->gpsImageView(), c.bars)) << c.grade;
        EXPECT_EQ(!screen->gpsPromptView()->isHidden(), c.badTip) << c.grade;
    }
    // Pausing while the first tip shows adds no second one.
    screen->runWithAutoPause(false);
    EXPECT_EQ(screen->closeAutoPauseTipsView(), voiceTip);
    screen->runWithAutoPause(false);

    // The settings button sets the default for good: the tip goes, the bad-signal tip may show.
    tap(*screen->topView()->settingBtn());
    advance(1);
    EXPECT_FALSE(screen->closeAutoPauseTipsView());
    EXPECT_TRUE(phone::UserDefaults::standard().boolForKey(ZRRunningViewController2::kShowCloseAutoPauseTipsKey));
    screen->updateGPSSign(2);
    EXPECT_FALSE(screen->gpsPromptView()->isHidden());
    screen->updateGPSSign(0);
    EXPECT_TRUE(screen->gpsPromptView()->isHidden());
    screen->runWithAutoPause(false);
    EXPECT_FALSE(screen->closeAutoPauseTipsView());  // never again, even at a pause
}

TEST_F(RunScreen, TheMapDotBlinksFiveTimesOnlyAtTheStart) {
    // The count belongs to the process: blinks cut short by an earlier screen's end are taken off.
    const int before = ZRRunningViewController2::mapHotCount();
    present();
    countDown();
    auto* dot = screen->topView()->mapDotImageView();
    int blinks = 0;
    bool dark = false;
    for (int i = 0; i < 140; ++i) {  // 14 s, in tenths
        advance(0.1);
        const bool nowDark = std::get<double>(dot->layer()->presentationValueForKeyPath("opacity")) < 0.2;
        if (nowDark && !dark) ++blinks;
        dark = nowDark;
        if (i == 60) {  // a pause and a resume do not start it again
            screen->runWithAutoPause(false);
            screen->runWithAutoPause(false);
        }
    }
    EXPECT_EQ(blinks, 5 - before);
    EXPECT_EQ(ZRRunningViewController2::mapHotCount(), 0);
    EXPECT_EQ(dot->alpha(), 1);
}

TEST_F(RunScreen, PanelNumbersFollowTheirTexts) {
    ZRRunningMiddleView middle({0, 134, 375, 377});
    EXPECT_DOUBLE_EQ(middle.distanceLabel()->frame().y(), 139);
    middle.updateUIByDistance("0.00", "00'00\"");
    const double right = middle.distanceLabel()->frame().maxX();
    middle.updateUIByDistance("12.34", "05'10\"");
    EXPECT_DOUBLE_EQ(middle.distanceLabel()->frame().maxX(), right);  // grows to the left
    EXPECT_DOUBLE_EQ(right, (375 - 2) / 2.0 - 45);
    EXPECT_DOUBLE_EQ(middle.speedLabel()->frame().x(), 375 / 2.0 + 1 + 45);
    EXPECT_DOUBLE_EQ(middle.distanceUnitLabel()->frame().midX(), middle.distanceLabel()->frame().midX());
    EXPECT_DOUBLE_EQ(middle.distanceUnitLabel()->frame().y(), middle.distanceLabel()->frame().maxY() + 9);

    ZRRunningTopView top({0, 0, 375, 60});
    EXPECT_EQ(top.settingBtn()->frame(), phone::Rect(335, 15, 20, 20));
    // 10 points outside the button still open the settings.
    EXPECT_TRUE(top.settingBtn()->pointInside({-9.5, 29.5}));
    EXPECT_FALSE(top.settingBtn()->pointInside({-11, 10}));
    int opened = 0;
    top.settingClickBlock = [&](phone::Button&) { ++opened; };
    top.settingBtn()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    EXPECT_EQ(opened, 1);
    // The caption and the bars, 5 apart, centred together.
    EXPECT_DOUBLE_EQ(top.gpsLabel()->frame().x() + (top.gpsLabel()->frame().width() + 5 + 12) / 2, 375 / 2.0);
    EXPECT_DOUBLE_EQ(top.gpsImageView()->frame().x(), top.gpsLabel()->frame().maxX() + 5);

    // The city picture keeps its proportions at the bottom, after a move too.
    ZRRunningBackgroundView back({0, 0, 375, 667});
    const auto city = ZRCalendarStyleService::sharedService().cityImage();
    ASSERT_TRUE(city);
    const double ch = std::ceil(city->size().height / (city->size().width / 375));
    EXPECT_EQ(back.cityImageView()->frame(), phone::Rect(0, 667 - ch, 375, ch));
    back.setFrame({0, 0, 375, 511});
    back.layoutSubviews();
    EXPECT_EQ(back.cityImageView()->frame(), phone::Rect(0, 511 - ch, 375, ch));
}

TEST_F(RunScreen, TheControlBarMovesItsButtonsAndLocksBehindTheStrip) {
    auto owned = std::make_shared<ZRRunningButtomView>(phone::Rect{0, 511, 375, 156});
    ZRRunningButtomView& bar = *owned;
    window->addSubview(owned);
    auto visible = [&] {
        std::string s;
        if (!bar.pauseBtn()->isHidden()) s += "P";
        if (!bar.lockScreenBtn()->isHidden()) s += "L";
        if (!bar.startBtn()->isHidden()) s += "S";
        if (!bar.stopBtn()->isHidden()) s += "X";
        if (bar.isLocked()) s += "#";
        return s;
    };
    EXPECT_EQ(visible(), "PL");
    EXPECT_EQ(bar.lockScreenBtn()->frame(), phone::Rect(375 - ((375 - 107) / 2.0 - 20) / 2 - 20, 68, 21, 26));
    int stops = 0;
    bar.stopBtnClickBlock = [&](phone::Button&) { ++stops; };
    tap(*bar.pauseBtn());
    advance(ZRRunningButtomView::kMoveSeconds);
    EXPECT_EQ(visible(), "SX");
    EXPECT_EQ(bar.startBtn()->center(), phone::Point(375 / 2.0 - 78.5, 78));
    EXPECT_EQ(bar.stopBtn()->center(), phone::Point(375 / 2.0 + 78.5, 78));
    tap(*bar.stopBtn());  // the host decides; the bar stays
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(visible(), "SX");
    tap(*bar.startBtn());
    EXPECT_EQ(visible(), "SX");  // the pair first moves to the centre
    advance(ZRRunningButtomView::kMoveSeconds + 0.05);
    EXPECT_EQ(visible(), "PL");

    // Locked by its button; paused and unlocked: the paused pair.
    tap(*bar.lockScreenBtn());
    EXPECT_TRUE(bar.isLockSereen());
    EXPECT_EQ(visible(), "#");
    bar.pauseWhenIsLockScreen();
    advance(1);
    EXPECT_EQ(visible(), "#");
    const double rest = bar.knobRestX(), anchor = bar.anchorImageView()->center().x;
    EXPECT_DOUBLE_EQ(anchor - 10 - rest, 375 * 215 / 375.0 - 51);  // 164 points to travel

    // A slide that starts left of the knob's rest sends it back; one released more than 10
    // points short of the target too; the knob never passes the target by more than 10.
    zrtest::slideKnob(*window, bar, rest + 100, rest - 20);
    EXPECT_TRUE(bar.isLocked());
    advance(1);
    zrtest::slideKnob(*window, bar, anchor - 12);
    EXPECT_TRUE(bar.isLocked());
    EXPECT_TRUE(bar.shimmeringView()->isHidden());  // until the knob is back
    advance(ZRRunningButtomView::kKnobBackSeconds + 0.05);
    EXPECT_DOUBLE_EQ(bar.moveImageView()->center().x, rest);
    EXPECT_FALSE(bar.shimmeringView()->isHidden());

    window->touchDown(0, bar.convertPointToView(bar.moveImageView()->center(), nullptr));
    advance(0.02);
    for (double x = rest; x <= rest + 400; x += 20) {
        window->touchMove(0, bar.convertPointToView({x, bar.moveImageView()->center().y}, nullptr));
        advance(0.02);
        EXPECT_LE(bar.moveImageView()->center().x, anchor + 10);
        EXPECT_GE(bar.moveImageView()->center().x, rest);
        if (x > rest + 20) {
            EXPECT_TRUE(bar.shimmeringView()->isHidden());
        }
    }
    window->touchUp(0, bar.convertPointToView({rest + 400, bar.moveImageView()->center().y}, nullptr));
    advance(0.02);
    EXPECT_FALSE(bar.isLockSereen());
    EXPECT_EQ(visible(), "SX");
    EXPECT_DOUBLE_EQ(bar.moveImageView()->center().x, rest);

    // A drag the system cancels sends the knob back.
    bar.showLockView();
    window->touchDown(0, bar.convertPointToView(bar.moveImageView()->center(), nullptr));
    for (double x = rest; x <= rest + 80; x += 10) {
        advance(0.02);
        window->touchMove(0, bar.convertPointToView({x, bar.moveImageView()->center().y}, nullptr));
    }
    ASSERT_GT(bar.moveImageView()->center().x, rest + 20);
    auto pan = phone::gestureRecognizers(*bar.moveImageView()).at(0);
    pan->setEnabled(false);
    pan->setEnabled(true);
    window->touchUp(0, bar.convertPointToView({rest + 80, bar.moveImageView()->center().y}, nullptr));
    advance(ZRRunningButtomView::kKnobBackSeconds + 0.05);
    EXPECT_DOUBLE_EQ(bar.moveImageView()->center().x, rest);
    EXPECT_FALSE(bar.shimmeringView()->isHidden());
    EXPECT_TRUE(bar.isLocked());

    // Resumed while locked, then unlocked: pause and lock.
    bar.showLockView();
    bar.startWhenIsLockScreen();
    advance(1);
    EXPECT_EQ(visible(), "#");
    zrtest::slideKnob(*window, bar, anchor - 8);
    EXPECT_EQ(visible(), "PL");
    bar.removeFromSuperview();
}

// Opening the map before any point, then after ten: the whole track, forced; later points add
// segments and move the pin.
TEST_F(RunScreen, TheLiveMapShowsTheTrackSoFarAndFollowsTheRun) {
    present();
    countDown();
    tap(*screen->topView()->mapBtn());
    ASSERT_TRUE(screen->mapView());
    EXPECT_TRUE(screen->mapView()->overlays().empty());
    advance(2);
    EXPECT_EQ(screen->mapAnimateView()->superview(), window.get());
    screen->mapView()->dismiss();
    advance(1);
    EXPECT_FALSE(screen->mapAnimateView()->superview());

    auto& feed = phone::LocationFeed::shared();
    for (int i = 0; i < 10; ++i) {
        feed.deliver(fixAt(i * 8.0, phone::RunLoop::main().now() - zrtest::kRunT0));
        advance(2.5);
    }
    const size_t overlaysBefore = screen->mapView()->overlays().size();
    tap(*screen->topView()->mapBtn());
    advance(2);
    EXPECT_EQ(screen->mapView()->overlays().size(), overlaysBefore);  // one map, reopened
    ZRMaMutablePolyline::resetRedrawCounter();
    screen->polyline(*screen->mapRecord(), true);
    ASSERT_EQ(screen->mapView()->overlays().size(), 1u);  // one solid stretch
    EXPECT_GE(screen->mapView()->overlays()[0]->pointCount(), 8u);
    auto pin = screen->mapView()->pointAnnotation();
    ASSERT_TRUE(pin);
    feed.deliver(fixAt(80, phone::RunLoop::main().now() - zrtest::kRunT0));
    advance(2.5);
    EXPECT_EQ(screen->mapView()->overlays().size(), 2u);  // the newest segment added
    EXPECT_NEAR(phone::distanceBetween(pin->coordinate, fixAt(80, 0).coordinate), 0, 0.01);
}

TEST_F(RunScreen, AResumedRunShowsItsStoredTrackAsPairsBeforeTheLiveOne) {
    auto stored = std::make_shared<ZRRunningResult>();
    stored->resultId = "resumed-50";
    stored->distance = 0.4;
    stored->totalTime = 200;
    stored->startTime = (zrtest::kRunT0 - 300) * 1000;
    stored->endTime = (zrtest::kRunT0 - 100) * 1000;
    stored->isTempResult = true;
    for (int i = 0; i < 50; ++i) {
        auto p = std::make_shared<ZRRunningGPSInfo>();
        p->resultId = stored->resultId;
        auto c = fixAt(-400 + i * 8.0, 0).coordinate;
        p->latitude = c.latitude;
        p->longitude = c.longitude;
        stored->gpsRecords.push_back(p);
    }
    present(stored);
    EXPECT_TRUE(screen->countdownTime().empty());  // no countdown
    EXPECT_EQ(screen->middleView()->distanceLabel()->text(), "0.40");
    auto& feed = phone::LocationFeed::shared();
    for (int i = 0; i < 4; ++i) {
        feed.deliver(fixAt(i * 8.0, phone::RunLoop::main().now() - zrtest::kRunT0));
        advance(2.5);
    }
    tap(*screen->topView()->mapBtn());
    const auto& overlays = screen->mapView()->overlays();
    ASSERT_EQ(overlays.size(), 49u + 1);
    for (size_t i = 0; i < 49; ++i) EXPECT_EQ(overlays[i]->pointCount(), 2u) << i;
    // The live line starts on its own: not at the last stored point.
    EXPECT_GT(phone::distanceBetween(overlays[49]->coordinates().front(), overlays[48]->coordinates().back()), 1);
    screen->polyline(*screen->mapRecord(), true);
    EXPECT_EQ(screen->mapView()->overlays().size(), 50u);  // stored pairs once, however often redrawn
}

// The live map's coordinate label stands beside a grid corner near the middle and moves with the
// ground: wherever the ground lies (a tile's worth of positions, zoomed in by a pinch), the label
// never lies under the close button, the signal badge and its prompt, or the map's logo.
TEST_F(RunScreen, TheLiveMapsCoordinateLabelStaysClearOfItsControls) {
    present();
    countDown();
    tap(*screen->topView()->mapBtn());
    auto* map = screen->mapView();
    ASSERT_TRUE(map);
    map->setZoomLevel(19.9);
    const double tile = 256 * std::exp2(19.9 - 19);
    const phone::Coordinate home = map->centerCoordinate();
    int labels = 0;
    for (int grade : {0, 2}) {
        map->updateGPSSign(grade);
        std::vector<std::pair<std::string, phone::View*>> controls = {
            {"close", map->closeView()}, {"badge", map->gpsView()}, {"logo", map->logoView()}};
        if (grade == 2) {
            controls.push_back({"arrow", map->gpsArrowImageView()});
            controls.push_back({"prompt", map->gpsPromptView()});
        }
        for (double dx = 0; dx < tile; dx += tile / 8) {
            for (double dy = 0; dy < tile; dy += tile / 8) {
                map->setCenterCoordinate(home);
                const phone::Point middle(map->bounds().width() / 2 + dx, map->bounds().height() / 2 + dy);
                map->setCenterCoordinate(map->convertPointToCoordinate(middle, map));
                ASSERT_TRUE(map->snapshotImage(1, true));
                const auto label = map->gridLabelFrame();
                if (!label) continue;
                ++labels;
                for (const auto& [name, control] : controls)
                    EXPECT_FALSE(label->intersects(control->frame()))
                        << name << " over the label at " << label->x() << ", " << label->y() << " (grade " << grade << ")";
            }
        }
    }
    EXPECT_GE(labels, 64) << "half the positions or more have a corner clear";
}

TEST_F(RunScreen, TheLiveMapDrawsGapsDashedAndClosesOnlyFromItsButton) {
    present();
    countDown();
    tap(*screen->topView()->mapBtn());
    auto* map = screen->mapView();
    ASSERT_TRUE(map);
    EXPECT_DOUBLE_EQ(map->zoomLevel(), 19);
    EXPECT_FALSE(map->rotateEnabled);
    EXPECT_FALSE(map->showsCompass);
    auto solid = phone::Polyline::withCoordinates({fixAt(0, 0).coordinate, fixAt(5, 0).coordinate});
    auto gap = phone::Polyline::withCoordinates({fixAt(5, 0).coordinate, fixAt(30, 0).coordinate});
    map->polyline().polylineWithGPSEnableDictionary()[ZRMaMutablePolyline::hashOf(gap.get())] = true;
    auto r1 = map->rendererForOverlay(*map, solid), r2 = map->rendererForOverlay(*map, gap);
    ASSERT_TRUE(r1 && r2);
    EXPECT_FALSE(r1->lineDash);
    EXPECT_EQ(r1->strokeColor, ColorHelper::rgbColorWithRed(255, 131, 102));
    EXPECT_TRUE(r2->lineDash);
    EXPECT_EQ(r2->strokeColor, ColorHelper::lineDescColor());
    EXPECT_EQ(r1->lineWidth, 5);
    EXPECT_FALSE(map->rendererForOverlay(*map, phone::Polygon::withCoordinates({fixAt(0, 0).coordinate})));

    struct Case {
        int grade;
        const char* bars;
        bool prompt;
    } cases[] = {{0, "gps_3", false}, {1, "gps_2", false}, {2, "gps_1", true}, {3, "gps_1", false}};
    for (const Case& c : cases) {
        map->updateGPSSign(c.grade);
        EXPECT_TRUE(showsImage(*map->gpsImageView(), c.bars)) << c.grade;
        EXPECT_EQ(!map->gpsPromptView()->isHidden(), c.prompt) << c.grade;
        EXPECT_EQ(!map->gpsArrowImageView()->isHidden(), c.prompt) << c.grade;
    }
    EXPECT_NEAR(ZRRunningAMapView::revealScale({375, 667}), 7.65, 0.01);
    advance(2);
    EXPECT_EQ(screen->mapAnimateView()->superview(), window.get());
    // A drag across the map leaves it open; a touch on the close button closes it.
    window->touchDown(0, {100, 300});
    advance(0.1);
    window->touchMove(0, {180, 360});
    advance(0.1);
    window->touchUp(0, {180, 360});
    advance(1);
    EXPECT_EQ(screen->mapAnimateView()->superview(), window.get());
    const phone::Point close = map->closeView()->convertPointToView({38, 38}, nullptr);
    window->touchDown(0, close);
    window->touchUp(0, close);
    advance(ZRRunningAMapView::kCloseSeconds + 0.1);
    EXPECT_FALSE(screen->mapAnimateView()->superview());
}

}  // namespace

namespace {

// The road by taps, the recorded track replayed on the virtual clock: the home's run entry, the
// countdown, running, the live map, a pause with the settings sheet, the resume, the stop with
// its question declined and then confirmed, the result screen.
TEST_F(RunScreen, ARunByTapsFromTheHomeEntryToTheResult) {
    phone::Application::shared().becomeActive();
    auto track = phone::GpxTrack::readFile(std::string(ZESTREL_SOURCE_DIR) + "/resources/tracks/sample_run.gpx");
    phone::LocationFeed::shared().replay(track, 4);
    ASSERT_TRUE(ZRHomeRouter::shared().open(ZRRoute::Running{.indoor = false, .resultToResume = nullptr}));
    advance(1);
    auto* nav = dynamic_cast<phone::NavigationController*>(host->presentedViewController());
    ASSERT_TRUE(nav);
    auto* run = dynamic_cast<ZRRunningViewController2*>(nav->topViewController());
    ASSERT_TRUE(run);
    phone::ScenarioRunner runner(window);
    auto result = runner.runScript(R"(
wait 6
expect "时间"
wait 40
tap "地图"
wait 2
expect "GPS"
tap "关闭地图"
wait 1
tap "暂停"
wait 1
expect "点这里可以换个声音哦~"
tap "设置"
wait 1
expect "语音播报频率"
tap "关闭"
wait 1
tap "继续"
wait 20
tap "暂停"
wait 1
)");
    ASSERT_TRUE(result.passed) << result.describe();
    // What the paused screen shows is the run's time: the result shows the same.
    auto* middle = run->middleView();
    const std::string paused =
        middle->hourLabel()->text() + ":" + middle->minuteLabel()->text() + ":" + middle->secondLabel()->text();
    result = runner.runScript(R"(
tap "结束"
wait 0.5
expect "确定要结束本次跑步吗?"
tap "继续跑步"
wait 0.5
tap "结束"
wait 0.5
tap "确定"
wait 1
)");
    EXPECT_TRUE(result.passed) << result.describe();
    EXPECT_TRUE(run->isFinished());
    auto* shown = dynamic_cast<ZRRunningResultViewController2*>(nav->topViewController());
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->result());
    EXPECT_GT(shown->result()->distance, 0.5);
    EXPECT_EQ(ZRRunningResultRunPage::durationText(*shown->result()), paused);
    EXPECT_EQ(runsChanged, 1);
}

// The host's "--track-rate 4": the sample track replayed four times as fast from the start, the
// run opened from the home entry a while later. The run's clock follows the track's time, so the
// clock, the distance and the pace on the screen agree with the track and with each other, and
// the result's start, end and time agree too.
TEST_F(RunScreen, ATrackReplayedFasterRunsTheRunsClockWithIt) {
    phone::Application::shared().becomeActive();
    auto track = phone::GpxTrack::readFile(std::string(ZESTREL_SOURCE_DIR) + "/resources/tracks/sample_run.gpx");
    const double trackSpan = track.back().timestamp.timeIntervalSince(track.front().timestamp);
    const double trackPace = trackSpan / 5;  // seconds a kilometre of the 5 km sample
    const double wall = 90;
    for (double rate : {4.0, 10.0, 1.0}) {
        SCOPED_TRACE(rate);
        phone::LocationFeed::shared().reset();
        ZRMaMapRecord::resetProcessState();
        phone::LocationFeed::shared().replay(track, rate);
        advance(20);  // the host was up a while before the run
        ASSERT_TRUE(ZRHomeRouter::shared().open(ZRRoute::Running{.indoor = false, .resultToResume = nullptr}));
        advance(1);
        auto* nav = dynamic_cast<phone::NavigationController*>(host->presentedViewController());
        ASSERT_TRUE(nav);
        auto* run = dynamic_cast<ZRRunningViewController2*>(nav->topViewController());
        ASSERT_TRUE(run);
        for (int i = 0; i < 400 && !run->runningTimer(); ++i) advance(0.05);
        ASSERT_TRUE(run->runningTimer());
        advance(wall);
        auto* middle = run->middleView();
        const double clock = std::stod(middle->hourLabel()->text()) * 3600 +
                             std::stod(middle->minuteLabel()->text()) * 60 + std::stod(middle->secondLabel()->text());
        const double km = std::stod(middle->distanceLabel()->text());
        const std::string pace = middle->speedLabel()->text();
        const double paceSeconds =
            std::stod(pace.substr(0, pace.find('\''))) * 60 + std::stod(pace.substr(pace.find('\'') + 1));
        EXPECT_NEAR(clock, wall * rate, 2) << "the clock runs with the track";
        EXPECT_NEAR(km, clock / trackPace, 0.03 * rate + 0.05) << "the track's distance in the clock's time";
        EXPECT_NEAR(paceSeconds, trackPace, 40) << pace << " for " << km << " km";
        EXPECT_NEAR(paceSeconds, clock / km, 0.1 * paceSeconds) << "the pace is the clock's time over the distance";

        run->buttomView()->pauseBtn()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
        run->buttomView()->stopBtn()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
        zrtest::alertsOn(*window).back()->confirm();
        advance(1);
        auto* shown = dynamic_cast<ZRRunningResultViewController2*>(nav->topViewController());
        ASSERT_TRUE(shown);
        auto result = shown->result();
        ASSERT_TRUE(result);
        const double start = result->startTime / 1000, end = result->endTime / 1000;
        EXPECT_NEAR(result->totalTime, clock + 0.5, 0.5 + rate * 0.1);  // the clock where it stopped (a tick ago, shown)
        EXPECT_NEAR(end - start, result->totalTime, rate + 2) << "the run ends its time after it started";
        EXPECT_NEAR(result->distance, km, 0.02);
        shown->back();
        advance(1);
        ASSERT_FALSE(host->presentedViewController());
    }
}

TEST_F(RunScreen, TheHomeEntryOpensTheIndoorTipAndItsStartTheIndoorRun) {
    ASSERT_TRUE(ZRHomeRouter::shared().open(ZRRoute::Running{.indoor = true, .resultToResume = nullptr}));
    advance(1);
    std::shared_ptr<ZRRunningInDoorTipView> tip;
    for (const auto& v : window->subviews())
        if (auto t = std::dynamic_pointer_cast<ZRRunningInDoorTipView>(v)) tip = t;
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->frame(), phone::Rect(0, 0, 375, 667));
    EXPECT_FALSE(host->presentedViewController());
    phone::ScenarioRunner runner(window);
    EXPECT_TRUE(runner.runScript("tap \"开始跑步\"\nwait 1\n").passed);
    EXPECT_FALSE(tip->superview());
    auto* nav = dynamic_cast<phone::NavigationController*>(host->presentedViewController());
    ASSERT_TRUE(nav);
    EXPECT_TRUE(dynamic_cast<ZRRunningInDoorViewController*>(nav->topViewController()));
    nav->dismissViewControllerAnimated(false);
    advance(1);

    // A stored unfinished run goes straight to the outdoor screen, without a countdown.
    auto stored = std::make_shared<ZRRunningResult>();
    stored->resultId = "resume-me";
    stored->isTempResult = true;
    ASSERT_TRUE(ZRHomeRouter::shared().open(ZRRoute::Running{.indoor = false, .resultToResume = stored}));
    advance(1);
    nav = dynamic_cast<phone::NavigationController*>(host->presentedViewController());
    ASSERT_TRUE(nav);
    auto* resumed = dynamic_cast<ZRRunningViewController2*>(nav->topViewController());
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->tempRunningResult, stored);
    EXPECT_TRUE(resumed->runningTimer());
}

}  // namespace
