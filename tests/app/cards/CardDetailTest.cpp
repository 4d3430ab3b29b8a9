// The detail of a punched card: what each kind shows, the taps that close it or not, sharing,
// the photo permission road, statistics and step target, and the run detail from the server.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRShareActionSheet.h"
#include "app/Services/ZRRunService.h"
#include "app/Records/ZRRunningGPSInfo.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Running/ZRRunningResultViewController2.h"
#include "app/Records/ZRShareRunningData.h"
#include "app/Foundation/ZRHomeRouter.h"
#include "app/cards/ZRCardDetailViewController.h"
#include "app/cards/ZRStepCountSettingViewController.h"
#include "app/stats/ZRCardStatisticalViewController.h"
#include "app/Services/ZREnergyAchievement.h"
#include "app/stats/ZREnergyView.h"
#include "phone/media/ImagePickerController.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/ui/Application.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Screen.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/Foundation/WindowTestSupport.h"
#include "tests/app/cards/CardScreenFixture.h"

using namespace zestrel::testing;

namespace {

// Drives the card detail through the popup queue of a live window, with time let pass by
// advance(). The builders make a card holding the result its kind reads, show() queues a detail
// for it, and taps land in window coordinates, so hit areas, closing and navigation run as for a
// user. The photo library, image picker and home router are shared singletons, hence the resets on
// both sides of a test. A test that shows several details dismisses one before showing the next,
// because the queue holds a later popup back until the front one has gone.
class CardDetailTest : public CardScreenTest {
protected:
    void SetUp() override {
        CardScreenTest::SetUp();
        phone::ImagePickerController::reset();
        phone::PhotoLibrary::shared().reset();
        // The base already resets the router, but before it builds the home screen; this second
        // reset also clears what was set on it while that screen started. Opening a card detail
        // still works afterwards, as TheHomeRouterQueuesItAndTheEnergyPopupPresentsIt expects.
        ZRHomeRouter::shared().reset();
    }
    void TearDown() override {
        // The camera test's router entry captures a local vector by reference, and that vector is
        // gone once the test body returns. Resetting the router first keeps the later teardown
        // steps from routing into it.
        ZRHomeRouter::shared().reset();
        // Two tests call installInEnergyView(), and the factory is static on ZREnergyView, so it
        // would otherwise carry over into the next test.
        ZREnergyView::setCardDetailFactory(nullptr);
        phone::ImagePickerController::reset();
        phone::PhotoLibrary::shared().reset();
        CardScreenTest::TearDown();
    }

    // The fixed target of 10000 decides what the detail says: 6345 steps leave 3655 to go, 12000
    // are past it. With the default of 0 metres the detail has no distance to compare and shows
    // kNoDistanceText.
    std::shared_ptr<ZRCalendarCard> walkCard(int64_t steps, double daysAgo, double metres = 0) {
        auto card = ZRCardService::sharedService().getWalkCard();
        auto r = std::make_shared<ZRWalkResult>();
        r->currentValue = steps;
        r->targetValue = 10000;
        r->storedDistance = metres;
        // A positive daysAgo goes back in time: 2 gives now minus 172800 seconds, while 0 gives a
        // walk that began today.
        r->setBeginDate(phone::Date::now().addingTimeInterval(-daysAgo * 86400));
        card->walkResult = r;
        return card;
    }
    // The samples decide where the run detail comes from: with one record in gpsRecords, even a
    // blank one, it opens without a request; with none it is fetched from the server first.
    std::shared_ptr<ZRCalendarCard> runCard(int64_t type, bool withSamples) {
        auto card = ZRCardService::sharedService().getRunCard();
        auto run = std::make_shared<ZRRunningResult>();
        run->resultId = card->resultId;
        run->type = type;
        // The third decimal is there to disappear: both the headline and the share data are
        // expected to show 5.28.
        run->distance = 5.284;
        if (withSamples) run->gpsRecords.push_back(std::make_shared<ZRRunningGPSInfo>());
        card->runResult = run;
        card->calories = 320;
        return card;
    }
    std::shared_ptr<ZRCalendarCard> valueCard(const std::string& cardId, double value, const std::string& unit) {
        auto card = ZRCardService::sharedService().getCardWithId(cardId);
        // A catalogue id such as 104 keeps the name the catalogue gives it. The custom id 10001 is
        // not found, so the template card takes that id and the name the headline check expects.
        if (!card) {
            card = ZRCardService::sharedService().getCustomTemplateCard();
            card->cardId = cardId;
            card->name = "读书";
        }
        card->cardResult = std::make_shared<ZRCardResult>();
        card->cardResult->value = value;
        card->cardResult->unit = unit;
        card->calories = 200;
        return card;
    }
    // Queues the detail instead of presenting it directly, so that closing it also moves the queue
    // on. The queue must be free, or the detail waits behind the popup in front and is not on
    // screen when this returns.
    std::shared_ptr<ZRCardDetailViewController> show(std::shared_ptr<ZRCalendarCard> card) {
        auto detail = std::make_shared<ZRCardDetailViewController>();
        // Set before addView(), because the queue may start showing the detail from that call on,
        // and its content is built from the card.
        detail->card = std::move(card);
        ZRPopupQueue::sharedQueue().addView(detail);
        advance(1);
        return detail;
    }
    void tapAt(phone::Point p) { tapWindow(*window, p); }
    void tapView(const phone::View& v) { tapWindow(*window, v); }
    std::string hudText() {
        // A toast may still be waiting as a queued block; running the pending ones first makes the
        // text current, also when this is called over and over as a wait condition.
        phone::RunLoop::main().runPending();
        return lastToastText();
    }
    template <typename T>
    T* find() {
        // Looks at the window's direct subviews only and returns the first match, or null. The
        // pointer stays owned by the window, so it must not be used after the popup has closed.
        for (const auto& v : window->subviews())
            if (auto* t = dynamic_cast<T*>(v.get())) return t;
        return nullptr;
    }
};

TEST_F(CardDetailTest, EachKindShowsItsColoursTextsAndButtons) {
    // The weight row needs a height for its BMI: 65.04 kg at 1.70 m is 65.04 / 2.89 = 22.505,
    // shown as 22.5.
    ZRDataService::sharedService().user()->height = 170;
    struct Case {
        const char* what;
        std::function<std::shared_ptr<ZRCalendarCard>()> make;
        const char* colour;
        // Empty when the name comes from the catalogue; the headline is then compared with the
        // card's own name followed by its value and unit.
        std::string headline;
        std::string comparisonStart;  // the comparison line starts with this ("" for none at all)
        int32_t tab;
        size_t buttons;
        bool runButton;
    } cases[] = {
        {"walking, no equivalent", [&] { return walkCard(2, 0); }, "54dac7", "走路2步", ZRCardDetailViewController::kNoDistanceText, 2, 3, false},
        {"walking, 12 km", [&] { return walkCard(16000, 0, 12000); }, "54dac7", "走路16000步", "≈", 2, 3, false},
        {"run", [&] { return runCard(ZRRunningResult::kOutdoor, true); }, "fdd000", "跑步5.28公里", "消耗320大卡≈", 1, 2, true},
        {"weight", [&] {
             auto c = ZRCardService::sharedService().getWeightCard();
             c->weightResult = std::make_shared<ZRWeightResult>();
             // One decimal is kept, so 65.04 reads 65.0kg. The space that ends the expected BMI
             // text makes sure the number stops there: 22.51 would not match.
             c->weightResult->currentValue = 65.04;
             return c;
         }, "ff8366", "体重65.0kg", "BMI=22.5 ", 3, 2, false},
        {"custom: no decimals, no comparison", [&] { return valueCard("10001", 2.9, "页"); }, "5dc5dc", "读书2页", "", 0, 2, false},
        {"catalogue card", [&] { return valueCard("104", 30, "分钟"); }, "5dc5dc", "", "消耗200大卡≈", 0, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto card = c.make();
        auto detail = show(card);
        const auto kind = ZRCardDetailViewController::kindOfCard(*card);
        EXPECT_EQ(detail->containerView()->backgroundColor(), ColorHelper::colorWithHexString(c.colour));
        if (!c.headline.empty()) EXPECT_EQ(detail->titleLabel()->text(), c.headline);
        else EXPECT_EQ(detail->titleLabel()->text(), card->name + "30分钟");
        const std::string des = detail->desLabel()->text();
        // rfind with position 0 can match only at the very start, so it gives 0 for a line with
        // this prefix and npos otherwise. The rest of the line is left open and is printed on
        // failure.
        if (!c.comparisonStart.empty()) EXPECT_EQ(des.rfind(c.comparisonStart, 0), 0u) << des;
        else EXPECT_EQ(des, "");
        // Whatever the kind, the comparison is written with the sign ≈ and neither of these
        // wordings may turn up in it.
        EXPECT_EQ(des.find("约等于"), std::string::npos);
        EXPECT_EQ(des.find("没被干掉"), std::string::npos);
        EXPECT_EQ(ZRCardDetailViewController::statisticalTypeOfKind(kind), c.tab);
        EXPECT_EQ(detail->bottomButtons().size(), c.buttons);
        EXPECT_EQ(detail->runDetailButton() != nullptr, c.runButton);
        // Without this and the pause after it, the old detail would still be in front and the next
        // row's would stay waiting in the queue.
        detail->dismiss();
        advance(1);
    }
    EXPECT_TRUE(ZRPopupQueue::sharedQueue().queue().empty());
}

// A profile without a height has no BMI: the weight card says so as the weigh-in panel and the
// statistics do, never "nan".
TEST_F(CardDetailTest, AWeightCardWithoutAHeightShowsNoBMI) {
    // A height of 0 would make the BMI a division by zero. The whole line is compared here, so
    // nothing may follow the two dashes either.
    ZRDataService::sharedService().user()->height = 0;
    auto card = ZRCardService::sharedService().getWeightCard();
    card->weightResult = std::make_shared<ZRWeightResult>();
    card->weightResult->currentValue = 65;
    auto detail = show(card);
    EXPECT_EQ(detail->desLabel()->text(), "BMI=--");
    detail->dismiss();
    advance(1);
}

TEST_F(CardDetailTest, AWalkBelowItsTargetSaysWhatIsLeftOrHowToGetEnergyToday) {
    // For a walk begun today the tip is a fixed text, although 3655 steps are missing here just as
    // in the older walk below.
    auto today = show(walkCard(6345, 0));
    ASSERT_TRUE(today->tipLabel());
    EXPECT_EQ(today->tipLabel()->text(), ZRCardDetailViewController::kWalkTodayTip);
    today->dismiss();
    advance(1);
    // Two days back the count is final, so the tip gives the difference: 10000 - 6345 = 3655.
    auto earlier = show(walkCard(6345, 2));
    ASSERT_TRUE(earlier->tipLabel());
    EXPECT_EQ(earlier->tipLabel()->text(), "距离目标差了3655步");
    earlier->dismiss();
    advance(1);
    auto reached = show(walkCard(12000, 2));
    // Past the target the label is not made at all, rather than left empty.
    EXPECT_FALSE(reached->tipLabel());
    EXPECT_EQ(reached->pictureView()->image(), phone::imageNamed("card_icon_walk_complete"));
}

TEST_F(CardDetailTest, AnIndoorRunShowsTheIndoorPictureButSharesTheCardsOwn) {
    auto card = runCard(ZRRunningResult::kIndoor, false);
    auto detail = show(card);
    EXPECT_EQ(detail->pictureView()->image(), phone::imageNamed("card_detail_indoor_run"));
    auto picture = detail->screenshot();
    ASSERT_TRUE(picture);
    // The share sheet test relies on this too: it compares the sheet's image with a later call to
    // screenshot().
    EXPECT_EQ(detail->screenshot(), picture);  // made once
    EXPECT_DOUBLE_EQ(picture->size().height, phone::Screen::main().bounds().height() - 100);
    // Above its middle (below the card picture's clear top band, above its drawing) the share
    // picture shows the card's own blue run picture, not the purple indoor one nor the yellow card.
    const double h = picture->size().height, w = picture->size().width;
    // Height in points of the card picture inside the share picture; at an adaptScale of 1 it is
    // 390 * 1.2 = 468.
    const double ph = std::ceil(DeviceHelper::adaptScale() * 390 * 1.2);
    // Pixels per point: pixelColor() takes pixels, while h, w and ph are points.
    const double px = picture->pixelWidth() / w;
    // The terms with ph cancel out, so the probe sits at h / 2 - 43 in the horizontal middle. With
    // h = 700 and ph = 468: (700 - 468 - 36) / 2 = 98, plus 234, minus 25, is 307.
    const auto probe = picture->pixelColor(int(w / 2 * px), int(((h - ph - 36) / 2 + ph / 2 - 25) * px));
    // The yellow card fdd000 has red near 1 and blue 0, so it would break both bounds.
    EXPECT_LT(probe.red, 0.5);
    EXPECT_GT(probe.blue, 0.7);
}

TEST_F(CardDetailTest, OnlyATapBesideTheCardClosesItAndTheQueueMovesOn) {
    auto detail = show(valueCard("104", 30, "分钟"));
    auto next = std::make_shared<ZRAlertView>("下一个", "好", std::nullopt);
    // Queued while the detail is in front, so it must stay off the window until the detail has
    // closed; nothing else in the test shows it.
    ZRPopupQueue::sharedQueue().addView(next);
    advance(1);
    EXPECT_FALSE(next->superview());
    tapView(*detail->containerView());
    advance(1);
    EXPECT_TRUE(home->presentedViewController());
    // A window point near the top left corner, outside the card's container; the tap before it hit
    // the container and had to leave the card open.
    tapAt({20, 30});
    advance(1);
    EXPECT_FALSE(home->presentedViewController());
    EXPECT_TRUE(next->superview());
}

TEST_F(CardDetailTest, ADeletedRunClosesTheCardAShortMomentLater) {
    auto detail = show(runCard(ZRRunningResult::kOutdoor, true));
    ZRRunService::kDidChangeNotification.post(int64_t(1));  // a run added: stays
    advance(1);
    EXPECT_TRUE(home->presentedViewController());
    // The posted number tells the two cases apart: 0 closes the card, while the 1 above left it
    // open.
    ZRRunService::kDidChangeNotification.post(int64_t(0));
    // Pins the delay between two bounds: the card is still there 0.2 seconds after the post and
    // gone after 1.2.
    advance(0.2);
    EXPECT_TRUE(home->presentedViewController());
    advance(1);
    EXPECT_FALSE(home->presentedViewController());
    EXPECT_TRUE(ZRPopupQueue::sharedQueue().queue().empty());
}

TEST_F(CardDetailTest, SharingRecordsTheKindsEventAndOffersTheCardPicture) {
    auto detail = show(walkCard(12000, 0));
    tapView(*detail->shareButton());
    advance(1);
    auto* sheet = find<ZRShareActionSheet>();
    ASSERT_TRUE(sheet);
    // Compares the image object itself, so the sheet must offer the picture the detail made rather
    // than a second drawing of it.
    EXPECT_EQ(sheet->image(), detail->screenshot());
    EXPECT_EQ(ZRCardDetailViewController::shareEventOfKind(ZRCardDetailViewController::Kind::Walk),
              std::string("card_pedometer_share_click"));
}

TEST_F(CardDetailTest, TheCameraAsksOnceThenOpensThePhotoScreenOrPointsToTheSettings) {
    std::vector<ZRRoute::ObtainImage> opened;
    ZRHomeRouter::shared().setEntry([&](const ZRRoute::ObtainImage& route) { opened.push_back(route); });
    struct Case {
        const char* what;
        // This and the next field are the user's answers to the questions; the expected states
        // after the tap are the same values.
        phone::CameraAuthorizationStatus camera;
        phone::PhotoAuthorizationStatus photos;
        bool opens;
    } cases[] = {
        {"both granted when asked", phone::CameraAuthorizationStatus::Authorized, phone::PhotoAuthorizationStatus::Authorized, true},
        {"photos denied", phone::CameraAuthorizationStatus::Authorized, phone::PhotoAuthorizationStatus::Denied, false},
        {"camera denied", phone::CameraAuthorizationStatus::Denied, phone::PhotoAuthorizationStatus::Authorized, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        // Puts the camera back before setting its state and answer, since the previous row's
        // answer would otherwise count as given and no question would come.
        phone::ImagePickerController::reset();
        phone::ImagePickerController::setCameraAuthorizationStatus(phone::CameraAuthorizationStatus::NotDetermined);
        phone::ImagePickerController::setCameraUserAnswer(c.camera);
        phone::PhotoLibrary::shared().reset();
        phone::PhotoLibrary::shared().setUserAnswer(c.photos);
        auto card = runCard(ZRRunningResult::kOutdoor, true);
        // 3725 seconds are 1 hour, 2 minutes and 5 seconds, expected as 01:02:05 in the share
        // data.
        card->runResult->totalTime = 3725;
        // Expected as 320 in the share data, which is 319.6 rounded; cutting off the decimals
        // would give 319.
        card->runResult->kcal = 319.6;
        auto detail = show(card);
        // The order of the bottom buttons matters to these tests: 0 is the camera, 1 the
        // statistics and 2, on a walk, the step target.
        tapView(*detail->bottomButtons()[0]);
        advance(1);
        EXPECT_EQ(phone::ImagePickerController::cameraAuthorizationStatus(), c.camera);
        // Both states must end as answered in every row, so the photo library ends authorized even
        // where the camera was denied.
        EXPECT_EQ(phone::PhotoLibrary::shared().authorizationStatus(), c.photos);
        if (c.opens) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].card, card);
            EXPECT_EQ(opened[0].navigation, detail->navigationController());
            const auto& data = opened[0].shareRunningData;
            ASSERT_TRUE(data);
            EXPECT_EQ(data->distance, "5.28");
            EXPECT_EQ(data->calorie, "320");
            EXPECT_EQ(data->totalTimeCost, "01:02:05");
        } else {
            EXPECT_TRUE(opened.empty());
            auto* alert = find<ZRAlertView>();
            ASSERT_TRUE(alert);
            run("tap \"前往设置\"\nwait 1");
            ASSERT_FALSE(phone::Application::shared().openedURLs().empty());
            EXPECT_EQ(phone::Application::shared().openedURLs().back(), phone::Application::kOpenSettingsURLString);
        }
        detail->dismiss();
        advance(1);
    }
    // Asked before and granted: no question, straight on.
    opened.clear();
    // States set directly stand for an earlier grant; no answer is set in this part, and the photo
    // screen must still open.
    phone::ImagePickerController::setCameraAuthorizationStatus(phone::CameraAuthorizationStatus::Authorized);
    phone::PhotoLibrary::shared().setAuthorizationStatus(phone::PhotoAuthorizationStatus::Authorized);
    auto detail = show(valueCard("104", 30, "分钟"));
    tapView(*detail->bottomButtons()[0]);
    advance(1);
    ASSERT_EQ(opened.size(), 1u);
    // Only a run has running data to share; for another card the route carries a null pointer.
    EXPECT_FALSE(opened[0].shareRunningData);
}

TEST_F(CardDetailTest, StatisticsOpenOnTheKindsTabAndTheWalkOpensItsStepTarget) {
    auto detail = show(walkCard(12000, 0));
    auto* nav = detail->navigationController();
    ASSERT_TRUE(nav);
    tapView(*detail->bottomButtons()[1]);
    advance(1);
    auto* statistics = dynamic_cast<ZRCardStatisticalViewController*>(nav->topViewController());
    ASSERT_TRUE(statistics);
    EXPECT_EQ(statistics->defaultSelectStatisticalType(), 2);
    // Goes back to the detail, still alive below the statistics, so that its third button can be
    // tapped.
    nav->popViewControllerAnimated(false);
    advance(1);
    tapView(*detail->bottomButtons()[2]);
    advance(1);
    EXPECT_TRUE(dynamic_cast<ZRStepCountSettingViewController*>(nav->topViewController()));
}

TEST_F(CardDetailTest, TheRunDetailOpensFromLocalSamplesOrFetchesThemAndAFailureToasts) {
    api.on(ApiDouble::api("/card/run/detail"), [](const ApiRequest&) {
        return ApiReply::ok({{"altitude_min", 3}, {"altitude_max", 9}});
    });
    struct Case {
        const char* what;
        bool samples;
        bool fail;
        // Counted over the whole test, not per row, since the requests are never cleared: 0, then
        // 1, then 2.
        size_t requests;
        bool opens;
    } cases[] = {{"local samples", true, false, 0, true}, {"fetched", false, false, 1, true}, {"server error", false, true, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A text left from an earlier row would end the wait for a toast below before this row had
        // done anything.
        forgetToastText();
        if (c.fail) api.failWithServerError(ApiDouble::api("/card/run/detail"), 1);
        auto card = runCard(ZRRunningResult::kOutdoor, c.samples);
        // Set in every row, so that the samples alone decide whether a request goes out.
        card->serverResultId = "run-77";
        auto detail = show(card);
        auto* nav = detail->navigationController();
        tapView(*detail->runDetailButton());
        // With local samples the count is 0 from the start and this returns at once; the next wait
        // is the one that sees the screen or the toast.
        phone::RunLoop::main().runUntil([&] { return api.requestsTo(ApiDouble::api("/card/run/detail")).size() == c.requests; }, 5);
        phone::RunLoop::main().runUntil([&] { return nav->presentedViewController() || !hudText().empty(); }, 5);
        advance(1);
        auto* result = dynamic_cast<ZRRunningResultViewController2*>(nav->presentedViewController());
        EXPECT_EQ(result != nullptr, c.opens);
        if (result) {
            EXPECT_EQ(result->calendarCard(), card);
            EXPECT_EQ(result->result(), card->runResult);
            // The result screen lies on top of the detail and has to go first, before the detail
            // under it is dismissed.
            nav->dismissViewControllerAnimated(false);
        } else {
            EXPECT_NE(hudText(), "");
            EXPECT_TRUE(home->presentedViewController());  // the card stays
        }
        detail->dismiss();
        advance(1);
    }
}

TEST_F(CardDetailTest, TheHomeRouterQueuesItAndTheEnergyPopupPresentsIt) {
    auto card = valueCard("104", 30, "分钟");
    // True means the router took the route; no entry for it is set in this test.
    EXPECT_TRUE(ZRHomeRouter::shared().open(ZRRoute::CardDetail{card}));
    advance(1);
    ASSERT_EQ(ZRPopupQueue::sharedQueue().queue().size(), 1u);
    // The detail is not presented bare but as the top of a navigation controller, which it needs
    // for pushing the statistics and the step target.
    auto* nav = dynamic_cast<phone::NavigationController*>(home->presentedViewController());
    ASSERT_TRUE(nav);
    auto* detail = dynamic_cast<ZRCardDetailViewController*>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->card, card);
    detail->dismiss();
    advance(1);

    // Gives the energy popup its way of making a card detail, which its share button needs; the
    // factory is taken out again in TearDown.
    ZRCardDetailViewController::installInEnergyView();
    auto achievement = std::make_shared<ZREnergyAchievement>();
    achievement->card = card;
    auto popup = std::make_shared<ZREnergyView>(achievement);
    ZRPopupQueue::sharedQueue().addView(popup);
    advance(1);
    tapView(*popup->shareButton());
    advance(1);
    // Looked up again, because the controller found above belonged to the detail that has been
    // dismissed.
    nav = dynamic_cast<phone::NavigationController*>(home->presentedViewController());
    ASSERT_TRUE(nav);
    detail = dynamic_cast<ZRCardDetailViewController*>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->card, card);
    tapAt({20, 30});
    advance(1);
    EXPECT_FALSE(home->presentedViewController());
}

}  // namespace

namespace {

TEST_F(CardDetailTest, TheDetailOfAnEarnedEnergyClosesByATapBesideIt) {
    ZRCardDetailViewController::installInEnergyView();
    auto achievement = std::make_shared<ZREnergyAchievement>();
    achievement->card = valueCard("100", 45, "分钟");
    achievement->newEnergy = 10;
    // Enters by the notification the energy service posts, so the popup comes up without the test
    // queueing it, unlike in the test above.
    ZREnergyService::kAchievementNotification.post(achievement);
    advance(3);
    run("expect \"分享卡片\"\ntap \"分享卡片\"\nwait 1.5");
    auto* nav = dynamic_cast<phone::NavigationController*>(home->presentedViewController());
    ASSERT_TRUE(nav);
    EXPECT_TRUE(dynamic_cast<ZRCardDetailViewController*>(nav->topViewController()));
    run("tap 20 100\nwait 1");
    EXPECT_FALSE(home->presentedViewController());
}

}  // namespace
