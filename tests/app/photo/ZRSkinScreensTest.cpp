// The calendar city styles and the skin screens: every style of the table with its eleven
// columns, ids bound and checked, a style with its pictures for every city of the game map, an
// unreadable choice file falling back to the default style, the list's locks from the reached
// cities, and the detail screen's preview, apply and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sqlite3.h>
#include <sstream>
#include <vector>

#include "app/Category/ColorHelper.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/photo/ZRCalendarStyleService.h"
#include "app/photo/ZRSkinDetailViewController.h"
#include "app/photo/ZRSkinListCell.h"
#include "app/photo/ZRSkinListViewController.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/graphics/Image.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageNamedAtScale.h"
#include "tests/app/Foundation/ShellFixture.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/photo/HeldBackgroundQueue.h"
#include "tests/phone/graphics/PixelAssertions.h"
#include "tests/phone/ui/Look.h"

namespace {

using zestrel::testing::ShellTest;

class ZRSkinScreensTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ZRCalendarStyleService::sharedService().reset();
        logIn();
        home = std::make_shared<phone::ViewController>();
        nav = std::make_shared<ZRNavigationController>(home);
        nav->setNavigationBarHidden(true);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
    }
    void TearDown() override {
        nav.reset();
        home.reset();
        ZRCalendarStyleService::sharedService().reset();
        ShellTest::TearDown();
    }
    std::string userFile(const std::string& name) {
        return phone::AppFolders::join(*ZRDataService::sharedService().currentUserPath(), name);
    }
    // The user reached these cities on the game map.
    void reached(const std::string& json) { phone::AppFolders::writeFileAtomically(userFile("game_map_city_info"), json); }
    std::shared_ptr<ZRSkinListViewController> openList() {
        auto list = std::make_shared<ZRSkinListViewController>();
        nav->pushViewController(list, false);
        advance(0.5);
        return list;
    }
    // The list's section of a style (the list holds one style a section).
    static int sectionOf(ZRSkinListViewController& list, const std::string& cityId) {
        const auto& all = list.dataArr();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].cityId == cityId) return static_cast<int>(i);
        ADD_FAILURE() << "no style " << cityId << " in the list";
        return 0;
    }
    // The section's card, scrolled into view (only cards in view exist).
    static std::shared_ptr<ZRSkinListCell> cardOf(ZRSkinListViewController& list, int section) {
        list.tableview()->scrollToRowAtIndexPath(phone::IndexPath(0, section), phone::TableViewScrollPosition::Middle, false);
        list.tableview()->layoutIfNeeded();
        return std::static_pointer_cast<ZRSkinListCell>(list.tableview()->cellForRowAtIndexPath(phone::IndexPath(0, section)));
    }
    // The skylines decoded off the main thread come in.
    static void waitForSkylines() {
        EXPECT_TRUE(phone::RunLoop::main().runUntil([] { return phone::imageDecodesInFlight() == 0; }, 30));
    }
    std::shared_ptr<phone::ViewController> home;
    std::shared_ptr<ZRNavigationController> nav;
};

// The list opens without decoding its skylines on the main thread: its cards come with their
// names and colours, their skylines on the way; each comes in at half its picture's height on the
// card, and a card reused for another city while the first was on its way keeps the second's.
TEST_F(ZRSkinScreensTest, TheSkylinesAreDecodedOffTheMainThreadAndAReusedCardKeepsItsOwn) {
    phone::resetImageNamedCache();
    std::shared_ptr<ZRSkinListViewController> list;
    std::vector<phone::TableViewCellPtr> cards;
    {
        // The decodes wait until the list has been looked at: one done first would be on its card.
        zestrel::testing::HeldBackgroundQueue hold;
        ASSERT_TRUE(hold.held());
        list = openList();
        cards = list->tableview()->visibleCells();
        ASSERT_GE(cards.size(), 4u);
        EXPECT_GT(phone::imageDecodesInFlight(), 0u) << "the skylines are decoded elsewhere";
        for (const auto& cell : cards) {
            auto card = std::static_pointer_cast<ZRSkinListCell>(cell);
            EXPECT_FALSE(card->cityNameLabel()->text().empty());
            EXPECT_FALSE(card->imageview()->image()) << "not yet: the list did not wait for it";
        }
    }
    waitForSkylines();
    for (const auto& cell : cards) {
        auto card = std::static_pointer_cast<ZRSkinListCell>(cell);
        const auto& style = list->dataArr()[size_t(list->tableview()->indexPathForCell(card.get())->section)];
        ASSERT_TRUE(card->imageview()->image()) << style.cityName.value_or("");
        EXPECT_EQ(card->imageview()->image(), phone::imageNamedAtScale(*style.cityImage, 1)) << "the cached skyline";
        EXPECT_EQ(card->imageview()->image()->pixelWidth(), 750) << "one pixel a point on a 375-point 2x screen";
        EXPECT_EQ(card->imageWidthCon()->constant(), card->imageview()->image()->size().height * 0.5);
    }

    // One card asked for 北京 (on its way) and then for 杭州 (made before): 北京's, when it comes, is
    // not put on it.
    phone::resetImageNamedCache();
    const auto& service = ZRCalendarStyleService::sharedService();
    const phone::ImagePtr hangzhou = phone::imageNamedAtScale(*service.styleWithCityId("12")->cityImage, 1);
    auto card = std::make_shared<ZRSkinListCell>();
    card->setCalendarStyle(*service.styleWithCityId("1"));
    EXPECT_EQ(phone::imageDecodesInFlight(), 1u);
    card->setCalendarStyle(*service.styleWithCityId("12"));
    EXPECT_EQ(card->imageview()->image(), hangzhou) << "a skyline made before is there at once";
    waitForSkylines();
    EXPECT_EQ(card->imageview()->image(), hangzhou);
    EXPECT_EQ(card->cityNameLabel()->text(), "杭州");
    // And 北京's came, for whoever asks next.
    EXPECT_TRUE(phone::imageNamedAtScale(*service.styleWithCityId("1")->cityImage, 1));
}

TEST_F(ZRSkinScreensTest, TheTableGivesEveryStyleWithItsColumnsAndIdsAreOnlyBound) {
    auto& service = ZRCalendarStyleService::sharedService();
    auto all = service.allCalendarStyles();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0].cityId, "0");
    auto hz = service.styleWithCityId("12");
    ASSERT_TRUE(hz);
    EXPECT_EQ(hz->cityName, "杭州");
    EXPECT_EQ(hz->cityPinyin, "hangzhou");
    EXPECT_EQ(hz->cityBuilding, "雷峰塔");
    EXPECT_EQ(hz->cityCardImage, "city_card_hangzhou");
    EXPECT_EQ(hz->calendarBackgroundColor, "E8F3E8");
    EXPECT_EQ(hz->calendarMonthColor, "F4F9F4");
    EXPECT_EQ(hz->calendarDayColor, "9CCC65");
    for (const char* bad : {"12 OR 1=1", "12; DROP TABLE CALENDAR_STYLE", "", "abc", "99999999999"})
        EXPECT_FALSE(service.styleWithCityId(bad)) << bad;
    EXPECT_FALSE(service.styleWithCityId("777"));
}

// Reaching a city of the map opens its style: every city of the shipped map has one, named as
// the map names it, its colours six hex digits, its skyline and its card built.
TEST_F(ZRSkinScreensTest, EveryCityOfTheMapHasAStyleWithItsPicturesBuilt) {
    std::ifstream in(std::string(ZESTREL_SOURCE_DIR) + "/resources/GameResources/map_china.xml");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    auto attribute = [](const std::string& element, const char* name) {
        std::smatch m;
        return std::regex_search(element, m, std::regex(std::string("\\b") + name + "=\"([^\"]*)\"")) ? m[1].str() : std::string();
    };
    const std::regex city(R"(<city\b[^>]*>)"), hex("[0-9A-F]{6}");
    auto& service = ZRCalendarStyleService::sharedService();
    // A skyline's outline: the opacity of its picture above the coloured band (the band's colour
    // aside, a city drawn as the default skyline is the default's outline).
    auto outline = [](const phone::Image& skyline) {
        std::vector<uint8_t> alpha;
        const int band = int(skyline.pixelHeight() * 120 / 200);
        for (int y = 0; y < band; y += 2)
            for (int x = 0; x < skyline.pixelWidth(); x += 2)
                alpha.push_back(uint8_t(skyline.pixelColor(x, y).alpha * 255 + 0.5));
        return alpha;
    };
    std::map<std::vector<uint8_t>, std::string> outlines;
    int cities = 0;
    for (std::sregex_iterator it(xml.begin(), xml.end(), city), end; it != end; ++it, ++cities) {
        const std::string element = it->str(), id = attribute(element, "id");
        SCOPED_TRACE(element);
        auto style = service.styleWithCityId(id);
        ASSERT_TRUE(style);
        if (id != "0") {  // the start is the default style, under its own name
            EXPECT_EQ(style->cityName, attribute(element, "name"));
            EXPECT_EQ(style->cityBuilding, attribute(element, "building"));
            EXPECT_EQ(style->cityCardImage, attribute(element, "cityCardResName"));
            EXPECT_EQ(style->cityImage, "calendar_city_" + style->cityPinyin.value_or("?"));
            EXPECT_FALSE(style->cityDescription.value_or("").empty());
        }
        EXPECT_EQ(style->cityId, id) << "the numeric id as its decimal text";
        for (const auto* colour : {&style->calendarBackgroundColor, &style->calendarMonthColor, &style->calendarDayColor})
            EXPECT_TRUE(std::regex_match(colour->value_or(""), hex)) << colour->value_or("(none)");
        const std::string image = style->cityImage.value_or(""), card = style->cityCardImage.value_or("");
        auto skyline = phone::imageNamed(image);
        ASSERT_TRUE(skyline) << image;
        EXPECT_EQ(skyline->size(), phone::Size(750, 200)) << "the skyline's size, as the default's";
        // Each city draws its own landmark: no two outlines alike, and none the default's (the start's).
        const auto drawn = outlines.emplace(outline(*skyline), image);
        EXPECT_TRUE(drawn.second) << image << " is outlined as " << drawn.first->second;
        EXPECT_TRUE(std::filesystem::exists(phone::AppFolders::bundle() + "/" + card + ".jpg")) << card;
    }
    EXPECT_EQ(cities, 20);
    EXPECT_EQ(service.allCalendarStyles().size(), size_t(cities)) << "a style for every city and no other";
}

TEST_F(ZRSkinScreensTest, AnUnreadableChoiceIsNoChoiceAndOnlyApplyingWritesTheFile) {
    auto& service = ZRCalendarStyleService::sharedService();
    // A damaged choice is no choice: the default now, and the skin goes on following the route.
    for (const char* damaged : {"{not json", "[12]", R"({"city":"12"})", R"({"cityId":null})", ""}) {
        SCOPED_TRACE(damaged);
        service.reset();
        phone::AppFolders::writeFileAtomically(userFile("calendar_style_info"), damaged);
        service.loadCacheStyle();
        ASSERT_TRUE(service.currentStyle());
        EXPECT_EQ(service.currentStyle()->cityId, "0");
        EXPECT_FALSE(service.useCustomStyle());
        EXPECT_EQ(phone::AppFolders::readFile(userFile("calendar_style_info")), damaged) << "loading writes nothing";
    }
    errors.clear();  // the unreadable file was reported
    // A number is read as its text.
    phone::AppFolders::writeFileAtomically(userFile("calendar_style_info"), R"({"cityId":7})");
    service.loadCacheStyle();
    EXPECT_TRUE(service.useCustomStyle());
    EXPECT_EQ(service.currentStyle()->cityId, "7");
    phone::AppFolders::removeItem(userFile("calendar_style_info"));
    service.reset();
    service.loadCacheStyle();
    EXPECT_FALSE(service.useCustomStyle()) << "a first start chooses nothing for the user";
    service.setCalendarStyle(*service.styleWithCityId("12"));
    EXPECT_TRUE(service.useCustomStyle());
    EXPECT_EQ(phone::AppFolders::readFile(userFile("calendar_style_info")), "{\"cityId\":\"12\"}");
}

// A table of the app's own making: a style under a negative id, and no default row.
TEST_F(ZRSkinScreensTest, NegativeIdsAreLookedUpAlikeAndWithoutAStyleThereIsNone) {
    const std::string folder = root + "/own_bundle";
    std::filesystem::create_directories(folder);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder + "/database.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE CALENDAR_STYLE (id INTEGER PRIMARY KEY, city_name TEXT, city_image TEXT, "
                           "calendar_background_color TEXT, month_color TEXT, day_color TEXT, extra TEXT);"
                           "INSERT INTO CALENDAR_STYLE VALUES (-3, '试', NULL, 'E8F3E8', 'F4F9F4', '558B2F', 'x');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    phone::AppFolders::setBundleRoots({folder, std::string(ZESTREL_BINARY_DIR) + "/resources",
                                       std::string(ZESTREL_SOURCE_DIR) + "/resources"});
    auto& service = ZRCalendarStyleService::sharedService();
    service.reset();

    // No row 0: no style, clear colours and no picture (never a made-up skin).
    EXPECT_FALSE(service.currentStyle());
    EXPECT_EQ(service.calendarBackgroundColor(), phone::Color::clear());
    EXPECT_EQ(service.calendarMonthColor(), phone::Color::clear());
    EXPECT_EQ(service.calendarDayColor(), phone::Color::clear());
    EXPECT_FALSE(service.cityImage());
    EXPECT_TRUE(service.allCalendarStyles().empty()) << "a negative id is never listed";

    // ...but found by its id, by the lookup and by setCityId alike; missing columns are none.
    auto style = service.styleWithCityId("-3");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->cityId, "-3");
    EXPECT_EQ(style->cityName, "试");
    EXPECT_FALSE(style->cityImage) << "null";
    EXPECT_FALSE(style->cityPinyin) << "no such column";
    service.setCityId("-3");
    ASSERT_TRUE(service.currentStyle());
    EXPECT_EQ(service.currentStyle()->cityId, "-3");
    EXPECT_EQ(service.calendarMonthColor(), ColorHelper::colorWithHexString("F4F9F4"));
    EXPECT_FALSE(service.useCustomStyle()) << "setCityId stores no choice";
    service.setCityId(std::nullopt);
    service.setCityId("-4");
    EXPECT_EQ(service.currentStyle()->cityId, "-3") << "no id, or one not in the table, changes nothing";
    errors.clear();
}

TEST_F(ZRSkinScreensTest, TheListLocksUnreachedCitiesAndMarksTheStyleInUse) {
    ZRCalendarStyleService::sharedService().loadCacheStyle();
    auto list = openList();
    ASSERT_EQ(list->tableview()->numberOfSections(), int(list->dataArr().size()));
    auto defaultCard = cardOf(*list, sectionOf(*list, "0"));
    ASSERT_TRUE(defaultCard);
    EXPECT_TRUE(defaultCard->lockCoverView()->isHidden()) << "the default style is never locked";
    EXPECT_FALSE(defaultCard->selectFlag()->isHidden());
    const int hz = sectionOf(*list, "12");
    auto hangzhou = cardOf(*list, hz);
    ASSERT_TRUE(hangzhou);
    EXPECT_EQ(hangzhou->accessibilityLabel(), "杭州");
    EXPECT_FALSE(hangzhou->lockCoverView()->isHidden());
    EXPECT_TRUE(hangzhou->selectFlag()->isHidden());
    // The card's constraints on a 375-point screen: the name 40 down, the mark 21 square, the
    // skyline half its picture's height high on the bottom edge.
    defaultCard->layoutIfNeeded();
    EXPECT_EQ(defaultCard->cityNameToTopCon()->constant(), 40);
    EXPECT_EQ(defaultCard->cityNameLabel()->frame().minY(), 40);
    EXPECT_EQ(defaultCard->selectFlag()->frame().size, phone::Size(21, 21));
    EXPECT_EQ(defaultCard->flagViewWidthCon()->constant(), 21);
    EXPECT_EQ(defaultCard->flagViewHeightCon()->constant(), 21);
    waitForSkylines();
    defaultCard->layoutIfNeeded();
    ASSERT_TRUE(defaultCard->imageview()->image());
    EXPECT_EQ(defaultCard->imageWidthCon()->constant(), defaultCard->imageview()->image()->size().height * 0.5);
    EXPECT_EQ(defaultCard->imageview()->frame().size.height, defaultCard->imageWidthCon()->constant());
    EXPECT_EQ(defaultCard->imageview()->frame().maxY(), defaultCard->contentView()->bounds().maxY());
    list->didSelectRowAtIndexPath(*list->tableview(), phone::IndexPath(0, hz));
    advance(0.1);
    EXPECT_EQ(zestrel::testing::lastToastText(), ZRSkinListViewController::kLockedToast);
    EXPECT_EQ(nav->topViewController(), list.get());
}

TEST_F(ZRSkinScreensTest, AReachedCityOpensItsDetailAndApplyingGoesHomeAndPostsOnce) {
    reached(R"([{"cityId": 12, "cityName": "杭州"}])");
    ZRCalendarStyleService::sharedService().loadCacheStyle();
    auto list = openList();
    const int hz = sectionOf(*list, "12");
    EXPECT_FALSE(list->isLocked(list->dataArr()[size_t(hz)])) << "a number 12 unlocks the style \"12\"";
    EXPECT_TRUE(list->isLocked(list->dataArr()[size_t(sectionOf(*list, "13"))])) << "the next city is not reached yet";
    list->didSelectRowAtIndexPath(*list->tableview(), phone::IndexPath(0, hz));
    advance(0.6);
    auto* detail = dynamic_cast<ZRSkinDetailViewController*>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->style.cityId, "12");
    EXPECT_EQ(detail->detailInfo["cityBuildingName"], "雷峰塔");
    EXPECT_NE(detail->detailInfo["filePath"].get<std::string>().find("/city_card_hangzhou.jpg"), std::string::npos);
    EXPECT_EQ(*detail->applyButton()->titleForState(phone::ControlStateNormal), ZRSkinDetailViewController::kApplyTitle);
    EXPECT_EQ(detail->previewScale(), 1) << "a 750-pixel screen";
    EXPECT_EQ(detail->carouselView()->numberOfItems(), 2);
    std::vector<std::string> posted;
    size_t stackWhenPosted = 0;
    auto token = phone::NotificationCenter::defaultCenter().addObserver(kZRCalendarChangeStyleNotification.name(), [&](const phone::Notification& n) {
        if (const auto* s = n.objectAs<ZRCalendarStyle>()) posted.push_back(s->cityId.value_or(""));
        stackWhenPosted = nav->viewControllers().size();
    });
    tapView(*detail->applyButton());
    advance(0.6);
    phone::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(posted, std::vector<std::string>({"12"}));
    EXPECT_EQ(stackWhenPosted, 1u) << "posted after going back to the root";
    EXPECT_EQ(nav->topViewController(), home.get());
}

// The first preview is the home in the style: the city's header in the style's colour, and under
// it the month line. Whatever the colour (most are pale), the picture over the preview draws
// nothing on the header, and the month line stands out from its own ground.
TEST_F(ZRSkinScreensTest, EveryStylesPreviewShowsTheCityHeaderBareAndTheMonthLineLegible) {
    auto& service = ZRCalendarStyleService::sharedService();
    const auto styles = service.allCalendarStyles();
    ASSERT_GT(styles.size(), 10u);
    auto luminance = [](const phone::Color& c) {
        auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
    };
    for (const auto& style : styles) {
        SCOPED_TRACE(style.cityName.value_or("?"));
        auto detail = std::make_shared<ZRSkinDetailViewController>();
        detail->style = style;
        nav->pushViewController(detail, false);
        advance(0.5);
        phone::View& preview = *detail->firstView();
        auto shot = preview.snapshotImage(2, true);
        phone::View& overlay = *preview.subviews().back();
        overlay.setHidden(true);
        auto bare = preview.snapshotImage(2, true);
        overlay.setHidden(false);
        ASSERT_TRUE(shot && bare);
        phone::testing::keepLook(shot, "skin-preview-" + style.cityPinyin.value_or("?"));
        const int header = int(108 * detail->previewScale() * 2), w = shot->pixelWidth();
        int covered = 0;
        for (int y = 0; y < header; ++y)
            for (int x = 0; x < w; ++x)
                if (!phone::test::pixelIs(*shot, x, y, bare->pixelColor(x, y), 2)) ++covered;
        EXPECT_EQ(covered, 0) << "pixels of the header drawn over";
        // The month line: the band under the header, its ground the band's middle shade, its
        // text the pixels farthest from it.
        std::vector<double> shades;
        for (int y = header; y < header + int(36 * detail->previewScale() * 2); ++y)
            for (int x = 0; x < w; ++x) shades.push_back(luminance(shot->pixelColor(x, y)));
        std::sort(shades.begin(), shades.end());
        const double ground = shades[shades.size() / 2];
        const double text = std::fabs(shades.front() - ground) > std::fabs(shades.back() - ground) ? shades.front()
                                                                                                 : shades.back();
        EXPECT_GE((std::max(ground, text) + 0.05) / (std::min(ground, text) + 0.05), 4.5);
        nav->popViewControllerAnimated(false);
        advance(0.5);
    }
}

TEST_F(ZRSkinScreensTest, TheStyleInUseCannotBeAppliedAgain) {
    auto& service = ZRCalendarStyleService::sharedService();
    service.setCalendarStyle(*service.styleWithCityId("12"));
    auto detail = std::make_shared<ZRSkinDetailViewController>();
    detail->style = *service.styleWithCityId("12");
    nav->pushViewController(detail, false);
    advance(0.5);
    EXPECT_EQ(*detail->applyButton()->titleForState(phone::ControlStateNormal), ZRSkinDetailViewController::kInUseTitle);
    int posts = 0;
    auto token = phone::NotificationCenter::defaultCenter().addObserver(kZRCalendarChangeStyleNotification.name(),
                                                                      [&](const phone::Notification&) { ++posts; });
    tapView(*detail->applyButton());
    advance(0.5);
    phone::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(nav->topViewController(), detail.get());
}

}  // namespace
