#pragma once
// The screen of a user without a session: login with a WeChat, Weibo or QQ account through the
// sharing kit, the phone login and registration, and the visitor (try-out) login. A successful
// login stores the login state, announces it (ZRLoginSucceedNotification) and goes on to the
// profile completion or back to the home screen. Pushed by the home screen without animation.
#include <functional>
#include <memory>

#include "app/account/ZRMonkeyJumpView.h"
#include "app/account/ZRThirdWayLoginView.h"
#include "phone/foundation/Json.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/services/ShareKit.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ViewController.h"

class ZRThirdLoginViewController : public phone::ViewController {
public:
    static constexpr const char* kLoginFirstKey = "ZRloginfirstkey";
    static constexpr const char* kDefaultNickName = "Zestrel人";
    static constexpr const char* kOverwriteWarning = "如果账号已存在，本地数据将会被覆盖，确定登录？";

    ~ZRThirdLoginViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    void monkeyJump();
    void weixinLogin();
    void weiboLogin();
    void qqLogin();
    void probationLogin();

    // The platform nickname made fit: emoji removed (empty gives "Zestrel人"), characters
    // outside the name rule dropped when it ends in an emoji, cut to 20 GB18030 bytes (with the
    // limit's toast), percent escapes decoded.
    static std::string prepareNickName(const std::string& platformNickName);
    static std::string filterNickName(const std::string& name);
    // The fields of "oauth.shtml" for a platform user (user_type 1 WeChat, 2 Weibo, 3 QQ).
    static phone::Json oauthParameters(const phone::SocialUser& user, int userType, const std::string& nikeName);

    // The stored login of an account: login state, current user, and the announcement when
    // the profile is complete. False (nothing stored) without a "userinfo" object or when the
    // user's database does not open.
    static bool saveTokenAndUserInfoWith(const phone::Json& reply);
    // The stored login of a visitor: the visitor token, the login state, the announcement (new).
    static bool saveVisitorUserInfoWith(const phone::Json& reply);
    // Profile step 1 (sex preset from the platform user when given) for an incomplete profile,
    // else back to the home screen.
    static void isNeedToCompleteInfo(phone::NavigationController* navigation, const phone::Json& reply,
                                     const phone::SocialUser* thirdInfo);
    static void setProbationLogin();
    // The warning before an account login replaces a visitor's data: "继续登录" proceeds; "不了"
    // and a tap outside the box only close it (a dismissal must not overwrite data). Without a
    // visitor token the login proceeds at once.
    static void confirmOverwriteIfVisitor(std::function<void()> proceed);

    ZRThirdWayLoginView* thirdWayLoginView() const { return thirdWayLoginView_.get(); }
    ZRMonkeyJumpView* jumpView() const { return jumpView_.get(); }
    phone::ImageView* backgroundImageView() const { return backgroundImageView_.get(); }

private:
    void platformLogin(phone::SharePlatform platform, int userType, const char* event);
    void setUpBackground();
    void setUpThirdWayLoginView();

    std::shared_ptr<phone::ImageView> backgroundImageView_;
    std::shared_ptr<ZRThirdWayLoginView> thirdWayLoginView_;
    std::shared_ptr<ZRMonkeyJumpView> jumpView_;
};
