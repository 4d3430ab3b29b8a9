// The city share card: the detail line (Beijing's ranking, the others' days and share of
// people beaten, left off the card when the figures are missing), the picture and its footer,
// one compression for every platform share of a sheet, saving without compression.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/Foundation/ZRThirdOperateService.h"
#include "app/game/ZRGameMapCityShareView.h"
#include "app/photo/ZRCalendarStyleService.h"
#include "app/photo/ZRSkinDetailViewController.h"
#include "phone/foundation/AppFolders.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/services/ShareKit.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/Screen.h"
#include "tests/app/Foundation/ShellFixture.h"
#include "tests/app/Foundation/ToastTestSupport.h"

using phone::Json;
using zestrel::testing::ShellTest;

namespace {

// Drives the share card with literal city entries on the shell's window; the share apps are
// registered for each test, and the shared screen is put back after it.
class CityShareCardTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ZRThirdOperateService::registerShareApps();
    }
    // One test narrows the shared screen to 320 points, so the reset keeps that size from reaching
    // the tests that follow.
    void TearDown() override {
        phone::Screen::main().reset();
        ShellTest::TearDown();
    }
    // An entry for a city with no arrival figures; a test adds those through `extra`.
    static Json entry(Json extra) {
        Json info = {{"cityName", "杭州"}, {"cityBuildingName", "雷峰塔"},
                     {"filePath", phone::AppFolders::bundle() + "/city_card_hangzhou.jpg"}};
        // Assigning by key lets `extra` replace a default as well as add to it: {"cityName", "北京"}
        // turns the 杭州 entry into a Beijing one.
        for (auto it = extra.begin(); it != extra.end(); ++it) info[it.key()] = it.value();
        return info;
    }
    // The tag is the index into `buttons()`. The point lies 30 points into the button and is
    // converted to window coordinates, so the tap travels through the window as a finger's would.
    void tapTag(ZRGameMapCityShareView& card, int tag) {
        tap(card.buttons()[size_t(tag)]->convertPointToView({30, 30}, window.get()));
    }
    // `count` is the total the kit has recorded so far, not the new ones, so a second share waits
    // for 2. Each round sleeps 5 ms of real time and moves the test's clock 1 ms, giving up after
    // 2000 rounds (about 10 s). It asserts nothing itself, so callers check the size afterwards.
    void waitShares(size_t count) {
        for (int i = 0; i < 2000 && phone::ShareKit::shared().shares().size() < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            advance(0.001);
        }
        advance(0.1);
    }
    // The labels the card shows, in order.
    static std::vector<std::string> texts(phone::View& card) {
        std::vector<std::string> out;
        // Looks only at direct subviews, so labels nested inside the footer are not collected.
        for (const auto& v : card.subviews())
            if (auto* l = dynamic_cast<phone::Label*>(v.get()); l && l->textColor() == phone::Color::white()) out.push_back(l->text());
        return out;
    }
};

}  // namespace

TEST_F(CityShareCardTest, TheDetailLineReadsTheArrivalFiguresOrStaysOff) {
    struct Case {
        Json info;
        std::string detail;
    };
    // The share beaten is shown to one decimal, so 0.8765 reads 87.7%. Beijing uses `tRanking`
    // alone and the other cities need both `days` and `exceed`, so {"days", 2} by itself gives no
    // line.
    const Case cases[] = {
        {entry({{"days", 12}, {"exceed", 0.8765}, {"tRanking", 5}}), "12天抵达 超过了87.7%的人"},
        {entry({{"cityName", "北京"}, {"days", 3}, {"exceed", 0.1}, {"tRanking", 42}}), "第42个到达的人"},
        // The arrival entry still empty after the route was fetched again: no "-1天抵达".
        {entry({}), ""},
        {entry({{"days", 2}}), ""},
        {entry({{"cityName", "北京"}}), ""},
    };
    for (const auto& c : cases) {
        auto card = std::make_shared<ZRGameMapCityShareView>(c.info);
        EXPECT_EQ(card->detailText(), c.detail) << c.info;
        const auto shown = texts(*card->cardView());
        // For an empty detail the expected count is 0, which also rules out a white label left on
        // the card with empty text.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), c.detail), c.detail.empty() ? 0 : 1) << c.info;
        for (const auto& t : shown) EXPECT_EQ(t.find("-1"), std::string::npos) << t;
    }
}

TEST_F(CityShareCardTest, TheCardIsTheCitysPictureOverAFooterAndSmallerOnNarrowPhones) {
    auto card = std::make_shared<ZRGameMapCityShareView>(entry({{"days", 1}, {"exceed", 0.5}}));
    // The picture to share exists as soon as the card is constructed; `show()` has not been called
    // here.
    ASSERT_TRUE(card->shareImage());
    EXPECT_EQ(card->shareImage()->size(), phone::Size(375, 667));
    // Order matters in these checks: the picture is the card's first subview and the footer its
    // last.
    auto* picture = dynamic_cast<phone::ImageView*>(card->cardView()->subviews().front().get());
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(picture->frame().height(), 100) << "the city's card picture loads from its path";

    // Without a picture the footer takes the whole card.
    auto bare = std::make_shared<ZRGameMapCityShareView>(entry({{"filePath", "/nowhere/x.jpg"}}));
    EXPECT_EQ(bare->cardView()->subviews().back()->frame(), phone::Rect(0, 0, 375, 667));

    // The screen has to be narrowed before the card is constructed for the new width to count in
    // its layout.
    phone::Screen::main().configure({320, 568}, 2);
    auto narrow = std::make_shared<ZRGameMapCityShareView>(entry({}));
    const auto& footer = narrow->cardView()->subviews().back();
    EXPECT_NEAR(footer->subviews().front()->frame().width(), 54.6, 0.02);  // the logo
    EXPECT_NEAR(footer->subviews().back()->frame().width(), 54.6, 0.02);   // the QR code
}

TEST_F(CityShareCardTest, PlatformSharesCompressOnceAndSavingTakesTheCardAsDrawn) {
    auto card = std::make_shared<ZRGameMapCityShareView>(entry({{"days", 1}, {"exceed", 0.5}}));
    card->show();
    // Long enough for the sheet to finish sliding in; its bottom edge then rests at 667.
    advance(0.35);
    EXPECT_EQ(card->containerView()->frame().maxY(), 667);

    tapTag(*card, 4);
    advance(0.1);
    auto& album = phone::PhotoLibrary::shared();
    ASSERT_EQ(album.savedPhotos().size(), 1u);
    EXPECT_EQ(zestrel::testing::shownToastText(), "保存截图成功!");
    // Has to be checked before any platform share, since the first of those fills in the
    // compressed picture.
    EXPECT_FALSE(card->compressShareImage()) << "saving needs no compression";
    advance(0.35);
    EXPECT_EQ(card->superview(), nullptr);

    card->show();
    advance(0.35);
    tapTag(*card, 0);
    // Checked before any waiting: the indicator is up as soon as the tap is handled, while the
    // share is still to come.
    EXPECT_TRUE(phone::ProgressHUD::isVisible());
    waitShares(1);
    auto& kit = phone::ShareKit::shared();
    ASSERT_EQ(kit.shares().size(), 1u);
    EXPECT_EQ(kit.shares()[0].platform, phone::SharePlatform::WechatTimeline);
    // Kept as a strong pointer because the kit's record holds its pictures weakly. The comparisons
    // with it are by identity, so a second compression would yield another object and fail the
    // check on the second share.
    const phone::ImagePtr compressed = card->compressShareImage();
    ASSERT_TRUE(compressed);
    EXPECT_EQ(kit.shares()[0].pictures.at(0).lock(), compressed);
    EXPECT_EQ(zestrel::testing::shownToastText(), "分享成功");

    // A cancelled share keeps the sheet open; the next share reuses the compressed card.
    kit.queueShareOutcome(phone::ShareState::Cancel);
    advance(2);  // the toast gone
    card->show();
    advance(0.35);
    tapTag(*card, 2);
    waitShares(2);
    ASSERT_EQ(kit.shares().size(), 2u);
    EXPECT_EQ(kit.shares()[1].platform, phone::SharePlatform::SinaWeibo);
    EXPECT_EQ(kit.shares()[1].pictures.at(0).lock(), compressed);
    // The same time was enough for the sheet to leave after saving, so a sheet that was closing
    // would be gone by now.
    advance(0.35);
    EXPECT_EQ(card->superview(), window.get());

    tap({187, 100});  // the dimmed area
    advance(0.35);
    EXPECT_EQ(card->superview(), nullptr);
}

TEST_F(CityShareCardTest, TheSkinScreenOfAReachedCityOpensTheCardThroughTheShellsRoute) {
    auto style = ZRCalendarStyleService::sharedService().styleWithCityId("12");
    ASSERT_TRUE(style);
    // The style and details are set before the screen becomes the root and is laid out, so its
    // first layout already has them to decide on the share button.
    auto screen = [&](const Json& details) {
        auto skin = std::make_shared<ZRSkinDetailViewController>();
        skin->style = *style;
        skin->detailInfo = details;
        window->setRootViewController(skin);
        window->layoutIfNeeded();
        return skin;
    };
    // Not reached (no arrival entry): nothing to share.
    EXPECT_EQ(screen(entry({}))->shareButton(), nullptr);

    auto skin = screen(entry({{"cityId", 12}, {"days", 4}, {"exceed", 0.5}, {"tRanking", 9}}));
    ASSERT_NE(skin->shareButton(), nullptr);
    tapView(*skin->shareButton());
    advance(0.35);
    ZRGameMapCityShareView* card = nullptr;
    // The card is added to the window rather than to the screen's own view, so the search goes
    // through the window's direct subviews.
    for (const auto& v : window->subviews())
        if (auto* c = dynamic_cast<ZRGameMapCityShareView*>(v.get())) card = c;
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->shareInfo()["cityBuildingName"], "雷峰塔");
    // `tRanking` is 9 here but plays no part, as the city is not Beijing; 0.5 keeps its decimal
    // and reads 50.0%.
    EXPECT_EQ(card->detailText(), "4天抵达 超过了50.0%的人");
}
