// The energy popup after a check-in: its four looks, the ring and the count-up on the run
// loop's clock, the layout of the lines, both ways out through the popup queue.
#include "app/Category/ColorHelper.h"
#include "app/Foundation/VKArcProgressBar.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZREnergyService.h"
#include "app/stats/ZRCardEnergyView.h"
#include "app/Services/ZREnergyAchievement.h"
#include "app/stats/ZREnergyContentView.h"
#include "app/stats/ZREnergyLabel.h"
#include "app/stats/ZREnergyStarView.h"
#include "app/stats/ZROutlinedLabel.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ViewController.h"
#include "tests/app/stats/StatsScreenFixture.h"

namespace zestrel::testing {
namespace {

// Builds check-in achievements, puts them in popups and compares what the views show. Looks, line
// layout and the outlined count are read straight after construction, while the count-up and both
// ways of closing go through the shared popup queue and need the fixture's clock moved with
// advance(). The star and pill tests build their views alone. The queue and the detail-screen
// factory outlive a single popup, so tests hide what they queued where another follows, and
// TearDown clears the factory.
class EnergyPopupTest : public StatsScreenTest {
protected:
    // The factory is static and ShareCardOpensTheCardsDetailScreen stores a lambda in it that
    // captures a local by reference, so it must be dropped before another test could call it.
    void TearDown() override {
        ZREnergyView::setCardDetailFactory(nullptr);
        StatsScreenTest::TearDown();
    }
    // total is the energy after the check-in and already contains earned: achievement(250, 1250)
    // stands for going from 1000 to 1250. With lines at 0 the messages stay empty. The cheat and
    // limit flags are left for the caller to set.
    static std::shared_ptr<ZREnergyAchievement> achievement(int64_t earned, int64_t total, size_t lines = 1,
                                                            uint64_t type = ZREnergyCardTypeNormal) {
        auto a = std::make_shared<ZREnergyAchievement>();
        a->card = std::make_shared<ZRCalendarCard>();
        a->card->name = "健身";
        a->type = type;
        a->newEnergy = earned;
        a->currentEnergy = total;
        a->title = "打了一张健身卡, 连续打卡1天";
        for (size_t i = 0; i < lines; ++i) a->messages.push_back({true, "运动了30分钟"});
        a->desTitle = std::string("消耗了1颗花生的热量");
        return a;
    }
    // advance(0) moves no time, so a caller's next advance is measured from the moment of
    // queueing.
    std::shared_ptr<ZRCardEnergyView> queue(const std::shared_ptr<ZREnergyAchievement>& a) {
        auto popup = std::make_shared<ZRCardEnergyView>(a);
        ZRPopupQueue::sharedQueue().addView(popup);
        advance(0);
        return popup;
    }
};

TEST_F(EnergyPopupTest, TheLookFollowsTheAchievementInOrderOfPrecedence) {
    // The limit is read from an achievement, so the full-pool cases still hit it exactly if its
    // value changes.
    const int64_t max = achievement(0, 0)->maxEnergy();
    struct Case {
        const char* what;
        uint64_t type;
        bool cheat, limit;
        int64_t total;
        uint64_t look;
        const char* ribbon;
    } cases[] = {
        {"weight, even with energy", ZREnergyCardTypeWeight, false, false, 100, ZREnergyContentTypeUploaded, "home_pic_data_upload"},
        {"cheating wins over the limit", ZREnergyCardTypeRun, true, true, 100, ZREnergyContentTypeCheat, "home_pic_rigged"},
        {"the limit wins over a full pool", ZREnergyCardTypeNormal, false, true, max, ZREnergyContentTypeUploaded, "home_pic_data_upload"},
        {"a full pool", ZREnergyCardTypeNormal, false, false, max, ZREnergyContentTypeFull, "home_pic_energy_full"},
        {"energy gained", ZREnergyCardTypeWalk, false, false, 100, ZREnergyContentTypeNormal, "home_pic_energy_tie"},
    };
    for (const auto& c : cases) {
        // Each case earns 30, so the looks other than the normal one are chosen although there is
        // energy to show.
        auto a = achievement(30, c.total, 1, c.type);
        // The flags have to be in place before the popup is constructed, because the look is read
        // right after with no time passing.
        a->isCheat = c.cheat;
        a->cardLimit = c.limit;
        auto popup = std::make_shared<ZRCardEnergyView>(a);
        auto& content = *popup->contentView();
        EXPECT_EQ(content.type(), c.look) << c.what;
        EXPECT_EQ(content.tieView()->image(), phone::imageNamed(c.ribbon)) << c.what;
        // The count belongs to the normal look alone, whereas the stars are missing only from the
        // cheating one.
        EXPECT_EQ(content.energyLabel()->isHidden(), c.look != ZREnergyContentTypeNormal) << c.what;
        EXPECT_EQ(content.starView()->isHidden(), c.look == ZREnergyContentTypeCheat) << c.what;
    }
}

TEST_F(EnergyPopupTest, TheRibbonCountsTheEnergyEarnedInUnderTwoHundredSteps) {
    struct Case {
        int64_t earned;
        // The expected step of the count: 250 in steps of 2 takes 125 steps, and 30 in steps of 1
        // takes 30. Earning nothing still gives a step of 1, not 0.
        int64_t interval;
    } cases[] = {{250, 2}, {30, 1}, {0, 1}};
    for (const auto& c : cases) {
        // Adding the earned energy to 1000 makes the ring start at 1000 in all three cases, as the
        // start is the total less what was earned.
        auto popup = queue(achievement(c.earned, 1000 + c.earned));
        auto& content = *popup->contentView();
        EXPECT_DOUBLE_EQ(content.currentValue(), 1000);  // the ring starts at the energy before
        advance(0.3);                                    // the zoom-in ends, the count starts
        EXPECT_EQ(content.energyInterval(), c.interval) << c.earned;
        EXPECT_EQ(content.newEnergy(), c.earned);
        if (c.earned == 250) {
            // Half a second into the count it must be under way but unfinished. Counting from 0 in
            // twos shows even numbers only, so an odd one would mean the interval was not used.
            advance(0.5);
            auto shown = std::stoll(content.energyLabel()->text());
            EXPECT_GT(shown, 0);
            EXPECT_LT(shown, 250);
            EXPECT_EQ(shown % 2, 0);
        }
        advance(2);
        EXPECT_EQ(content.energyLabel()->text(), std::to_string(c.earned));
        EXPECT_FALSE(content.isCounting());
        EXPECT_DOUBLE_EQ(content.currentValue(), 1000.0 + c.earned);
        // The popup has to be gone before the next round, since the queue holds a later popup back
        // while one is showing.
        popup->hide();
        advance(1);
    }
}

TEST_F(EnergyPopupTest, LinesAndTheDescriptionStackUnderTheHeadline) {
    for (size_t lines : {0u, 2u}) {
        auto popup = std::make_shared<ZRCardEnergyView>(achievement(10, 100, lines));
        // top is 339, so the first line or, without lines, the description starts at 339 + 16 + 34
        // = 389. Each line takes 48 points, 36 for the pill and 12 of gap, which puts the
        // description at 485 below two lines. The pills are centred: (375 - 200) / 2 = 87.5.
        const double g = 34, top = 80 + 225 + g;  // adaptScale 1 on the 375-point phone
        EXPECT_EQ(popup->titleLabel()->frame(), phone::Rect(0, top, 375, 16));
        // A wrong count must stop the test here, as the loop below indexes by the expected number.
        ASSERT_EQ(popup->lineViews().size(), lines);
        for (size_t i = 0; i < lines; ++i)
            EXPECT_EQ(popup->lineViews()[i]->frame(), phone::Rect(87.5, top + 16 + g + 48.0 * i, 200, 36));
        EXPECT_DOUBLE_EQ(popup->desLabel()->frame().minY(), top + 16 + g + 48.0 * lines);
    }
}

TEST_F(EnergyPopupTest, TappingTheDimAreaClosesAndShowsTheNextQueuedPopup) {
    int finished = 0;
    auto first = std::make_shared<ZRCardEnergyView>(achievement(10, 100));
    first->finishBlock = [&](const std::shared_ptr<ZREnergyAchievement>&) { ++finished; };
    auto second = std::make_shared<ZRCardEnergyView>(achievement(20, 200));
    ZRPopupQueue::sharedQueue().addView(first);
    ZRPopupQueue::sharedQueue().addView(second);
    advance(3);
    EXPECT_TRUE(first->superview());
    EXPECT_FALSE(second->superview());
    // The point is clear of the popup's lines: x 30 is left of the pills, which start at 87.5, and
    // y 620 is well below them.
    tap({30, 620});
    advance(0.5);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(first->superview());
    EXPECT_TRUE(second->superview());
}

TEST_F(EnergyPopupTest, ShareCardOpensTheCardsDetailScreen) {
    std::shared_ptr<ZRCalendarCard> opened;
    ZREnergyView::setCardDetailFactory([&](const std::shared_ptr<ZRCalendarCard>& card) {
        opened = card;
        return std::make_shared<phone::ViewController>();
    });
    auto root = std::make_shared<phone::ViewController>();
    // The detail screen is presented from the window's root controller, where the test looks for
    // it afterwards.
    window->setRootViewController(root);
    int finished = 0;
    auto a = achievement(10, 100);
    auto popup = std::make_shared<ZRCardEnergyView>(a);
    popup->finishBlock = [&](const std::shared_ptr<ZREnergyAchievement>& got) {
        // This compares pointers: the block must receive the very achievement the popup was built
        // with, not an equal copy.
        EXPECT_EQ(got, a);
        ++finished;
    };
    ZRPopupQueue::sharedQueue().addView(popup);
    advance(3);
    tapView(*popup->shareButton());
    advance(1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(opened, a->card);
    EXPECT_TRUE(root->presentedViewController());
    EXPECT_FALSE(popup->superview());
    EXPECT_TRUE(ZRPopupQueue::sharedQueue().queue().empty());
}

TEST_F(EnergyPopupTest, StarsTwinkleFourTimesAndComeBackToTheirSize) {
    auto stars = std::make_shared<ZREnergyStarView>(phone::Rect(0, 0, 235, 158));
    auto& first = *stars->starViews()[0];
    // Neighbouring stars start at opposite ends of the scale range, so one grows while the other
    // shrinks.
    EXPECT_DOUBLE_EQ(first.transform().a, 0.7);
    EXPECT_DOUBLE_EQ(stars->starViews()[1]->transform().a, 1.3);
    window->addSubview(stars);
    stars->startAnimate();
    EXPECT_FLOAT_EQ(first.scaleFactor, 1.3f);  // the first step's scale, from its start
    advance(0.45);
    EXPECT_FLOAT_EQ(first.scaleFactor, 0.7f);
    // The tag counts finished steps. After 0.45 seconds one is done and the scale has turned back
    // to 0.7; by 2.45 seconds all four are, and the transform is back at 1 on both axes.
    EXPECT_EQ(first.tag(), 1);
    advance(2);
    EXPECT_EQ(first.tag(), 4);
    EXPECT_DOUBLE_EQ(first.transform().a, 1);
    EXPECT_DOUBLE_EQ(first.transform().d, 1);
}

TEST_F(EnergyPopupTest, AShortLineIsCentredOnThePillALongOneRightOfTheIcon) {
    ZREnergyLabel pill(phone::Rect(0, 0, 200, 36));
    pill.setText("运动了30分钟");
    pill.layoutIfNeeded();
    // A short text gets the full width of the pill, icon area included, so it is centred on the
    // pill and not on the space beside the icon.
    EXPECT_EQ(pill.label()->frame(), pill.bounds());
    EXPECT_EQ(pill.iconView()->frame(), phone::Rect(3, 3, 30, 30));
    // The long text would run under the icon if centred, so its label must start at 33 + 3 = 36 or
    // later and end within the 200 points. The frames are read only after layoutIfNeeded, as
    // setText changes the layout's input.
    pill.setText("离目标还差4.6kg，继续加油，你是最棒的！");
    pill.layoutIfNeeded();
    EXPECT_GE(pill.label()->frame().minX(), pill.iconView()->frame().maxX() + 3);
    EXPECT_LE(pill.label()->frame().maxX(), 200);
}

TEST_F(EnergyPopupTest, TheCountIsOutlined) {
    auto popup = std::make_shared<ZRCardEnergyView>(achievement(10, 100));
    auto& label = *popup->contentView()->energyLabel();
    auto text = label.outlinedText();
    auto attrs = text.attributesAt(0);
    // The optional is dereferenced next, so the test has to stop if no stroke is set.
    ASSERT_TRUE(attrs.strokeWidth);
    EXPECT_DOUBLE_EQ(*attrs.strokeWidth, -2);
    EXPECT_EQ(*attrs.strokeColor, ColorHelper::colorWithHexString("ffde00"));
}

}  // namespace
}  // namespace zestrel::testing
