// The run result's stand-alone views: the energy popup (its lines, gauge, ribbon burst, rays and
// closing by any tap), the running mascot's 17 frames and the two-dot page indicator.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Foundation/VKArcProgressBar.h"
#include "app/Running/ZRRunningAchievementView.h"
#include "app/Running/ZRRunningImageView.h"
#include "app/Running/ZRRunningResultPageControl.h"
#include "app/Services/ZRGameMapService.h"
#include "app/Services/ZREnergyAchievement.h"
#include "phone/ui/BasicAnimation.h"
#include "phone/ui/ImageNamed.h"
#include "tests/app/Running/RunResultFixture.h"

namespace {

class RunResultViews : public zrtest::RunResultTest {
protected:
    void SetUp() override {
        RunResultTest::SetUp();
        ZRGameMapService::sharedService().reset();
        ZRRunningAchievementView::setRibbonJitterSource([] { return 0; });
    }
    void TearDown() override {
        ZRRunningAchievementView::setRibbonJitterSource(nullptr);
        ZRGameMapService::sharedService().reset();
        RunResultTest::TearDown();
    }
    static std::shared_ptr<ZREnergyAchievement> achievement(std::vector<ZREnergyAchievementMessage> lines) {
        auto a = std::make_shared<ZREnergyAchievement>();
        a->newEnergy = 350;
        a->currentEnergy = 2100;
        a->messages = std::move(lines);
        return a;
    }
    std::shared_ptr<ZRRunningAchievementView> shown(std::shared_ptr<ZREnergyAchievement> a) {
        auto popup = std::make_shared<ZRRunningAchievementView>(std::move(a));
        popup->finishBlock = [this] { ++finished; };
        popup->show();
        advance(0);
        return popup;
    }
    static double strokeEnd(const ZRRunningAchievementView& popup) {
        return std::get<double>(popup.progressView()->progressLayer()->presentationValueForKeyPath("strokeEnd"));
    }
    static double alphaShown(const phone::View& v) {
        return std::get<double>(v.layer()->presentationValueForKeyPath("opacity"));
    }
    int finished = 0;
};

TEST_F(RunResultViews, PopupListsEachLineWithItsMarkAndPopsTheMarksAfterOpening) {
    auto popup = shown(achievement({{true, "跑步超过5公里"}, {false, "本周跑步3次"}, {true, "连续打卡7天"}}));
    auto* card = popup->containerView();
    EXPECT_EQ(card->bounds().height(), 254 + 3 * 36);
    EXPECT_EQ(card->frame().width(), 375 - 90);
    EXPECT_EQ(popup->bannerLabel()->text(), "Get能量350点!");
    ASSERT_TRUE(popup->bannerLabel()->attributedText());

    ASSERT_EQ(popup->rowViews().size(), 3u);
    const char* marks[] = {"label_already_achieved", "label_not_reached", "label_already_achieved"};
    const char* texts[] = {"[跑步超过5公里]", "[本周跑步3次]", "[连续打卡7天]"};
    for (size_t i = 0; i < 3; ++i) {
        auto& row = *popup->rowViews()[i];
        EXPECT_EQ(row.frame(), phone::Rect(45, 182 + 36.0 * double(i), 285 - 82, 36)) << i;
        auto* label = dynamic_cast<phone::Label*>(row.subviews()[0].get());
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), texts[i]);
        auto* mark = dynamic_cast<phone::ImageView*>(row.viewWithTag(ZRRunningAchievementView::kMarkTagBase + int(i)));
        ASSERT_TRUE(mark) << i;
        EXPECT_EQ(mark->image(), phone::imageNamed(marks[i])) << i;
        // Hidden and enlarged until the card has opened.
        EXPECT_EQ(mark->alpha(), 0);
        EXPECT_EQ(mark->transform().a, 1.5);
    }
    advance(0.45);  // the card is open; the marks take 0.2 s
    advance(0.25);
    for (size_t i = 0; i < 3; ++i) {
        auto* mark = popup->rowViews()[i]->viewWithTag(ZRRunningAchievementView::kMarkTagBase + int(i));
        EXPECT_EQ(mark->alpha(), 1);
        EXPECT_TRUE(mark->transform().isIdentity());
        EXPECT_DOUBLE_EQ(alphaShown(*mark), 1);
    }
}

TEST_F(RunResultViews, GaugeStartsBeforeTheCheckInAndFillsToTheCurrentEnergyOnceOpen) {
    auto popup = shown(achievement({}));
    EXPECT_EQ(popup->containerView()->bounds().height(), 254);
    EXPECT_TRUE(popup->rowViews().empty());
    EXPECT_EQ(popup->progressView()->maxData(), 3500);
    EXPECT_EQ(popup->progressView()->frame(), phone::Rect((285 - 99) / 2.0 - 10, 20, 119, 119));
    EXPECT_NEAR(strokeEnd(*popup), 1750.0 / 3500, 1e-9);
    advance(0.2);  // still opening: the gauge waits
    EXPECT_NEAR(strokeEnd(*popup), 1750.0 / 3500, 1e-9);
    advance(0.3);
    advance(1.1);
    EXPECT_NEAR(strokeEnd(*popup), 2100.0 / 3500, 1e-9);
    EXPECT_EQ(finished, 0);
}

TEST_F(RunResultViews, PopupWithoutAnAchievementShowsAnEmptyGaugeAndStillCloses) {
    // No achievement means no capacity either: the gauge must not divide by it.
    auto popup = shown(nullptr);
    EXPECT_EQ(popup->containerView()->bounds().height(), 254);
    EXPECT_EQ(strokeEnd(*popup), 0);
    advance(2);
    EXPECT_EQ(strokeEnd(*popup), 0);
    EXPECT_EQ(popup->bannerLabel()->text(), "Get能量0点!");
    popup->hide();
    advance(0.5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(popup->superview(), nullptr);
}

TEST_F(RunResultViews, AnyTapClosesThePopupAndCallsFinishOnce) {
    struct Where {
        const char* name;
        std::function<phone::Point(ZRRunningAchievementView&)> point;
    };
    const Where places[] = {
        {"the dimmed background", [](ZRRunningAchievementView&) { return phone::Point(20, 600); }},
        {"the card's top", [](ZRRunningAchievementView& p) {
             auto f = p.containerView()->frame();
             return phone::Point(f.minX() + 10, f.minY() + 10);
         }},
        {"a line", [](ZRRunningAchievementView& p) {
             auto f = p.rowViews()[0]->convertRectToView(p.rowViews()[0]->bounds(), nullptr);
             return phone::Point(f.midX(), f.midY());
         }},
        {"the button", [](ZRRunningAchievementView& p) {
             auto f = p.confirmButton()->convertRectToView(p.confirmButton()->bounds(), nullptr);
             return phone::Point(f.midX(), f.midY());
         }},
    };
    for (const auto& where : places) {
        SCOPED_TRACE(where.name);
        finished = 0;
        auto popup = shown(achievement({{true, "跑步超过5公里"}}));
        advance(3);
        ASSERT_EQ(popup->superview(), window.get());
        const phone::Point p = where.point(*popup);
        tapAt(p);
        tapAt(p);  // a second tap while it shrinks changes nothing
        EXPECT_EQ(finished, 0);
        advance(0.5);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(popup->superview(), nullptr);
        EXPECT_NEAR(popup->containerView()->transform().a, 0.01, 1e-12);
    }
}

TEST_F(RunResultViews, RibbonsFlyOverTheUpperHalfCircleWithTheirOwnDurations) {
    auto popup = shown(achievement({}));
    const auto& ribbons = popup->ribbonViews();
    ASSERT_EQ(ribbons.size(), 48u);
    // Ribbon i (from 1) shows "coloured_ribbon0" + i up to 9, then i mod 9.
    for (int i = 1; i <= 48; ++i)
        EXPECT_EQ(ribbons[size_t(i - 1)]->image(), phone::imageNamed("coloured_ribbon0" + std::to_string(i <= 9 ? i : i % 9)))
            << i;
    const phone::Point c = ribbons[0]->center();
    advance(0.45);  // opened: the burst has started
    // Model values are the targets: radius 240 from the shared centre, from the left round the top.
    EXPECT_NEAR(ribbons[0]->center().x, c.x - 240, 1e-3);
    EXPECT_NEAR(ribbons[0]->center().y, c.y, 1e-3);
    EXPECT_NEAR(ribbons[24]->center().x, c.x, 1e-3);
    EXPECT_NEAR(ribbons[24]->center().y, c.y - 240, 1e-3);
    for (const auto& r : ribbons) {
        EXPECT_LE(r->center().y, c.y + 1e-3);
        EXPECT_NEAR(std::hypot(r->center().x - c.x, r->center().y - c.y), 240, 1e-3);
        EXPECT_EQ(r->alpha(), 0);
    }
    // 1.7, 1.9, 2.1, 2.3 s in turn: at 1.8 s the first has faded, the fourth has not.
    advance(1.8);
    EXPECT_DOUBLE_EQ(alphaShown(*ribbons[0]), 0);
    EXPECT_DOUBLE_EQ(alphaShown(*ribbons[4]), 0);
    EXPECT_GT(alphaShown(*ribbons[3]), 0);
    EXPECT_GT(alphaShown(*ribbons[7]), 0);
}

TEST_F(RunResultViews, RaysTurnForeverUnderTheirKey) {
    auto popup = shown(achievement({}));
    popup->performRotationAnimation();
    auto spin = std::dynamic_pointer_cast<phone::BasicAnimation>(popup->raysView()->layer()->animationForKey("rotate"));
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->keyPath, "transform.rotation");
    EXPECT_EQ(std::get<double>(*spin->toValue), 2 * M_PI);
    EXPECT_EQ(spin->duration, 5);
    EXPECT_EQ(spin->repeatCount, phone::BasicAnimation::kRepeatForever);
    EXPECT_FALSE(spin->removedOnCompletion);
    EXPECT_EQ(spin->fillMode, phone::FillMode::Forwards);
    advance(2.5);
    EXPECT_NEAR(std::get<double>(popup->raysView()->layer()->presentationValueForKeyPath("transform.rotation")), M_PI, 1e-6);
}

TEST_F(RunResultViews, ImageViewPlaysTheSeventeenFramesInOrder) {
    auto view = std::make_shared<ZRRunningImageView>(phone::Rect(0, 0, 100, 100), 1.7);
    host->view()->addSubview(view);
    ASSERT_EQ(view->animationImages().size(), 17u);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(view->animationImages()[size_t(i)], phone::imageNamed(std::to_string(i + 1))) << i;
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->animationDuration(), 1.7);
    // 0.1 s a frame: half-way through each slot shows that frame, then the round starts again.
    advance(0.05);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(view->layer()->contents(), view->animationImages()[size_t(i % 17)]) << i;
        advance(0.1);
    }
    view->stopAnimating();
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(RunResultViews, PageControlLightsTheFirstDotOnlyForPageZero) {
    ZRRunningResultPageControl dots;
    EXPECT_EQ(dots.frame(), phone::Rect(0, 0, 38, 6));
    EXPECT_EQ(dots.firstView()->frame(), phone::Rect(0, 0, 14, 5));
    EXPECT_EQ(dots.secondView()->frame(), phone::Rect(24, 0, 14, 5));
    EXPECT_EQ(dots.firstView()->image(), phone::imageNamed("run_result_page_normal"));
    EXPECT_EQ(dots.firstView()->highlightedImage(), phone::imageNamed("run_result_page_selected"));
    EXPECT_EQ(dots.currentPage(), 0);
    EXPECT_TRUE(dots.firstView()->isHighlighted());
    const struct {
        long page;
        bool first;
    } cases[] = {{1, false}, {2, false}, {0, true}, {-1, false}};
    for (const auto& c : cases) {
        dots.setCurrentPage(c.page);
        EXPECT_EQ(dots.currentPage(), c.page);
        EXPECT_EQ(dots.firstView()->isHighlighted(), c.first) << c.page;
        EXPECT_EQ(dots.secondView()->isHighlighted(), !c.first) << c.page;
    }
}

}  // namespace
