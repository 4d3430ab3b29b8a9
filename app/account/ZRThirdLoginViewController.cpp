/*
 * Offers login through three social platforms, a visitor trial, and the way to the phone screen. A
 * platform login asks the share kit for the user, turns that into request parameters, posts them,
 * stores the returned token and user, and then opens the profile completion or returns to the
 * root. The trial skips the platform step and also keeps its token as the visitor token. That
 * stored token links the paths: it triggers the overwrite warning, goes along with the next
 * platform login and is removed once that succeeds.
 */
#include "app/account/ZRThirdLoginViewController.h"

#include "app/Category/DictionaryHelper.h"
#include "app/Category/StringHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRInputRule.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/Foundation/ZRVisitorToken.h"
#include "app/Services/ZRAnalysisService.h"
#include "app/account/ZRAccountParts.h"
#include "app/account/ZRCompleteInfoViewController1.h"
#include "app/account/ZRPhoneLoginViewController.h"
#include "app/account/ZRTopTipsView.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/Screen.h"

namespace {
// The last code point of a UTF-8 text (empty for an empty text).
std::string thirdLoginLastCharacter(const std::string& text) {
    // An empty text must leave here, because size() - 1 would wrap around to a huge index.
    if (text.empty()) return {};
    // UTF-8 continuation bytes have the form 10xxxxxx, so the loop steps back to the byte that
    // starts the character. For "a中" (61 E4 B8 AD) it goes from index 3 to 1 and returns "中".
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    return text.substr(i);
}
// Incomplete means that the flag is present and is false or numeric 0. A missing user, a missing
// flag or a flag of another type, such as the string "0", counts as complete.
bool thirdLoginIsIncomplete(const phone::Json& reply) {
    auto userinfo = DictionaryHelper::zr_dictionaryForKey(reply, "userinfo");
    if (!userinfo || !userinfo->contains("iscompleteinfo")) return false;
    const phone::Json& v = (*userinfo)["iscompleteinfo"];
    return (v.is_boolean() && !v.get<bool>()) || (v.is_number() && v.get<double>() == 0);
}
void thirdLoginAnnounce(int isNewUser) {
    const phone::Json info = {{"isNewUser", isNewUser}};
    // The same info travels both as the notification's object and as its user info, so an observer
    // can read either.
    phone::NotificationCenter::defaultCenter().post(kZRLoginSucceedNotification, std::any(info), info);
}
// The reply's login state and user stored and the user set; nullptr when the reply holds no
// user or no token as text (a session without one would be logged out at its first call) or
// the user could not be set.
std::shared_ptr<ZRUser> thirdLoginStoreReply(const phone::Json& reply) {
    const auto found = reply.is_object() ? reply.find("token") : reply.end();
    // Only a JSON string counts as a token: a numeric one yields the empty text and is refused
    // below.
    const std::string token = reply.is_object() && found != reply.end() && found->is_string() ? found->get<std::string>() : "";
    auto userinfo = DictionaryHelper::zr_dictionaryForKey(reply, "userinfo");
    if (token.empty() || !userinfo) {
        phone::Logger::shared().error(token.empty() ? "登录回复没有可用的 token, 不予登录" : "登录回复没有 userinfo, 不予登录");
        return nullptr;
    }
    auto user = ZRUser::fromJson(*userinfo);
    if (!user) return nullptr;
    // Set before setUser, so the user handed over already carries its token;
    // saveVisitorUserInfoWith reads it from there as well.
    user->token = token;
    auto& data = ZRDataService::sharedService();
    data.saveLoginState(*userinfo, token);
    if (!data.setUser(user)) return nullptr;
    return user;
}
}  // namespace

ZRThirdLoginViewController::~ZRThirdLoginViewController() {
    // The observer added in viewDidLoad captures a plain this, so it must be gone before the
    // screen is.
    phone::NotificationCenter::defaultCenter().removeObserver(this);
}

void ZRThirdLoginViewController::viewDidLoad() {
    phone::ViewController::viewDidLoad();
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
    // Subviews stack in the order they are added: background, then the login buttons, then the
    // jumping figure on top.
    setUpBackground();
    setUpThirdWayLoginView();
    phone::NotificationCenter::defaultCenter().addObserver(
        kZRThirdLoginMonkeyJumpNotification, [this](const phone::Notification&) { monkeyJump(); }, nullptr, this);
    jumpView_ = ZRMonkeyJumpView::create(40, true, "login_ovel_third");
    view()->addSubview(jumpView_);
}

void ZRThirdLoginViewController::viewWillAppear(bool animated) {
    phone::ViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
    if (thirdWayLoginView_) thirdWayLoginView_->setNeedsLayout();  // the try-out title follows ZRloginfirstkey
}

void ZRThirdLoginViewController::setUpBackground() {
    const phone::Rect screen = phone::Screen::main().bounds();
    backgroundImageView_ = std::make_shared<phone::ImageView>(phone::imageNamed("background2.0"));
    const double k = screen.width() / 375;
    // The picture is enlarged on screens wider than 375 points (by 1.104 at 414) and not shrunk on
    // narrower ones, where it stays centred and its edges may lie outside.
    if (k > 1) backgroundImageView_->setTransform(phone::AffineTransform::scale(k, k));
    backgroundImageView_->setCenter(phone::Point(screen.midX(), screen.midY()));
    view()->addSubview(backgroundImageView_);
}

void ZRThirdLoginViewController::setUpThirdWayLoginView() {
    thirdWayLoginView_ = std::make_shared<ZRThirdWayLoginView>();
    thirdWayLoginView_->setFrame(phone::Rect(0, 0, phone::Screen::main().bounds().width(), 500));
    view()->addSubview(thirdWayLoginView_);
    // The blocks belong to a view that this screen owns, so a strong pointer in them would form a
    // cycle and keep both alive. shared_from_this needs the screen to be owned by a shared_ptr
    // already, which rules out calling this from a constructor.
    std::weak_ptr<ZRThirdLoginViewController> weak =
        std::static_pointer_cast<ZRThirdLoginViewController>(shared_from_this());
    auto openPhone = [weak](int64_t type) {
        auto self = weak.lock();
        if (!self || !self->navigationController()) return;
        auto phoneLogin = std::make_shared<ZRPhoneLoginViewController>();
        // 1 opens the login form, 0 the registration form.
        phoneLogin->defaultType = type;
        self->navigationController()->pushViewController(phoneLogin, true);
    };
    thirdWayLoginView_->phoneBtnClickBlock = [openPhone](phone::Button&) { openPhone(1); };
    thirdWayLoginView_->registerBtnClickBlock = [openPhone](phone::Button&) { openPhone(0); };
    thirdWayLoginView_->weixinBtnClickBlock = [weak](phone::Button&) {
        confirmOverwriteIfVisitor([weak] { if (auto self = weak.lock()) self->weixinLogin(); });
    };
    thirdWayLoginView_->weiboBtnClickBlock = [weak](phone::Button&) {
        confirmOverwriteIfVisitor([weak] { if (auto self = weak.lock()) self->weiboLogin(); });
    };
    thirdWayLoginView_->qqBtnClickBlock = [weak](phone::Button&) {
        confirmOverwriteIfVisitor([weak] { if (auto self = weak.lock()) self->qqLogin(); });
    };
    thirdWayLoginView_->clickTryOnButtonBlock = [weak](phone::Button&) {
        if (auto self = weak.lock()) self->probationLogin();
    };
}

void ZRThirdLoginViewController::monkeyJump() {
    if (jumpView_) jumpView_->animation();
}

// Runs proceed at once when there is no visitor token. Otherwise it asks, and proceed runs only if
// the user chooses to continue; the first button has no action of its own.
void ZRThirdLoginViewController::confirmOverwriteIfVisitor(std::function<void()> proceed) {
    if (!ZRVisitorToken::isStored()) {
        proceed();
        return;
    }
    auto alert = std::make_shared<ZRAlertView>(kOverwriteWarning, "不了", std::string("继续登录"), nullptr, proceed);
    // The alert's own backdrop tap is its cancel, here the overwriting login: make it decline.
    alert->removeActionsForControlEvents(phone::ControlEventTouchUpInside);
    // The alert stores this action, so holding the alert strongly in it would keep it alive for
    // good.
    std::weak_ptr<ZRAlertView> weakAlert = alert;
    alert->addAction(phone::ControlEventTouchUpInside, [weakAlert](phone::Control&) {
        if (auto a = weakAlert.lock()) a->dismiss();
    });
    alert->present();
}

void ZRThirdLoginViewController::weixinLogin() {
    // The numbers 1, 2 and 3 are sent as user_type and also select the fields in oauthParameters,
    // so both places must agree.
    platformLogin(phone::SharePlatform::WechatFamily, 1, ZRAnalysisEvent::LoginWeixinButtonClick);
}
void ZRThirdLoginViewController::weiboLogin() {
    platformLogin(phone::SharePlatform::SinaWeibo, 2, ZRAnalysisEvent::LoginWeiboButtonClick);
}
void ZRThirdLoginViewController::qqLogin() {
    platformLogin(phone::SharePlatform::QQFamily, 3, ZRAnalysisEvent::LoginQqButtonClick);
}

std::string ZRThirdLoginViewController::filterNickName(const std::string& input) {
    std::string name = input;
    // The emoji step runs only when the name fails the input rule and its last character is an
    // emoji.
    if (!ZRCardNameField::isInputRuleAndNumber(name) && ZRCardNameField::hasEmoji(thirdLoginLastCharacter(name)))
        name = ZRCardNameField::disable_emoji(name);
    // The name is kept whole when the cut yields nothing or an empty text, so this step cannot
    // empty it.
    if (auto cut = ZRCardNameField::getSubString(name, 20); cut && !cut->empty()) name = *cut;
    return name;
}

// The order matters: a name made up of emoji alone is empty after the first step and gets the
// default name before filtering. Decoding comes last, so "Tom%20Lee" is sent as "Tom Lee".
std::string ZRThirdLoginViewController::prepareNickName(const std::string& platformNickName) {
    std::string name = StringHelper::stringWithoutEmoji(platformNickName);
    if (name.empty()) name = kDefaultNickName;
    name = filterNickName(name);
    // Escapes that do not decode as UTF-8 are sent as they came.
    return StringHelper::urlDecodeString(name).value_or(name);
}

phone::Json ZRThirdLoginViewController::oauthParameters(const phone::SocialUser& user, int userType,
                                                        const std::string& nikeName) {
    phone::Json p = phone::Json::object();
    p["grant_type"] = "refresh_token";
    // For type 3 the id comes from the credential, for the other types from the user itself.
    p["openid"] = userType == 3 ? user.credential.uid : user.uid;
    p["access_token"] = user.credential.token;
    p["user_type"] = userType;
    p["nikeName"] = nikeName;
    if (userType == 1) {
        p["userFace"] = user.icon;
    } else if (userType == 3) {
        std::string face;
        // For type 3 the picture is the value of the last entry in the raw data. A string is used
        // as it is, null becomes empty, and another value is sent as its JSON text. Raw data that
        // is empty or not an object gives an empty userFace. Type 2 sends no userFace at all.
        if (user.rawData.is_object() && !user.rawData.empty()) {
            const phone::Json& last = user.rawData.back();
            face = last.is_string() ? last.get<std::string>() : (last.is_null() ? std::string() : last.dump());
        }
        p["userFace"] = face;
    }
    // Gender 0 becomes 1 and every other value 2; isNeedToCompleteInfo uses the same mapping.
    p["sex"] = user.gender == 0 ? 1 : 2;
    if (auto visitor = ZRVisitorToken::token()) p["visitor_token"] = *visitor;
    return p;
}

void ZRThirdLoginViewController::platformLogin(phone::SharePlatform platform, int userType, const char* event) {
    ZRAnalysisService::sharedService().recordEvent(event);
    phone::ProgressHUD::show();
    // The screen is held weakly while the platform asks the user, so it can be closed meanwhile.
    // Once the request is sent, the callbacks hold it strongly until the reply has been handled.
    std::weak_ptr<ZRThirdLoginViewController> weak =
        std::static_pointer_cast<ZRThirdLoginViewController>(shared_from_this());
    phone::ShareKit::shared().getUserInfo(
        platform,
        [weak, userType](const phone::SocialUser& user, const phone::ShareKit::Associate& associate) {
            auto self = weak.lock();
            if (!self) return;
            const phone::Json params = oauthParameters(user, userType, prepareNickName(user.nickname));
            ZRHTTPManager::sharedManager().POSTWithURL(
                ZRAppConfig::userAPIWithString("oauth.shtml"), params,
                [self, user, associate](const phone::Json& reply) {
                    phone::ProgressHUD::dismiss();
                    auto userinfo = DictionaryHelper::zr_dictionaryForKey(reply, "userinfo");
                    // Storing comes first: without a stored user and token there is no
                    // association, no change of screen, and the visitor token stays for another
                    // attempt.
                    if (!userinfo || !saveTokenAndUserInfoWith(reply)) {
                        ZRAccountParts::showSignInFailure();
                        return;
                    }
                    if (associate)
                        associate(DictionaryHelper::zr_stringForKey(*userinfo, "accountId").value_or(""), user, reply);
                    // The pointer is to the callback's own copy of the user and is used only
                    // during this call.
                    isNeedToCompleteInfo(self->navigationController(), reply, &user);
                    ZRVisitorToken::remove();
                    setProbationLogin();
                },
                [self](const phone::Error& error) {
                    phone::ProgressHUD::dismiss();
                    ZRTopTipsView::showWithTips(error.message, false);
                });
        },
        [](phone::ShareState, const phone::SocialUser*, const phone::Error*) { phone::ProgressHUD::dismiss(); });
}

void ZRThirdLoginViewController::probationLogin() {
    // A visitor who already has a token goes back to the root without registering a second time.
    if (ZRVisitorToken::isStored()) {
        if (auto* nav = navigationController()) nav->popToRootViewControllerAnimated(false);
        return;
    }
    phone::ProgressHUD::show();
    ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::LoginTryOutButtonClick);
    auto self = std::static_pointer_cast<ZRThirdLoginViewController>(shared_from_this());
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::userAPIWithString("register.shtml"), phone::Json{{"is_visitor", 1}},
        [self](const phone::Json& reply) {
            phone::ProgressHUD::dismiss();
            if (!saveVisitorUserInfoWith(reply)) {
                ZRAccountParts::showSignInFailure();
                return;
            }
            if (auto* nav = self->navigationController()) nav->popToRootViewControllerAnimated(false);
            auto& defaults = phone::UserDefaults::standard();
            // Written only when no value exists, so the "2" left by an earlier platform login is
            // not set back to "1".
            if (!defaults.stringForKey(kLoginFirstKey)) {
                defaults.setString(kLoginFirstKey, "1");
                defaults.synchronize();
            }
        },
        ZRAccountParts::showFailure);
}

bool ZRThirdLoginViewController::saveTokenAndUserInfoWith(const phone::Json& reply) {
    auto user = thirdLoginStoreReply(reply);
    if (!user) return false;
    // The login is announced here only for a complete profile. An incomplete one still returns
    // true, and the caller goes on to the completion screen.
    if (user->iscompleteinfo) thirdLoginAnnounce(0);
    return true;
}

bool ZRThirdLoginViewController::saveVisitorUserInfoWith(const phone::Json& reply) {
    auto user = thirdLoginStoreReply(reply);
    if (!user) return false;
    // Stored before the announcement, so observers of the login already find the visitor token.
    // From here on isStored reports a visitor.
    ZRVisitorToken::store(user->token);
    thirdLoginAnnounce(1);
    return true;
}

void ZRThirdLoginViewController::isNeedToCompleteInfo(phone::NavigationController* navigation, const phone::Json& reply,
                                                      const phone::SocialUser* thirdInfo) {
    if (!navigation) return;
    if (thirdLoginIsIncomplete(reply)) {
        auto step1 = std::make_shared<ZRCompleteInfoViewController1>();
        // Preselects the sex from the platform's data; without thirdInfo the next screen keeps its
        // own default.
        if (thirdInfo) step1->sex = thirdInfo->gender == 0 ? 1 : 2;
        navigation->pushViewController(step1, true);
        return;
    }
    navigation->popToRootViewControllerAnimated(false);
}

void ZRThirdLoginViewController::setProbationLogin() {
    auto& defaults = phone::UserDefaults::standard();
    // Overwrites whatever is stored, unlike the trial login, which leaves an existing value alone.
    defaults.setString(kLoginFirstKey, "2");
    defaults.synchronize();
}
