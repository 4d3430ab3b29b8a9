/*
 * Covers logging in through WeChat, Weibo or QQ, or as a visitor, from the tap on the panel to the
 * stored session. A test queues the platform's outcome, taps a button, and then checks the request
 * sent to the server double, the user held by the data service and the screen on top. Two stored
 * values steer the flow between logins: the first-login key, which sets the try-out button, and
 * the visitor token, which makes a platform login ask before it overwrites data. Other tests cover
 * the mascot, nickname trimming, the alerts, the router and what a broken reply leaves in the
 * logs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRHUD.h"
#include "app/account/ZRCompleteInfoViewController1.h"
#include "app/account/ZRLogingAlterView.h"
#include "app/account/ZRMonkeyJumpView.h"
#include "app/account/ZRPhoneLoginViewController.h"
#include "app/account/ZRThirdLoginViewController.h"
#include "app/account/ZRWechatAlertView.h"
#include "app/Foundation/ZRHomeRouter.h"
#include "phone/ui/Application.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/AnimationDriver.h"
#include "tests/app/account/LoginFixture.h"

using zestrel::testing::ApiDouble;
using Json = phone::Json;

namespace {
class ThirdLoginTest : public zestrel::testing::LoginTest {
protected:
    // Pushes a new controller on each call, so a test that logs in twice gets a screen that has
    // read the current defaults. The push is not animated, and the layout pass puts the buttons in
    // place before they are tapped.
    std::shared_ptr<ZRThirdLoginViewController> openLogin() {
        auto login = std::make_shared<ZRThirdLoginViewController>();
        nav->pushViewController(login, false);
        window->layoutIfNeeded();
        advance(0);
        return login;
    }
    // Carries two ids and two pictures on purpose: uid against the credential's uid, and icon
    // against the raw figureurl_qq_2. The values differ, so a request shows which source the login
    // used for each platform.
    static phone::SocialUser platformUser(const std::string& nickname, int gender = 0) {
        phone::SocialUser u;
        u.uid = "platform-uid";
        u.nickname = nickname;
        u.icon = "https://img.example/face.png";
        u.gender = gender;
        u.rawData = Json{{"nickname", nickname}, {"figureurl_qq_2", "https://qq.example/q2.png"}};
        u.credential = {"credential-uid", "platform-access-token"};
        return u;
    }
    // A full account with a complete profile already linked to a platform user.
    std::string linkedAccount(const std::string& openid, int userType) {
        // The account starts as a phone account with its profile complete; the update then ties it
        // to the platform id, so a login with the same openid and user type finds it instead of
        // creating a new one.
        const std::string id = zestrel::testing::addPhoneAccount(api, "13900000001", "pw1", true);
        api.db().exec("UPDATE account_users SET openid = ?, user_type = ? WHERE accountId = ?", {openid, userType, id});
        return id;
    }
    // Looks only at the window's direct subviews and returns null when no alert is up, which tests
    // use to prove that one was dismissed. The pointer is not owned, so do not use it after the
    // alert has closed.
    ZRAlertView* alert() const {
        for (const auto& v : window->subviews())
            if (auto* a = dynamic_cast<ZRAlertView*>(v.get())) return a;
        return nullptr;
    }
    const std::string oauth = ApiDouble::userAPI("oauth.shtml");
    // The visitor login goes to the register address, marked by is_visitor, and not to the oauth
    // one. Requests of the two kinds can therefore be counted apart.
    const std::string visitorPath = ApiDouble::userAPI("register.shtml");
};
}  // namespace

TEST_F(ThirdLoginTest, PanelStylingAndTheTryOutTitleFollowTheFirstLoginKey) {
    auto login = openLogin();
    ZRThirdWayLoginView& panel = *login->thirdWayLoginView();
    EXPECT_EQ(panel.frame(), phone::Rect(0, 0, 375, 500));
    for (phone::Button* b : {panel.weixinBtn(), panel.weiboBtn(), panel.qqBtn()}) EXPECT_DOUBLE_EQ(b->layer()->cornerRadius(), 23);
    EXPECT_DOUBLE_EQ(panel.temCon(), 25);
    EXPECT_DOUBLE_EQ(panel.topCon(), 113);
    EXPECT_DOUBLE_EQ(panel.btnToImageViewCon(), 83);
    EXPECT_DOUBLE_EQ(panel.loginByPhoneBtn()->expandMargin(), 20);

    struct Case { const char* stored; const char* title; bool hidden; };
    // The key is absent before any login, "1" after a visitor login and "2" after a platform
    // login. The three cases are a first offer, a way back in, and no button.
    for (const Case& c : {Case{nullptr, "试用一下>", false}, Case{"1", "继续试用>", false}, Case{"2", "", true}}) {
        auto& d = phone::UserDefaults::standard();
        if (c.stored) d.setString(ZRThirdLoginViewController::kLoginFirstKey, c.stored);
        else d.removeObjectForKey(ZRThirdLoginViewController::kLoginFirstKey);
        // The button's title and visibility are worked out during layout. Without marking the
        // panel dirty, layoutIfNeeded could skip the pass and leave the previous case's title in
        // place.
        panel.setNeedsLayout();
        panel.layoutIfNeeded();
        EXPECT_EQ(panel.tryOnButton()->isHidden(), c.hidden) << (c.stored ? c.stored : "absent");
        if (!c.hidden) {
            EXPECT_EQ(panel.tryOnButton()->currentTitle(), c.title);
        }
    }
    // A block that is not set does nothing.
    panel.weiboBtnClickBlock = nullptr;
    // Calls the handler directly, so the check for an unset block is exercised whatever the button
    // itself would do.
    panel.weiboLoginClick(*panel.weiboBtn());
    EXPECT_TRUE(api.requests().empty());
}

TEST_F(ThirdLoginTest, MascotHopsTwiceAndEndsWhereItBegan) {
    auto jump = ZRMonkeyJumpView::create(40, false, "login_ovel_phone");
    window->addSubview(jump);
    EXPECT_DOUBLE_EQ(jump->frame().maxY(), 667 - ZRMonkeyJumpView::kBottomGap);
    EXPECT_DOUBLE_EQ(jump->ovalImageView()->frame().minY() - jump->monkeyImageView()->frame().maxY(), 8);
    advance(1);
    EXPECT_DOUBLE_EQ(jump->monkeyImageView()->frame().minY(), 20);  // no hop of its own
    // Each step sets where it goes at once and animates there; the next starts when it ends.
    jump->animation();
    // The frame holds the target of the running step, not the position on screen, so it reads 0
    // before any time has passed.
    EXPECT_DOUBLE_EQ(jump->monkeyImageView()->frame().minY(), 0);
    EXPECT_EQ(jump->ovalImageView()->transform(), phone::AffineTransform::scale(0.5, 0.5));
    const double steps[] = {ZRMonkeyJumpView::kUpSeconds, ZRMonkeyJumpView::kDownSeconds, ZRMonkeyJumpView::kUpSeconds};
    // Each value is the target of the step that has just begun. After the first rise ends, the
    // fall has already set 20; after the fall, the second rise sets 0; after that, the last fall
    // sets 20 again. The extra 0.01 seconds moves the clock just past each boundary.
    const double expected[] = {20, 0, 20};
    for (int i = 0; i < 3; ++i) {
        advance(steps[i] + 0.01);
        EXPECT_DOUBLE_EQ(jump->monkeyImageView()->frame().minY(), expected[i]) << i;
    }
    // A further second without change shows that no third hop follows.
    advance(1);
    EXPECT_DOUBLE_EQ(jump->monkeyImageView()->frame().minY(), 20);
    EXPECT_EQ(jump->ovalImageView()->transform(), phone::AffineTransform::identity());
}

TEST_F(ThirdLoginTest, WechatLoginSendsThePlatformProfileAndAnIncompleteAccountGoesToStepOne) {
    auto login = openLogin();
    // The outcome must be queued before the tap that consumes it. This nickname is nothing but
    // emoji, so cleaning leaves it empty and the fallback name is sent; gender 0 goes out as sex
    // 1.
    phone::ShareKit::shared().queueLoginOutcome(phone::ShareState::Success, platformUser("😀🎉", 0));
    tapView(*login->thirdWayLoginView()->weixinBtn());
    ASSERT_TRUE(waitFor([&] { return dynamic_cast<ZRCompleteInfoViewController1*>(top()); }));
    advance(1);

    const auto req = api.lastRequest(oauth);
    // Comparing the whole object also proves that nothing extra is sent, such as a visitor_token
    // when no visitor is stored.
    EXPECT_EQ(req.params, (Json{{"grant_type", "refresh_token"}, {"openid", "platform-uid"},
                                {"access_token", "platform-access-token"}, {"user_type", 1},
                                {"nikeName", "Zestrel人"}, {"userFace", "https://img.example/face.png"}, {"sex", 1}}));
    EXPECT_EQ(static_cast<ZRCompleteInfoViewController1*>(top())->sex, 1);
    auto user = ZRDataService::sharedService().user();
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->iscompleteinfo);
    EXPECT_TRUE(announcements.empty());  // the profile screens announce it
    EXPECT_EQ(phone::UserDefaults::standard().stringForKey("ZRloginfirstkey"), "2");
    ASSERT_EQ(phone::ShareKit::shared().associations().size(), 1u);
    EXPECT_EQ(phone::ShareKit::shared().associations()[0].accountId, user->accountId);
}

TEST_F(ThirdLoginTest, EachPlatformSendsItsOwnFieldsAndACompleteAccountReturnsHome) {
    struct Case { const char* name; int userType; const char* openid; std::optional<std::string> face; int gender; int sex; };
    // Weibo sends no picture, QQ takes its id from the credential and its picture from the raw
    // data, and WeChat uses the plain uid and icon. An empty optional means that the userFace key
    // must be missing, not blank.
    const Case cases[] = {
        {"weibo", 2, "platform-uid", std::nullopt, 1, 2},
        {"qq", 3, "credential-uid", std::string("https://qq.example/q2.png"), 2, 2},
        {"wechat", 1, "platform-uid", std::string("https://img.example/face.png"), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        linkedAccount(c.openid, c.userType);
        // Cleared on each pass, so that the size check below counts this login alone.
        announcements.clear();
        auto login = openLogin();
        phone::ShareKit::shared().queueLoginOutcome(phone::ShareState::Success, platformUser("跑步的猴子", c.gender));
        ZRThirdWayLoginView& panel = *login->thirdWayLoginView();
        tapView(c.userType == 1 ? *panel.weixinBtn() : c.userType == 2 ? *panel.weiboBtn() : *panel.qqBtn());
        // Waits for both signs, because the home screen and the announcement need not arrive at
        // the same moment.
        ASSERT_TRUE(waitFor([&] { return top() == home.get() && !announcements.empty(); }));
        const Json p = api.lastRequest(oauth).params;
        EXPECT_EQ(p["openid"], c.openid);
        EXPECT_EQ(p["user_type"], c.userType);
        EXPECT_EQ(p["sex"], c.sex);
        EXPECT_EQ(p["nikeName"], "跑步的猴子");
        EXPECT_EQ(p.contains("userFace"), c.face.has_value());
        if (c.face) {
            EXPECT_EQ(p["userFace"], *c.face);
        }
        ASSERT_EQ(announcements.size(), 1u);
        EXPECT_EQ(announcements[0], (Json{{"isNewUser", 0}}));
        ASSERT_TRUE(ZRDataService::sharedService().user());
        EXPECT_TRUE(ZRDataService::sharedService().user()->iscompleteinfo);
        // Each pass adds an account with the same phone number, so the previous one has to go
        // first.
        api.db().exec("DELETE FROM account_users");
        settle();
    }
}

TEST_F(ThirdLoginTest, AVisitorIsWarnedAndOnlyAnExplicitChoiceOverwritesTheData) {
    // The stored visitor token is what triggers the warning; the other tests log in through a
    // platform without one and see no alert.
    ZRVisitorToken::store("visitor-token");
    auto login = openLogin();
    ZRThirdWayLoginView& panel = *login->thirdWayLoginView();
    // "不了" and a tap outside the box both decline.
    for (bool outside : {false, true}) {
        tapView(*panel.weixinBtn());
        advance(0.3);
        ZRAlertView* warning = alert();
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->messageLabel()->text(), ZRThirdLoginViewController::kOverwriteWarning);
        if (outside) tap(phone::Point(10, 10));
        else tapView(*warning->confirmButton());
        advance(0.5);
        EXPECT_EQ(alert(), nullptr);
        EXPECT_FALSE(phone::ProgressHUD::isVisible());
    }
    // Checked after both refusals, so neither way of declining may have sent anything.
    EXPECT_TRUE(api.requestsTo(oauth).empty());

    tapView(*panel.weixinBtn());
    advance(0.3);
    ASSERT_NE(alert(), nullptr);
    tapView(*alert()->cancelButton());  // "继续登录"
    ASSERT_TRUE(waitFor([&] { return ZRDataService::sharedService().user() != nullptr; }));
    advance(1);
    // The visitor's token travels with the login request and is dropped locally once the login has
    // succeeded, so a later login no longer warns.
    EXPECT_EQ(api.lastRequest(oauth).params["visitor_token"], "visitor-token");
    EXPECT_FALSE(ZRVisitorToken::isStored());
    EXPECT_EQ(phone::UserDefaults::standard().stringForKey("ZRloginfirstkey"), "2");
}

TEST_F(ThirdLoginTest, TryOutLogsInAVisitorOnceAndComesBackToTheSameAccount) {
    auto login = openLogin();
    tapView(*login->thirdWayLoginView()->tryOnButton());
    ASSERT_TRUE(waitForReply(visitorPath));
    EXPECT_EQ(api.lastRequest(visitorPath).params, (Json{{"is_visitor", 1}}));
    EXPECT_EQ(top(), home.get());
    EXPECT_TRUE(ZRVisitorToken::isStored());
    // The token kept for the visitor is the session's own token, which is how the second try-out
    // finds the same account.
    EXPECT_EQ(ZRVisitorToken::token(), ZRDataService::sharedService().user()->token);
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_EQ(announcements[0], (Json{{"isNewUser", 1}}));
    EXPECT_EQ(phone::UserDefaults::standard().stringForKey("ZRloginfirstkey"), "1");

    login = openLogin();
    EXPECT_EQ(login->thirdWayLoginView()->tryOnButton()->currentTitle(), "继续试用>");
    tapView(*login->thirdWayLoginView()->tryOnButton());
    advance(0.5);
    EXPECT_EQ(top(), home.get());
    // The count is still one after two try-outs: the second used the stored token and did not
    // register another visitor.
    EXPECT_EQ(api.requestsTo(visitorPath).size(), 1u);
}

TEST_F(ThirdLoginTest, FailuresShowTheirMessageAndKeepTheSessionAsItWas) {
    auto login = openLogin();
    // The server refuses the platform's credentials.
    phone::SocialUser refused = platformUser("someone");
    // An empty access token makes the server double refuse the login, although the platform itself
    // reported success.
    refused.credential.token.clear();
    phone::ShareKit::shared().queueLoginOutcome(phone::ShareState::Success, refused);
    tapView(*login->thirdWayLoginView()->weixinBtn());
    ASSERT_TRUE(waitFor([&] { return !tip().empty(); }));
    EXPECT_EQ(tip(), "授权信息错误");
    // The next wait ends at any non-empty tip, so the old one must be gone first, or it would pass
    // at once on the wrong message.
    settle();
    // No network for the visitor login.
    phone::Reachability::shared().setStatus(phone::Reachability::Status::NotReachable);
    tapView(*login->thirdWayLoginView()->tryOnButton());
    ASSERT_TRUE(waitFor([&] { return !tip().empty(); }));
    EXPECT_FALSE(phone::ProgressHUD::isVisible());
    EXPECT_EQ(top(), login.get());
    EXPECT_FALSE(ZRDataService::sharedService().user());
    EXPECT_FALSE(ZRVisitorToken::isStored());
    settle();
    // A cancelled platform login only takes the HUD away.
    phone::Reachability::shared().setStatus(phone::Reachability::Status::ReachableViaWiFi);
    phone::ShareKit::shared().queueLoginOutcome(phone::ShareState::Cancel);
    tapView(*login->thirdWayLoginView()->qqBtn());
    advance(0.5);
    EXPECT_FALSE(phone::ProgressHUD::isVisible());
    // The single request is the refused one from the start. The visitor attempt uses another
    // address, and the cancelled login never got as far as the server.
    EXPECT_TRUE(api.requestsTo(oauth).size() == 1u);
    errors.clear();  // the HTTP layer logs the refused request
}

TEST_F(ThirdLoginTest, NickNamesLoseEmojiEscapesAndWhatGoesPastTwentyBytes) {
    struct Case { const char* in; const char* out; };
    // The limit counts a Chinese character as two and a letter as one, not in UTF-8 bytes: ten
    // characters (30 bytes in UTF-8) are kept whole, and 26 letters become 20. Percent escapes are
    // decoded, and a name left empty gets the fallback.
    const Case cases[] = {
        {"😀😀", "Zestrel人"},
        {"", "Zestrel人"},
        {"跑者😀", "跑者"},
        {"run%20fast", "run fast"},
        {"一二三四五六七八九十十一", "一二三四五六七八九十"},  // 22 bytes cut to 20
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
    };
    for (const Case& c : cases) EXPECT_EQ(ZRThirdLoginViewController::prepareNickName(c.in), c.out) << c.in;
    // Trimming a name that is too long also puts up this message, so prepareNickName is more than
    // a plain string function.
    EXPECT_EQ(hudText(), "最多只能输入10个汉字或20个字母~");
}

TEST_F(ThirdLoginTest, LoginPromptAndWechatAlertRunTheirBlockOnlyOnTheirButton) {
    int logins = 0, searches = 0;
    auto prompt = std::make_shared<ZRLogingAlterView>([&] { ++logins; });
    prompt->present();
    advance(0.3);
    tap(phone::Point(10, 10));  // the dimmed area
    advance(0.3);
    // The test's own shared_ptr keeps the prompt alive after it leaves the window, so it can still
    // be asked for its superview.
    EXPECT_EQ(prompt->superview(), nullptr);
    EXPECT_EQ(logins, 0);
    prompt = std::make_shared<ZRLogingAlterView>([&] { ++logins; });
    prompt->present();
    advance(0.3);
    EXPECT_EQ(prompt->confirmButton()->currentTitle(), "去登录");
    tapView(*prompt->confirmButton());
    advance(0.3);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(prompt->superview(), nullptr);

    auto wechat = std::make_shared<ZRWechatAlertView>([&] { ++searches; });
    wechat->present();
    advance(0.3);
    EXPECT_EQ(wechat->titleLabel()->text(), "微信号已复制");
    tapView(*wechat->cancelButton());  // "迟点再说"
    advance(0.3);
    EXPECT_EQ(searches, 0);
    wechat = std::make_shared<ZRWechatAlertView>([&] { ++searches; });
    wechat->present();
    advance(0.3);
    tapView(*wechat->confirmButton());
    advance(0.3);
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(wechat->superview(), nullptr);
}

TEST_F(ThirdLoginTest, TheHomeRouterOpensTheLoginOnceAndTheWechatAlert) {
    auto& router = ZRHomeRouter::shared();
    router.reset();
    EXPECT_TRUE(router.open(ZRRoute::Login{}));
    // The router reports success for a route that is already showing, so true does not mean that
    // something was pushed. The stack size of two, home and one login, settles that.
    EXPECT_TRUE(router.open(ZRRoute::Login{}));  // already on top: no second one
    advance(0.5);
    EXPECT_TRUE(dynamic_cast<ZRThirdLoginViewController*>(top()));
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    EXPECT_TRUE(router.open(ZRRoute::WechatAlert{}));
    advance(0.3);
    phone::Button* go = buttonTitled("前往微信");
    ASSERT_TRUE(go);
    tapView(*go);
    advance(0.3);
    EXPECT_EQ(phone::Application::shared().openedURLs().back(), "weixin://");
    EXPECT_FALSE(buttonTitled("前往微信"));
}

TEST_F(ThirdLoginTest, ACutReplyShowsTheGenericMessageAndNeitherTheScreenNorTheLogHoldsItsText) {
    const std::string logs = root + "/Logs";
    phone::Logger::shared().addFileSink(logs);
    std::vector<std::string> lines;
    phone::Logger::shared().addCallbackSink([&](phone::Logger::Level, const std::string& m) { lines.push_back(m); });
    // The visitor login's reply cut off in the middle: valid UTF-8, not JSON, the token inside.
    api.on(visitorPath, [](const zestrel::testing::ApiRequest&) {
        // The HTTP status is 200 and the text stops inside a key, so only the JSON parsing can
        // fail. The raw string literal keeps the quotes readable.
        return zestrel::testing::ApiReply::rawReply(
            200, "application/json", R"({"result":{"status":1},"data":{"token":"sess-4f2a9c-secret","userinfo":{"acc)");
    });
    auto login = openLogin();
    tapView(*login->thirdWayLoginView()->tryOnButton());
    ASSERT_TRUE(waitFor([&] { return !tip().empty(); }));
    EXPECT_EQ(tip(), ZRHTTPManager::kPOSTFailedMessage);
    EXPECT_EQ(top(), login.get());
    EXPECT_FALSE(ZRDataService::sharedService().user());
    // Flushed first, so that the files read below hold everything logged so far.
    phone::Logger::shared().flush();
    bool logged = false;
    for (const auto& l : lines) {
        // Searches for the beginning of the token only, so a shortened copy would be caught as
        // well.
        EXPECT_EQ(l.find("sess-4f2a9c"), std::string::npos) << l;
        if (l.find("register.shtml") != std::string::npos && l.find("HTTP 200") != std::string::npos) logged = true;
    }
    // Hiding the body must not hide the failure: some line still has to name the address and the
    // status.
    EXPECT_TRUE(logged);
    size_t files = 0;
    for (const auto& f : std::filesystem::directory_iterator(logs)) {
        ++files;
        std::ifstream in(f.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("sess-4f2a9c"), std::string::npos);
        // No group or other bit may be set: mode 0600 masked with 0077 gives 0 and passes, while
        // 0640 leaves 0040 and fails.
        EXPECT_EQ(f.status().permissions() & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                  std::filesystem::perms::none);
    }
    // Without this count, an empty directory would let the loop's checks pass unseen.
    EXPECT_EQ(files, 1u);
    // The directory is held to a looser rule, with only the bits for others checked: 0750 passes,
    // 0755 does not.
    EXPECT_EQ(std::filesystem::status(logs).permissions() & std::filesystem::perms::others_all, std::filesystem::perms::none);
    errors.clear();  // the refused reply is logged
}
