// The home screen's city skin: it follows the city the game route reached until the user chooses
// a skin, comes back from the stored route without a request, and a chosen skin cross-fades in
// under covers of the old one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Category/ColorHelper.h"
#include "app/Foundation/ZRZestrelLoadingView.h"
#include "phone/foundation/AppFolders.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/AlertView.h"
#include "phone/ui/ImageView.h"
#include "tests/app/calendar/HomeFixture.h"
#include "tests/support/FullDisk.h"

using namespace zestrel::testing;

namespace {

class HomeSkinTest : public HomeTest {
protected:
    ZRCalendarStyleService& style() { return ZRCalendarStyleService::sharedService(); }
    // The current style's id, "" without one.
    std::string currentId() {
        auto current = style().currentStyle();
        return current ? current->cityId.value_or("") : std::string();
    }
    // The next appearance of the home screen, and the route request it sends.
    void appearAgain() {
        const size_t before = api.requestsTo(ApiDouble::userAPI("getRoute.shtml")).size();
        home->viewWillAppear(false);
        ASSERT_TRUE(phone::RunLoop::main().runUntil(
            [&] { return api.requestsTo(ApiDouble::userAPI("getRoute.shtml")).size() > before; }, 5));
        phone::RunLoop::main().runUntil([] { return false; }, 0.2);
    }
    static ZRCalendarStyle hangzhou() {
        ZRCalendarStyle s;
        s.cityId = "12";
        s.cityName = "杭州";
        s.cityImage = "calendar_city_hangzhou";
        s.calendarBackgroundColor = "E8F3E8";
        s.calendarMonthColor = "F4F9F4";
        s.calendarDayColor = "558B2F";
        return s;
    }
    template <typename T>
    T* onWindow() {
        for (const auto& v : window->subviews())
            if (auto* t = dynamic_cast<T*>(v.get())) return t;
        return nullptr;
    }
};

TEST_F(HomeSkinTest, TheSkinFollowsTheRoutesCityUntilTheUserChoosesOne) {
    showHome();
    EXPECT_EQ(currentId(), "0");
    setGameRouteCity(api, user->accountId, 12, "杭州");
    appearAgain();
    EXPECT_EQ(currentId(), "12");
    EXPECT_FALSE(style().useCustomStyle());  // the route's city is not stored as a choice
    EXPECT_EQ(home->view()->backgroundColor(), ColorHelper::colorWithHexString("E8F3E8"));
    EXPECT_EQ(home->backgroundView().backgroundColor(), ColorHelper::colorWithHexString("E8F3E8"));
    EXPECT_EQ(home->calendarView().backgroundColor(), ColorHelper::colorWithHexString("F4F9F4"));
    const phone::Image* skyline = home->backgroundView().bottomImage().get();
    EXPECT_EQ(skyline, phone::imageNamed("calendar_city_hangzhou").get());
    home->backgroundView().updateUI();  // the same skin keeps the picture it shows
    EXPECT_EQ(home->backgroundView().bottomImage().get(), skyline);
    EXPECT_EQ(home->backgroundView().imageView().image().get(), skyline);

    // A later start takes the stored route's city before any request.
    style().reset();
    api.failWithServerError(ApiDouble::userAPI("getRoute.shtml"));
    showHome();
    EXPECT_EQ(currentId(), "12");
    home->viewWillAppear(false);
    phone::RunLoop::main().runUntil([] { return false; }, 0.3);
    EXPECT_EQ(currentId(), "12");  // a failed request changes nothing
}

TEST_F(HomeSkinTest, AChosenSkinFadesInUnderTheOldOneAndTheRouteNoLongerChangesIt) {
    showHome();
    const phone::Color oldBackground = home->view()->backgroundColor();
    kZRCalendarChangeStyleNotification.post(hangzhou());
    advance(0.5);
    auto* loading = onWindow<ZRZestrelLoadingView>();
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->statusLabel()->text(), "换肤中...");
    std::weak_ptr<phone::View> overlay = loading->shared_from_this();
    advance(2.0);  // 2.5 s: the overlay fades out (from 2.3 s), the old skin still shows
    ASSERT_FALSE(overlay.expired());
    EXPECT_LT(overlay.lock()->alpha(), 1);
    EXPECT_EQ(currentId(), "0");
    EXPECT_EQ(home->view()->backgroundColor(), oldBackground);
    advance(0.15);  // 2.65 s: the new skin is applied under covers of the old one
    EXPECT_EQ(currentId(), "12");
    auto covers = [&] {
        size_t n = 0;
        for (phone::View* parent : {home->view().get(), static_cast<phone::View*>(&home->backgroundView()),
                                    static_cast<phone::View*>(&home->calendarView())})
            for (const auto& v : parent->subviews())
                if (auto* image = dynamic_cast<phone::ImageView*>(v.get()); image && image->bounds() == parent->bounds()) ++n;
        return n;
    };
    EXPECT_EQ(covers(), 3u);
    EXPECT_TRUE(dynamic_cast<phone::ImageView*>(home->calendarView().subviews().back().get()));  // on top
    EXPECT_EQ(home->view()->backgroundColor(), ColorHelper::colorWithHexString("E8F3E8"));
    advance(0.5);
    EXPECT_EQ(covers(), 0u);
    EXPECT_FALSE(onWindow<ZRZestrelLoadingView>());
    EXPECT_TRUE(style().useCustomStyle());
    auto stored = phone::AppFolders::readFile(
        phone::AppFolders::join(*ZRDataService::sharedService().currentUserPath(), ZRCalendarStyleService::kChoiceFileName));
    EXPECT_EQ(stored, R"({"cityId":"12"})");

    // Back to the default skin by choice: the route's city no longer moves it.
    ZRCalendarStyle plain;
    plain.cityId = "0";
    plain.calendarBackgroundColor = "F1F1F1";
    plain.calendarMonthColor = "FFFFFF";
    plain.calendarDayColor = "FFDF48";
    plain.cityImage = "calendar_city_default";
    kZRCalendarChangeStyleNotification.post(plain);
    advance(4);
    setGameRouteCity(api, user->accountId, 12, "杭州");
    appearAgain();
    EXPECT_EQ(currentId(), "0");
}

// Applying a skin on a full disk: it shows for this run, the user is told it was not kept, and no
// half-written choice is left; at the next start a temporary file a kill left at the rename goes
// (another file's stays) and the stored choice is read.
TEST_F(HomeSkinTest, ASkinAppliedOnAFullDiskIsToldAndLeftoversGoAtTheNextStart) {
    showHome();
    ASSERT_FALSE(style().useCustomStyle());
    {
        zestrel::testing::FullDisk full;
        kZRCalendarChangeStyleNotification.post(hangzhou());
        advance(3.5);
    }
    EXPECT_EQ(currentId(), "12");
    EXPECT_EQ(home->view()->backgroundColor(), ColorHelper::colorWithHexString("E8F3E8"));
    auto alerts = phone::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), ZRCalendarViewController::kStyleNotSavedText);
    alerts[0]->dismissWithClickedButtonIndex(0);
    advance(0.5);
    EXPECT_FALSE(style().useCustomStyle());
    const std::string folder = *ZRDataService::sharedService().currentUserPath();
    for (const auto& e : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(e.path().filename().string().find(ZRCalendarStyleService::kChoiceFileName), std::string::npos) << e.path();
    errors.clear();  // the refused writes were logged

    auto file = [&](const std::string& name) { return phone::AppFolders::join(folder, name); };
    kZRCalendarChangeStyleNotification.post(hangzhou());
    advance(3.5);
    ASSERT_TRUE(style().useCustomStyle());
    std::ofstream(file("calendar_style_info.tmp-999999-0")) << "{\"cityId\":";
    std::ofstream(file("game_map_info.tmp-999999-0")) << "x";
    style().reset();
    showHome();
    EXPECT_FALSE(std::filesystem::exists(file("calendar_style_info.tmp-999999-0")));
    EXPECT_TRUE(std::filesystem::exists(file("game_map_info.tmp-999999-0"))) << "not this service's";
    EXPECT_EQ(phone::AppFolders::readFile(file(ZRCalendarStyleService::kChoiceFileName)), R"({"cityId":"12"})");
    EXPECT_EQ(currentId(), "12");
}

}  // namespace
