/*
 * Tests login, registration and password reset by phone number, three forms that share one screen.
 * openPhone chooses the form shown first, and switchForms lets the change to another one finish
 * before the next tap. Each form checks its fields itself and shows a tip for the first fault;
 * what passes goes to the API double, whose recorded requests are compared. A stored visitor token
 * changes the course of a login, and an incomplete profile leads to a further screen instead of
 * home. The tests also pin what is logged, and whether as a warning or an error.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/account/ZRCompleteInfoViewController1.h"
#include "app/account/ZRPhoneLoginViewController.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/UserDefaults.h"
#include "tests/app/account/LoginFixture.h"

using zestrel::testing::ApiDouble;
using Json = phone::Json;

namespace {
class PhoneLoginTest : public zestrel::testing::LoginTest {
protected:
    // defaultType 0 opens the registration form and 1 the login form. It is set before the push,
    // because the screen reads it when it builds its first state.
    std::shared_ptr<ZRPhoneLoginViewController> openPhone(int64_t defaultType) {
        auto screen = std::make_shared<ZRPhoneLoginViewController>();
        screen->defaultType = defaultType;
        nav->pushViewController(screen, false);
        window->layoutIfNeeded();
        advance(0);
        return screen;
    }
    // A switch between forms: the scale-and-fade runs out and the state settles.
    void switchForms() { advance(ZRPhoneLoginViewController::kShowSeconds + 0.1); }
    const std::string login = ApiDouble::userAPI("login.shtml");
    const std::string code = ApiDouble::userAPI("getvercode.shtml");
    const std::string reg = ApiDouble::userAPI("register.shtml");
    const std::string reset = ApiDouble::userAPI("resetpw.shtml");
    // From its call on, the lines logged as warnings.
    void collectWarnings() {
        // The sink is called for lines of every level, so it filters for warnings itself.
        phone::Logger::shared().addCallbackSink([this](phone::Logger::Level level, const std::string& m) {
            if (level == phone::Logger::Level::Warn) warnings.push_back(m);
        });
    }
    // Looks for a part of a line, so the tests need not repeat the whole log text.
    bool warned(const std::string& text) const {
        return std::any_of(warnings.begin(), warnings.end(), [&](const std::string& w) { return w.find(text) != std::string::npos; });
    }
    std::vector<std::string> warnings;
};
}  // namespace

TEST(PhoneNumberRule, ElevenDigitsStartingWithOneAndAKnownSecondDigit) {
    struct Case { const char* phone; bool ok; };
    // Second digits 3, 4 and 8 pass, while 2 and 6 fail. The two cases with a bar guard against a
    // pattern such as [3|4], where the bar is an ordinary member of the set and not an "or". The
    // rest are one digit short, one too long, ending in a letter, and empty.
    const Case cases[] = {{"13800000000", true}, {"14712345678", true}, {"18912345678", true},
                          {"12800000000", false}, {"16800000000", false}, {"1|800000000", false},
                          {"1|8000000000", false}, {"1380000000", false}, {"138000000001", false},
                          {"1380000000a", false}, {"", false}};
    for (const Case& c : cases) EXPECT_EQ(ZRPhoneLoginViewController::verifyPhoneNumber(c.phone), c.ok) << c.phone;
}

TEST_F(PhoneLoginTest, FieldRulesCutThePhoneAndCodeAndRefuseChineseInThePassword) {
    auto screen = openPhone(0);
    ZRRegisterView& form = *screen->registerView();
    EXPECT_TRUE(form.closeBtn()->isHidden());
    // Twelve digits go in and the last is cut off, leaving eleven. The clear button appears as
    // soon as the field has text.
    type(*form.phoneNumberTF(), "138000000001");
    EXPECT_EQ(form.phoneNumberTF()->text(), "13800000000");
    EXPECT_FALSE(form.closeBtn()->isHidden());
    type(*form.smsTF(), "1234");
    // The code field holds four digits, so a fifth is refused and the first four stay.
    type(*form.smsTF(), "5");
    EXPECT_EQ(form.smsTF()->text(), "1234");
    type(*form.pwdTF(), "ab1!");
    // The Chinese character is refused by itself; what was typed before it remains.
    type(*form.pwdTF(), "跑");
    EXPECT_EQ(form.pwdTF()->text(), "ab1!");
    EXPECT_TRUE(form.pwdTF()->isSecureTextEntry());
    tapView(*form.eyeBtn());
    EXPECT_FALSE(form.pwdTF()->isSecureTextEntry());
    tapView(*form.closeBtn());
    EXPECT_EQ(form.phoneNumberTF()->text(), "");
    EXPECT_TRUE(form.closeBtn()->isHidden());
    // The registration form's code button: 122 × 46 at 375 points, rounded; the reset form's 47.
    EXPECT_DOUBLE_EQ(form.verCodeBtnWCon(), 122);
    EXPECT_DOUBLE_EQ(form.verCodeBtnHCon(), 46);
    EXPECT_DOUBLE_EQ(screen->resetPwdView()->verCodeBtnHCon(), 47);
}

TEST_F(PhoneLoginTest, FormsSwitchWithTheirTitlesAndTheBackButtonWalksTheStates) {
    auto screen = openPhone(1);
    // exchangeType tells how the present form was reached, not just which one it is. Here 0 is
    // login shown first, 4 registration from login, 5 login again after it, 6 reset, 7 login after
    // reset, and 2, below, registration shown first. Back undoes 4 and 6, and closes the screen
    // from 7 and 2.
    EXPECT_EQ(screen->exchangeType, 0);
    EXPECT_EQ(screen->titleLab()->text(), "登录");
    EXPECT_EQ(screen->phoneNumberLoginView()->alpha(), 1);
    tapView(*screen->phoneNumberLoginView()->registerBtn());
    switchForms();
    EXPECT_EQ(screen->exchangeType, 4);
    EXPECT_EQ(screen->titleLab()->text(), "注册");
    EXPECT_EQ(screen->registerView()->alpha(), 1);
    EXPECT_TRUE(screen->registerView()->isUserInteractionEnabled());
    EXPECT_EQ(screen->phoneNumberLoginView()->alpha(), 0);
    // The forms lie in the same screen, so one that has faded out must also stop taking touches.
    EXPECT_FALSE(screen->phoneNumberLoginView()->isUserInteractionEnabled());
    tapView(*screen->backBtn());
    switchForms();
    EXPECT_EQ(screen->exchangeType, 5);
    EXPECT_EQ(screen->titleLab()->text(), "登录");
    tapView(*screen->phoneNumberLoginView()->forgetBtn());
    switchForms();
    EXPECT_EQ(screen->exchangeType, 6);
    EXPECT_EQ(screen->titleLab()->text(), "找回密码");
    tapView(*screen->backBtn());
    switchForms();
    EXPECT_EQ(screen->exchangeType, 7);
    tapView(*screen->backBtn());
    advance(1);
    EXPECT_EQ(top(), home.get());

    auto opened = openPhone(0);  // the registration form first; back closes at once
    EXPECT_EQ(opened->exchangeType, 2);
    EXPECT_EQ(opened->titleLab()->text(), "注册");
    tapView(*opened->backBtn());
    advance(1);
    EXPECT_EQ(top(), home.get());
}

TEST_F(PhoneLoginTest, LoginChecksItsFieldsThenLogsInAndReturnsHome) {
    zestrel::testing::addPhoneAccount(api, "13800000000", "secret1");
    auto screen = openPhone(1);
    ZRPhoneNumberLoginView& form = *screen->phoneNumberLoginView();
    // The number is checked before the password: with both at fault, the tip is about the number.
    type(*form.phoneNumberTF(), "12800000000");
    tapView(*form.loginBtn());
    EXPECT_EQ(tip(), "请输入正确的手机号码!");
    settle();
    // setText replaces the wrong number; type would insert after the eleven digits already in the
    // field.
    form.phoneNumberTF()->setText("13800000000");
    tapView(*form.loginBtn());
    EXPECT_EQ(tip(), "请输入密码");
    settle();
    type(*form.pwdTF(), "wrong");
    tapView(*form.loginBtn());
    ASSERT_TRUE(waitForReply(login));
    EXPECT_EQ(tip(), "手机号或密码错误");
    EXPECT_EQ(top(), screen.get());
    settle();

    form.pwdTF()->setText("secret1");
    tapView(*form.loginBtn());
    // The refused attempt was the first request to this path, so the second reply is awaited with
    // a count of 2.
    ASSERT_TRUE(waitForReply(login, 2));
    // The comparison covers the whole object, so it also proves that no visitor_token is sent when
    // none is stored.
    EXPECT_EQ(api.lastRequest(login).params, (Json{{"phone", "13800000000"}, {"pw", "secret1"}}));
    EXPECT_EQ(top(), home.get());
    ASSERT_TRUE(ZRDataService::sharedService().user());
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_EQ(phone::UserDefaults::standard().stringForKey("ZRloginfirstkey"), "2");
}

// A user's own mistakes (a wrong password, a code asked for a number taken or unknown, a wrong
// code) are no fault of the app: the HTTP layer's line about each is a warning, no error.
TEST_F(PhoneLoginTest, TheUsersOwnMistakesAreLoggedAsWarnings) {
    zestrel::testing::addPhoneAccount(api, "13800000000", "secret1");
    // Collecting begins before the first request, since the sink sees only lines logged after it
    // was added.
    collectWarnings();
    auto screen = openPhone(1);
    ZRPhoneNumberLoginView& loginForm = *screen->phoneNumberLoginView();
    type(*loginForm.phoneNumberTF(), "13800000000");
    type(*loginForm.pwdTF(), "wrong");
    tapView(*loginForm.loginBtn());
    ASSERT_TRUE(waitForReply(login));
    EXPECT_EQ(tip(), "手机号或密码错误");
    EXPECT_TRUE(warned("login.shtml 失败") && warned("手机号或密码错误"));
    settle();

    tapView(*loginForm.forgetBtn());
    switchForms();
    ZRResetPwdView& resetForm = *screen->resetPwdView();
    // The reset form asks for a code for a number without an account, and the registration form
    // further down for one that has an account. The same endpoint refuses both, each with its own
    // message.
    type(*resetForm.phoneNumber(), "13912345678");
    tapView(*resetForm.verCodeBtn());
    ASSERT_TRUE(waitForReply(code));
    EXPECT_EQ(tip(), "该手机号未注册");
    EXPECT_TRUE(warned("该手机号未注册"));
    settle();

    // The second screen is pushed over the first, which stays beneath it on the stack.
    auto registration = openPhone(0);
    ZRRegisterView& registerForm = *registration->registerView();
    type(*registerForm.phoneNumberTF(), "13800000000");
    tapView(*registerForm.verCodeBtn());
    // Both forms ask the same endpoint for codes, so this is its second request.
    ASSERT_TRUE(waitForReply(code, 2));
    EXPECT_EQ(tip(), "该手机号已注册");
    EXPECT_TRUE(warned("该手机号已注册"));
    // googletest evaluates the streamed text only when the check fails, so front() is never read
    // from an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PhoneLoginTest, AVisitorIsWarnedBeforeThePhoneLoginAndItsTokenGoesAlong) {
    // The last argument leaves the profile incomplete, which sends the login to the further screen
    // at the end of this test.
    zestrel::testing::addPhoneAccount(api, "13800000000", "secret1", false);
    ZRVisitorToken::store("visitor-token");
    auto screen = openPhone(1);
    ZRPhoneNumberLoginView& form = *screen->phoneNumberLoginView();
    type(*form.phoneNumberTF(), "13800000000");
    type(*form.pwdTF(), "secret1");
    auto warning = [&]() -> ZRAlertView* {
        // The window is searched afresh on each call, so the lambda returns null once the alert
        // has gone.
        for (const auto& v : window->subviews())
            if (auto* a = dynamic_cast<ZRAlertView*>(v.get())) return a;
        return nullptr;
    };
    tapView(*form.loginBtn());
    advance(0.3);
    ASSERT_NE(warning(), nullptr);
    tap(phone::Point(10, 10));  // outside the box: declines
    advance(0.5);
    EXPECT_EQ(warning(), nullptr);
    // Declining leaves everything as it was: no request goes out, and the same form can be
    // submitted again.
    EXPECT_TRUE(api.requestsTo(login).empty());

    tapView(*form.loginBtn());
    advance(0.3);
    tapView(*warning()->cancelButton());  // "继续登录"
    ASSERT_TRUE(waitForReply(login));
    EXPECT_EQ(api.lastRequest(login).params["visitor_token"], "visitor-token");
    // The token has been handed to the account by this login, so it is no longer kept on the
    // phone.
    EXPECT_FALSE(ZRVisitorToken::isStored());
    EXPECT_TRUE(dynamic_cast<ZRCompleteInfoViewController1*>(top()));  // incomplete profile
    EXPECT_EQ(static_cast<ZRCompleteInfoViewController1*>(top())->sex, 0);
    // With the profile still incomplete the login is not announced yet; the earlier test with a
    // complete one expects one announcement.
    EXPECT_TRUE(announcements.empty());
}

TEST_F(PhoneLoginTest, RegistrationRequestsACodeCountsDownAndRegisters) {
    ZRVisitorToken::store("visitor-token");
    auto screen = openPhone(0);
    ZRRegisterView& form = *screen->registerView();
    tapView(*form.verCodeBtn());
    EXPECT_EQ(tip(), "请输入正确的手机号码!");
    EXPECT_TRUE(api.requestsTo(code).empty());
    settle();

    type(*form.phoneNumberTF(), "13912345678");
    tapView(*form.verCodeBtn());
    ASSERT_TRUE(waitForReply(code));
    // code_type is 0 for a registration and 1 for a reset, as the reset test shows.
    EXPECT_EQ(api.lastRequest(code).params, (Json{{"phone", "13912345678"}, {"code_type", 0}}));
    EXPECT_EQ(tip(), "发送验证码成功!");
    EXPECT_TRUE(form.verCodeBtn()->isHidden());
    EXPECT_FALSE(form.label()->isHidden());
    // waitForReply lets only half a second pass after the reply, so the label still shows the full
    // 60. The steps of 1, 58 and 1 seconds then add up to 60 and bring it to 59, 1 and 0.
    EXPECT_EQ(form.label()->text(), "重发(60 s)");
    advance(1);
    EXPECT_EQ(form.label()->text(), "重发(59 s)");
    advance(58);
    EXPECT_EQ(form.label()->text(), "重发(1 s)");
    EXPECT_TRUE(form.verCodeBtn()->isHidden());
    advance(1);
    EXPECT_EQ(form.label()->text(), "重发(0 s)");
    // At zero the label and the button change places and the timer is dropped, so a new code can
    // be asked for.
    EXPECT_TRUE(form.label()->isHidden());
    EXPECT_FALSE(form.verCodeBtn()->isHidden());
    EXPECT_EQ(form.verCodeBtn()->currentTitle(), "重新获取");
    EXPECT_FALSE(screen->myTimer());

    struct Check { const char* pwd; const char* code; const char* tip; };
    // Each entry passes the checks before the one it is meant for: no password, then no code, then
    // a code of three digits. The tips thus show the order of the checks, and none of the three
    // sends a request.
    for (const Check& c : {Check{"", "", "请输入密码!"}, Check{"pw2", "", "请输入验证码!"}, Check{"pw2", "123", "请输入四位验证码"}}) {
        form.pwdTF()->setText(c.pwd);
        form.smsTF()->setText(c.code);
        tapView(*form.registerBtn());
        EXPECT_EQ(tip(), c.tip);
        settle();
    }
    EXPECT_TRUE(api.requestsTo(reg).empty());

    form.pwdTF()->setText("pw2");
    form.smsTF()->setText(zestrel::testing::kAccountSmsCode);
    tapView(*form.registerBtn());
    ASSERT_TRUE(waitForReply(reg));
    // Registering takes the visitor token along without the warning that a login shows first.
    EXPECT_EQ(api.lastRequest(reg).params,
              (Json{{"phone", "13912345678"}, {"pw", "pw2"}, {"vercode", zestrel::testing::kAccountSmsCode},
                    {"visitor_token", "visitor-token"}}));
    EXPECT_EQ(tip(), "注册成功!");
    EXPECT_TRUE(dynamic_cast<ZRCompleteInfoViewController1*>(top()));
    EXPECT_FALSE(ZRVisitorToken::isStored());
    EXPECT_EQ(phone::UserDefaults::standard().stringForKey("ZRloginfirstkey"), "2");
}

TEST_F(PhoneLoginTest, ResetGoesByPostAndBringsTheLoginFormBack) {
    zestrel::testing::addPhoneAccount(api, "13700000000", "old-pw");
    ZRVisitorToken::store("visitor-token");
    auto screen = openPhone(1);
    tapView(*screen->phoneNumberLoginView()->forgetBtn());
    switchForms();
    ZRResetPwdView& form = *screen->resetPwdView();
    type(*form.phoneNumber(), "13700000000");
    tapView(*form.verCodeBtn());
    ASSERT_TRUE(waitForReply(code));
    // Type 1 marks the code as one for a reset, for which the number must already have an account.
    EXPECT_EQ(api.lastRequest(code).params["code_type"], 1);
    settle();
    type(*form.pwdTF(), "new-pw");
    // A wrong code is found by the server and not by the form, since it has the right length;
    // hence the wait for a reply.
    type(*form.smsTF(), "9999");
    tapView(*form.resetBtn());
    ASSERT_TRUE(waitForReply(reset));
    EXPECT_EQ(tip(), "验证码错误");
    settle();

    form.smsTF()->setText(zestrel::testing::kAccountSmsCode);
    tapView(*form.resetBtn());
    ASSERT_TRUE(waitForReply(reset, 2));
    const auto req = api.lastRequest(reset);
    EXPECT_EQ(req.method, "POST");
    // The password must stay in the body of the POST. In the path it could end up wherever request
    // addresses are logged.
    EXPECT_EQ(req.path.find("new-pw"), std::string::npos);
    // Unlike login and registration, the reset leaves out the visitor token, though one is stored.
    EXPECT_EQ(req.params, (Json{{"phone", "13700000000"}, {"pw", "new-pw"}, {"vercode", zestrel::testing::kAccountSmsCode}}));
    EXPECT_EQ(tip(), "重置成功");
    switchForms();
    // State 7 is the one the back button also gives from the reset form, so the screen goes on in
    // the same way after either.
    EXPECT_EQ(screen->exchangeType, 7);
    EXPECT_EQ(screen->titleLab()->text(), "登录");
    EXPECT_FALSE(ZRDataService::sharedService().user());  // a reset logs nobody in
    EXPECT_EQ(form.pwdTF()->text(), "new-pw");
    settle();

    ZRPhoneNumberLoginView& loginForm = *screen->phoneNumberLoginView();
    type(*loginForm.phoneNumberTF(), "13700000000");
    type(*loginForm.pwdTF(), "new-pw");
    tapView(*loginForm.loginBtn());
    advance(0.3);
    // The visitor token is still stored, so this login brings up the warning as well; its cancel
    // button is the one that goes on with the login.
    for (const auto& v : window->subviews())
        if (auto* a = dynamic_cast<ZRAlertView*>(v.get())) tapView(*a->cancelButton());
    ASSERT_TRUE(waitForReply(login));
    EXPECT_EQ(top(), home.get());
}

TEST_F(PhoneLoginTest, ServerErrorsAndNoNetworkShowTheirMessageAndKeepTheEntries) {
    auto screen = openPhone(0);
    ZRRegisterView& form = *screen->registerView();
    type(*form.phoneNumberTF(), "13912345678");
    api.failWithServerError(code, 1);
    tapView(*form.verCodeBtn());
    ASSERT_TRUE(waitForReply(code));
    EXPECT_FALSE(tip().empty());
    // The button staying visible shows that the countdown did not start, so the user can ask again
    // at once.
    EXPECT_FALSE(form.verCodeBtn()->isHidden());
    settle();
    phone::Reachability::shared().setStatus(phone::Reachability::Status::NotReachable);
    form.pwdTF()->setText("pw");
    form.smsTF()->setText("1234");
    tapView(*form.registerBtn());
    // Without a network the test waits for the tip itself and not for a request recorded by the
    // double. It leaves the wording open, but the HUD must be gone and the number kept.
    ASSERT_TRUE(waitFor([&] { return !tip().empty(); }));
    EXPECT_FALSE(phone::ProgressHUD::isVisible());
    EXPECT_EQ(form.phoneNumberTF()->text(), "13912345678");
    EXPECT_EQ(top(), screen.get());
    errors.clear();
}

TEST_F(PhoneLoginTest, AReplyWithoutATextTokenIsAFailedLoginWithItsMessage) {
    // The user information is complete in each reply, so the token alone can be what stops the
    // login.
    const Json userinfo = {{"accountId", "u-77"}, {"nickName", "跑者"}, {"iscompleteinfo", true}};
    auto screen = openPhone(1);
    ZRPhoneNumberLoginView& form = *screen->phoneNumberLoginView();
    type(*form.phoneNumberTF(), "13800000000");
    type(*form.pwdTF(), "secret1");
    size_t sent = 0;
    // The tokens are an object, an array, a boolean, null and empty text. The first four are not
    // text at all, and the last is text of no use as a token. Each comes inside a reply that
    // otherwise reports success.
    for (const Json& token : {Json::object({{"v", 1}}), Json::array({"t"}), Json(true), Json(nullptr), Json("")}) {
        // Token and user information are captured by value, because the handler runs later and
        // stays registered beyond the loop's own variable.
        api.on(login, [token, userinfo](const zestrel::testing::ApiRequest&) {
            zestrel::testing::ApiReply reply = zestrel::testing::ApiReply::ok(nullptr);
            reply.body["token"] = token;
            reply.body["userinfo"] = userinfo;
            return reply;
        });
        tapView(*form.loginBtn());
        // The count grows with each round, from 1 to 5, so a round cannot be satisfied by the
        // reply of the one before.
        ASSERT_TRUE(waitForReply(login, ++sent)) << token;
        EXPECT_EQ(tip(), "登录失败，请重试") << token;
        EXPECT_EQ(top(), screen.get()) << token;
        EXPECT_FALSE(ZRDataService::sharedService().user()) << token;
        EXPECT_TRUE(announcements.empty()) << token;
        settle();
    }
    // One line each in the log says why.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "登录回复没有可用的 token, 不予登录"), 5);
    errors.clear();
}
