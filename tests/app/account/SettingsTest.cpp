/*
 * Drives the settings and contact screens by tapping their rows and checking what follows: cell
 * contents, the screen on top of the navigation stack, stored defaults, opened URLs, requests and
 * notifications. The settings tests reach their screen through the home router, while the contact
 * test pushes its controller directly. A tap only starts the work, so the tests let time pass with
 * advance, or poll with waitFor when a server reply decides the outcome, before they check a
 * result.
 */
#include <gtest/gtest.h>

#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRHTMLViewController.h"
#include "app/account/ZRContactCell.h"
#include "app/account/ZRContactViewController.h"
#include "app/account/ZRFeedbackViewController.h"
#include "app/account/ZRModifyInfoViewController.h"
#include "app/account/ZRSettingViewController.h"
#include "app/calendar/ZRCalendarRecordBaseView.h"
#include "app/Foundation/ZRHomeRouter.h"
#include "app/cards/ZRCardManageViewController.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/services/Pasteboard.h"
#include "phone/ui/Application.h"
#include "tests/app/account/LoginFixture.h"

using zestrel::testing::ApiDouble;
using Json = phone::Json;

namespace {
// Records notifications as they arrive, so a test can assert that none came too early and that
// none came twice.
class SettingsTest : public zestrel::testing::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        phone::NotificationCenter::defaultCenter().addObserver(kZRCalendarModeChangeNotification.name(), [this](const phone::Notification& n) {
            // A notification whose object is not a string still adds an empty entry, so an empty
            // modeChanges proves that nothing was posted at all.
            const auto* text = n.objectAs<std::string>();
            modeChanges.push_back(text ? *text : std::string());
        }, nullptr, this);
        phone::NotificationCenter::defaultCenter().addObserver(kZRLogoutNotification, [this](const phone::Notification&) {
            ++logouts;
        }, nullptr, this);
    }
    // Opens the screen by its route and takes whatever controller ends up last on the stack. The
    // cast gives null if that is another screen. The pause comes before the stack is read, and the
    // layout pass gives the table its cells before a test asks for them.
    std::shared_ptr<ZRSettingViewController> openSettings() {
        ZRHomeRouter::shared().reset();
        EXPECT_TRUE(ZRHomeRouter::shared().open(ZRRoute::Settings{}));
        advance(1);
        auto settings = std::dynamic_pointer_cast<ZRSettingViewController>(nav->viewControllers().back());
        if (settings) settings->tableview()->layoutIfNeeded();
        return settings;
    }
    // The cell of a row, scrolled into view.
    ZRSettingCell& cell(ZRSettingViewController& s, int row, int section) {
        // Both arguments must name an existing row, since the result is dereferenced and cast
        // without a check. Cells are reused, so finish with one reference before asking for a row
        // further away.
        s.tableview()->scrollToRowAtIndexPath(phone::IndexPath(row, section), phone::TableViewScrollPosition::Middle, false);
        s.tableview()->layoutIfNeeded();
        return static_cast<ZRSettingCell&>(*s.tableview()->cellForRowAtIndexPath(phone::IndexPath(row, section)));
    }
    // Takes any table, so the contact test uses it too. The closing second lets a pushed screen or
    // an alert settle before the caller looks for it.
    void tapRow(phone::TableView& table, int row, int section) {
        table.scrollToRowAtIndexPath(phone::IndexPath(row, section), phone::TableViewScrollPosition::Middle, false);
        table.layoutIfNeeded();
        tapView(*table.cellForRowAtIndexPath(phone::IndexPath(row, section)));
        advance(1);
    }
    std::vector<std::string> modeChanges;
    int logouts = 0;
};
}  // namespace

TEST_F(SettingsTest, RowsShowTheirOwnElementsAndRowHeightsScale) {
    auto s = openSettings();
    ASSERT_TRUE(s);
    phone::TableView& table = *s->tableview();
    EXPECT_EQ(s->numberOfSectionsInTableView(table), 6);
    // Indexed by section, ten rows in all. Section 3, for example, holds three: questions,
    // feedback and review.
    const int rows[6] = {1, 1, 2, 3, 2, 1};
    for (int section = 0; section < 6; ++section) EXPECT_EQ(s->numberOfRowsInSection(table, section), rows[section]);
    EXPECT_DOUBLE_EQ(*s->heightForRowAtIndexPath(table, phone::IndexPath(0, 0)), 75);
    EXPECT_DOUBLE_EQ(*s->heightForRowAtIndexPath(table, phone::IndexPath(0, 3)), 60);
    EXPECT_DOUBLE_EQ(*s->heightForFooterInSection(table, 4), 10);
    EXPECT_DOUBLE_EQ(*s->heightForFooterInSection(table, 1), 0.1);

    ZRSettingCell& mode = cell(*s, 0, 0);
    EXPECT_FALSE(mode.segment()->isHidden());
    EXPECT_TRUE(mode.titleLab()->isHidden());
    EXPECT_TRUE(mode.isArrowHidden());
    EXPECT_TRUE(mode.segment()->monthCalendarBtn()->isSelected());  // ZRCalendarMode absent
    // The mode found on opening is what leaving the screen later compares against; with no stored
    // value it is 0, the month view.
    EXPECT_EQ(s->oldCalendarMode(), 0);

    // Section comes first here, but cell() takes the row first, so the call below swaps the two.
    struct Row { int section, row; const char* title; bool lineHidden; };
    for (const Row& r : {Row{1, 0, "个人资料", true}, Row{2, 0, "卡片管理", false}, Row{2, 1, "闹钟管理", true},
                         Row{3, 0, "常见问题", false}, Row{3, 2, "给个好评", true}, Row{4, 0, "联系我们", false}}) {
        ZRSettingCell& c = cell(*s, r.row, r.section);
        EXPECT_EQ(c.titleLab()->text(), r.title);
        // The separator is hidden on the last row of a section: in section 2, row 0 keeps its line
        // and row 1 drops it.
        EXPECT_EQ(c.lineView()->isHidden(), r.lineHidden) << r.title;
        EXPECT_FALSE(c.isArrowHidden()) << r.title;
        EXPECT_TRUE(c.segment()->isHidden()) << r.title;  // no stray switch in a reused cell
        EXPECT_TRUE(c.versionLab()->isHidden()) << r.title;
    }
    ZRSettingCell& version = cell(*s, 1, 4);
    EXPECT_EQ(version.versionLab()->text(), "v" + ZRAppConfig::settings().shortVersion);
    EXPECT_TRUE(version.isArrowHidden());
    EXPECT_FALSE(cell(*s, 0, 5).loginoutView()->isHidden());
}

TEST_F(SettingsTest, LeavingPostsTheModeChangeOnlyWhenTheStoredModeDiffers) {
    auto s = openSettings();
    ZRCalendarSegment& segment = *cell(*s, 0, 0).segment();
    tapView(*segment.weekCalendarBtn());
    advance(0.4);
    // The choice is stored at the tap, before the screen is left; only the notification waits for
    // leaving.
    EXPECT_EQ(phone::UserDefaults::standard().integerForKey("ZRCalendarMode"), 1);
    EXPECT_TRUE(segment.weekCalendarBtn()->isSelected());
    EXPECT_DOUBLE_EQ(segment.indicatorView()->frame().minX(), segment.bounds().width() - 88);
    // Returning to month makes the stored mode equal to the opening one again, 0 to 1 to 0, so two
    // taps count as no change.
    tapView(*segment.monthCalendarBtn());
    advance(0.4);
    tapView(*s->backBtn());
    advance(1);
    EXPECT_TRUE(modeChanges.empty());  // back to the mode it opened with

    // A fresh controller takes its opening mode from the defaults, which the first half left on
    // month, so week is now a real difference.
    s = openSettings();
    tapView(*cell(*s, 0, 0).segment()->weekCalendarBtn());
    advance(0.4);
    EXPECT_TRUE(modeChanges.empty());  // nothing posted before leaving
    tapView(*s->backBtn());
    advance(1);
    EXPECT_EQ(modeChanges, std::vector<std::string>{"set_model"});
    EXPECT_EQ(top(), home.get());
}

TEST_F(SettingsTest, RowsOpenTheirScreens) {
    auto s = openSettings();
    tapRow(*s->tableview(), 0, 2);
    EXPECT_TRUE(dynamic_cast<ZRCardManageViewController*>(top()));
    // Each pushed screen is popped without animation, so that the next tap lands on the settings
    // table again.
    nav->popViewControllerAnimated(false);
    advance(1);
    tapRow(*s->tableview(), 1, 3);
    EXPECT_TRUE(dynamic_cast<ZRFeedbackViewController*>(top()));
    nav->popViewControllerAnimated(false);
    advance(1);
    tapRow(*s->tableview(), 0, 3);
    auto* questions = dynamic_cast<ZRHTMLViewController*>(top());
    ASSERT_TRUE(questions);
    EXPECT_EQ(questions->pageTitle, "常见问题");
    EXPECT_EQ(questions->targetUrl, ZRAppConfig::settings().productWebURL + "/question.html");
    nav->popViewControllerAnimated(false);
    advance(1);
    tapRow(*s->tableview(), 2, 3);
    // This row hands a URL to the application and pushes nothing, so no pop is needed before the
    // next tap.
    EXPECT_EQ(phone::Application::shared().openedURLs().back(), ZRAppConfig::settings().appReviewURL);
    tapRow(*s->tableview(), 0, 4);
    EXPECT_TRUE(dynamic_cast<ZRContactViewController*>(top()));
    errors.clear();  // the questions page is not served here
}

TEST_F(SettingsTest, LogoutAsksThenEndsTheSessionOrSaysItFailed) {
    logIn();
    // The client's token and the server double's token must match, or logout would not be tried as
    // this user.
    ZRHTTPManager::sharedManager().setToken("tok");
    api.addToken("tok", "u2001");
    auto s = openSettings();
    const std::string path = ApiDouble::userAPI("logout.shtml");
    // First pass: declining in the alert must not reach the server.
    tapRow(*s->tableview(), 0, 5);
    phone::Button* wrong = buttonTitled("点错了");
    ASSERT_TRUE(wrong);
    tapView(*wrong);
    advance(1);
    EXPECT_TRUE(api.requestsTo(path).empty());

    // A failure of another kind keeps the user logged in.
    api.failWithServerError(path, 1);
    tapRow(*s->tableview(), 0, 5);
    tapView(*buttonTitled("确认退出"));
    ASSERT_TRUE(waitFor([&] { return phone::ProgressHUD::status() == "退出登录失败"; }));
    // The counter still being 0 here is what lets the last pass wait for exactly 1.
    EXPECT_EQ(logouts, 0);
    advance(3);

    // A token the server no longer takes ends the session all the same.
    api.on(path, [](const zestrel::testing::ApiRequest&) { return zestrel::testing::ApiReply::status(0, "登录已失效"); });
    tapRow(*s->tableview(), 0, 5);
    tapView(*buttonTitled("确认退出"));
    // Status 0 is a refusal too, but this one must post the logout. The notification follows the
    // reply, hence the wait on the counter.
    ASSERT_TRUE(waitFor([&] { return logouts == 1; }));
    EXPECT_EQ(api.lastRequest(path).params["token"], "tok");
    errors.clear();  // the HTTP layer logs the failures
}

TEST_F(SettingsTest, ContactRowsCopyJoinOrOpenTheSite) {
    auto contact = std::make_shared<ZRContactViewController>();
    nav->pushViewController(contact, false);
    advance(0);
    phone::TableView& table = *contact->tableview();
    table.layoutIfNeeded();
    EXPECT_DOUBLE_EQ(*contact->heightForRowAtIndexPath(table, phone::IndexPath(0, 0)), 60);
    // Unlike cell() above, this does not scroll, so it works only for rows that the first layout
    // already shows.
    auto row = [&](int r) -> ZRContactCell& {
        return static_cast<ZRContactCell&>(*table.cellForRowAtIndexPath(phone::IndexPath(r, 0)));
    };
    EXPECT_EQ(row(2).titleLab()->text(), "新浪微博");
    EXPECT_EQ(row(4).desLabel()->text(), "");
    EXPECT_TRUE(row(4).lineView()->isHidden());
    EXPECT_FALSE(row(3).lineView()->isHidden());
    row(0).layoutIfNeeded();
    EXPECT_DOUBLE_EQ(row(0).titleLab()->font().pointSize(), 17);

    // Copying and joining leave the contact screen on top, so these rows can be tapped one after
    // another. The website row pushes a page over the table and therefore comes last.
    tapRow(table, 2, 0);
    EXPECT_EQ(phone::Pasteboard::general().string(), "Zestrel");
    EXPECT_EQ(tip(), "已保存到剪切板");
    tapRow(table, 1, 0);
    // The group number and key come from the configuration; the test pins the rest of the URL,
    // including the order of its parameters.
    const std::string qq = phone::Application::shared().openedURLs().back();
    EXPECT_EQ(qq, "mqqapi://card/show_pslcard?src_type=internal&version=1&uin=" + ZRAppConfig::settings().qqGroupNumber +
                      "&key=" + ZRAppConfig::settings().qqGroupKey + "&card_type=group&source=external");
    tapRow(table, 4, 0);
    auto* site = dynamic_cast<ZRHTMLViewController*>(top());
    ASSERT_TRUE(site);
    EXPECT_EQ(site->pageTitle, "官网");
    errors.clear();  // the site is not served here
}
