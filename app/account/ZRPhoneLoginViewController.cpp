/*
 * Runs login, registration and password reset as three forms stacked in the same frame, with one
 * of them active once a switch has settled. exchangeType records how the active form was reached
 * and so decides what the back button does. A switch animates both layers through showView and
 * hideView, and animationDidStop then fixes the final alpha and touch state. The forms report
 * button presses through blocks, which lead to input checks and then to a POST. Registration and
 * reset share one countdown, held by myTimer_ together with the current button and label.
 */
#include "app/account/ZRPhoneLoginViewController.h"

#include "app/Category/ColorHelper.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRCABasicAnimation.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRVisitorToken.h"
#include "app/account/ZRAccountParts.h"
#include "app/account/ZRThirdLoginViewController.h"
#include "app/account/ZRTopTipsView.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/foundation/Unicode.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Keyboard.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/Screen.h"
#include "phone/ui/TapGestureRecognizer.h"

namespace {
const char* const kPhoneLoginInvalidPhone = "请输入正确的手机号码!";

// Login and registration send the visitor token along, so it may be removed only after one of them
// has succeeded and its reply is stored.
void phoneLoginFinishAccountLogin() {
    ZRVisitorToken::remove();
    ZRThirdLoginViewController::setProbationLogin();
}

// What the registration and the reset forms lack before they may go, or nullptr.
const char* phoneLoginCodeFormProblem(const std::string& phone, const std::string& pwd, const std::string& code,
                                      const char* invalidPhone) {
    // The first failing check wins, so the user sees one message at a time, in the order phone,
    // password, code. The returned pointer is a literal or the caller's own `invalidPhone`, so
    // nobody has to free it.
    if (!ZRPhoneLoginViewController::verifyPhoneNumber(phone)) return invalidPhone;
    if (pwd.empty()) return "请输入密码!";
    if (code.empty()) return "请输入验证码!";
    // Only the length is tested, in UTF-16 units; whether the code is right is left to the server.
    if (phone::unicode::utf16Length(code) != ZRPhoneFormView::kCodeLength) return "请输入四位验证码";
    return nullptr;
}

// One half of a form's entrance or exit: the scale or the opacity from one value to another.
std::shared_ptr<ZRCABasicAnimation> phoneLoginFormAnimation(const char* keyPath, double from, double to, double seconds) {
    auto animation = ZRCABasicAnimation::create(keyPath);
    animation->setDefaultAnimationAttr();
    // Set after the default attributes, so these values and the duration win over whatever the
    // defaults contain.
    animation->fromValue = phone::LayerValue(from);
    animation->toValue = phone::LayerValue(to);
    animation->duration = seconds;
    return animation;
}
}  // namespace

ZRPhoneLoginViewController::~ZRPhoneLoginViewController() {
    // The keyboard observers are registered under `this` and one of them captures it bare, so they
    // must be gone before the object is.
    phone::NotificationCenter::defaultCenter().removeObserver(this);
}

phone::Rect ZRPhoneLoginViewController::formFrame() const {
    const double w = phone::Screen::main().bounds().width();
    // The top offset scales with the width (60 at 375, about 66 at 414), while the height stays at
    // 500.
    return phone::Rect(0, 60 * w / 375, w, 500);
}

void ZRPhoneLoginViewController::viewDidLoad() {
    phone::ViewController::viewDidLoad();
    phone::View& root = *view();
    const double w = phone::Screen::main().bounds().width();
    background_ = std::make_shared<ZRLoginBackGroundView>(root.bounds());
    root.addSubview(background_);

    backBtn_ = ZRAccountParts::addBackButton(root, [this] { bcakBtnClick(); });
    titleLab_ = ZRAccountParts::addTitle(root, w, "");

    // All three forms are created hidden, and one is revealed below. They must exist before that
    // choice, and fullViewClick later uses all of them without a null check.
    setUpPhoneNumberLoginView();
    setUpRegisterView();
    setUpResetView();
    // defaultType is read here once, so it has to be set before the view loads: 1 opens the login
    // form, any other value the registration form.
    phone::View& first = defaultType == 1 ? static_cast<phone::View&>(*phoneNumberLoginView_)
                                          : static_cast<phone::View&>(*registerView_);
    first.setAlpha(1);
    first.setUserInteractionEnabled(true);
    // 0 and 2 mark a form that the screen opened with, as opposed to one reached by a switch, so
    // the back button leaves the screen from either.
    exchangeType = defaultType == 1 ? 0 : 2;
    titleLab_->setText(defaultType == 1 ? "登录" : "注册");

    jumpView_ = ZRMonkeyJumpView::create(40, false, "login_ovel_phone");
    root.addSubview(jumpView_);

    auto& nc = phone::NotificationCenter::defaultCenter();
    nc.addObserver(phone::Keyboard::kWillShowNotification, [this](const phone::Notification&) { keyboardWillShow(); },
                   nullptr, this);
    nc.addObserver(phone::Keyboard::kWillHideNotification, [](const phone::Notification&) {}, nullptr, this);
}

void ZRPhoneLoginViewController::viewWillAppear(bool animated) {
    phone::ViewController::viewWillAppear(animated);
    // The screen has its own back button and title, so the navigation bar would double them.
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
}

void ZRPhoneLoginViewController::addHiddenForm(const std::shared_ptr<phone::View>& form) {
    form->setFrame(formFrame());
    // Both settings are needed: alpha 0 hides the form, and disabled interaction keeps it from
    // taking touches meant for the active form in the same frame.
    form->setAlpha(0);
    form->setUserInteractionEnabled(false);
    view()->addSubview(form);
}

void ZRPhoneLoginViewController::setUpPhoneNumberLoginView() {
    phoneNumberLoginView_ = std::make_shared<ZRPhoneNumberLoginView>();
    addHiddenForm(phoneNumberLoginView_);
    // The controller owns the form and the form owns its blocks, so a shared pointer in a block
    // would close a cycle and neither would be freed. shared_from_this also requires that the
    // controller is already held by a shared pointer.
    std::weak_ptr<ZRPhoneLoginViewController> weak =
        std::static_pointer_cast<ZRPhoneLoginViewController>(shared_from_this());
    phoneNumberLoginView_->registerBtnClickBlock = [weak](phone::Button&) {
        auto self = weak.lock();
        if (!self) return;
        self->exchangeType = 4;
        self->exchangePhoneNumberToRegister();
        self->titleLab_->setText("注册");
    };
    phoneNumberLoginView_->forgetBtnClickBlock = [weak](phone::Button&) {
        auto self = weak.lock();
        if (!self) return;
        self->exchangePhoneNumberToResetPwd();
        self->titleLab_->setText("找回密码");
    };
    phoneNumberLoginView_->loginBtnClickBlock = [weak](phone::Button&, const std::string& phone, const std::string& pwd) {
        auto self = weak.lock();
        if (!self) return;
        self->loginByPhoneNumber(phone, pwd);
        self->titleLab_->setText("登录");
    };
}

void ZRPhoneLoginViewController::setUpRegisterView() {
    registerView_ = std::make_shared<ZRRegisterView>();
    addHiddenForm(registerView_);
    std::weak_ptr<ZRPhoneLoginViewController> weak =
        std::static_pointer_cast<ZRPhoneLoginViewController>(shared_from_this());
    // The 0 here, and the 1 in the reset form, goes to the server as code_type and also selects
    // the form whose label shows the countdown.
    registerView_->resendBtnClickBlock = [weak](phone::Button& button) {
        if (auto self = weak.lock()) self->getSMSCodeByPhoneNumber(self->registerView_->phoneNumberTF()->text(), 0, button);
    };
    registerView_->registerBtnClickBlock = [weak](phone::Button&, const std::string& phone, const std::string& pwd,
                                                  const std::string& code) {
        if (auto self = weak.lock()) self->registerWith(phone, pwd, code);
    };
}

void ZRPhoneLoginViewController::setUpResetView() {
    resetPwdView_ = std::make_shared<ZRResetPwdView>();
    addHiddenForm(resetPwdView_);
    std::weak_ptr<ZRPhoneLoginViewController> weak =
        std::static_pointer_cast<ZRPhoneLoginViewController>(shared_from_this());
    resetPwdView_->resendBtnClickBlock = [weak](phone::Button& button) {
        if (auto self = weak.lock()) self->getSMSCodeByPhoneNumber(self->resetPwdView_->phoneNumber()->text(), 1, button);
    };
    resetPwdView_->resetPwdBtnClickBlock = [weak](phone::Button&, const std::string& phone, const std::string& pwd,
                                                  const std::string& code) {
        // The form's block is the only link between the views and the request; the checks on the
        // three values happen in resetPwdWith.
        if (auto self = weak.lock()) self->resetPwdWith(phone, pwd, code);
    };
}

// --- switching forms

void ZRPhoneLoginViewController::exchangePhoneNumberToRegister() {
    // The numbers name a direction: 4 login to registration, 5 back again, 6 login to reset, 7
    // back again. animationDidStop turns each into the same pair of views, so a new switch needs a
    // number in both places and in bcakBtnClick.
    showView(*registerView_, 4);
    hideView(*phoneNumberLoginView_);
}
void ZRPhoneLoginViewController::exchangeRegisterToPhoneNumber() {
    showView(*phoneNumberLoginView_, 5);
    hideView(*registerView_);
}
void ZRPhoneLoginViewController::exchangePhoneNumberToResetPwd() {
    showView(*resetPwdView_, 6);
    hideView(*phoneNumberLoginView_);
}
void ZRPhoneLoginViewController::exchangeResetPwdToPhoneNumber() {
    showView(*phoneNumberLoginView_, 7);
    hideView(*resetPwdView_);
}

void ZRPhoneLoginViewController::showView(phone::View& shown, int32_t type) {
    // Set before the animation starts, so a press on the back button during the animation already
    // acts on the new form.
    exchangeType = type;
    auto scale = phoneLoginFormAnimation("transform.scale", 0.5, 1.0, kShowSeconds);
    scale->exchangeType = type;
    std::weak_ptr<ZRPhoneLoginViewController> weak =
        std::static_pointer_cast<ZRPhoneLoginViewController>(shared_from_this());
    // Called once: the removal in setCurrentState stops the animation a second time.
    auto fired = std::make_shared<bool>(false);
    // `type` is captured by value, so the callback settles the pair that this animation belongs to
    // even if exchangeType has changed since. The weak pointer keeps the animation from holding
    // the screen.
    scale->onStop = [weak, type, fired](bool) {
        if (*fired) return;
        *fired = true;
        if (auto self = weak.lock()) self->animationDidStop(type);
    };
    shown.layer()->addAnimation(scale, "transformAnimation");
    shown.layer()->addAnimation(phoneLoginFormAnimation("opacity", 0.0, 1.0, kShowSeconds), "opacityAnimation");
}

void ZRPhoneLoginViewController::hideView(phone::View& hidden) {
    // Changes only the look and has no callback. The hidden form's alpha and touch handling are
    // switched when the shown form's scale animation stops.
    hidden.layer()->addAnimation(phoneLoginFormAnimation("transform.scale", 1.0, 0.5, kHideSeconds), "transformAnimation");
    hidden.layer()->addAnimation(phoneLoginFormAnimation("opacity", 1.0, 0.0, kHideSeconds), "opacityAnimation");
}

void ZRPhoneLoginViewController::animationDidStop(int32_t type) {
    switch (type) {
        case 4: setCurrentStateWithShowView(*registerView_, *phoneNumberLoginView_); break;
        case 5: setCurrentStateWithShowView(*phoneNumberLoginView_, *registerView_); break;
        case 6: setCurrentStateWithShowView(*resetPwdView_, *phoneNumberLoginView_); break;
        case 7: setCurrentStateWithShowView(*phoneNumberLoginView_, *resetPwdView_); break;
        // 0 and 2 are set in viewDidLoad without an animation, so they need no case here.
        default: break;
    }
}

void ZRPhoneLoginViewController::setCurrentStateWithShowView(phone::View& show, phone::View& hide) {
    show.setFrame(formFrame());
    hide.setFrame(formFrame());
    show.setUserInteractionEnabled(true);
    show.setAlpha(1);
    hide.setAlpha(0);
    hide.setUserInteractionEnabled(false);
    // The animations go last: the final alpha is already in place by then, so removing them does
    // not let the old state show through.
    show.layer()->removeAllAnimations();
    hide.layer()->removeAllAnimations();
}

void ZRPhoneLoginViewController::bcakBtnClick() {
    switch (exchangeType) {
        // The user is on the login form, or on a registration form the screen opened with. For
        // example, opening at login gives 0, going to registration 4, back 5, and the next back
        // press leaves the screen.
        case 0: case 2: case 5: case 7:
            if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
            break;
        case 4:
            titleLab_->setText("登录");
            exchangeRegisterToPhoneNumber();
            break;
        case 6:
            titleLab_->setText("登录");
            exchangeResetPwdToPhoneNumber();
            break;
        default: break;
    }
}

// --- requests

bool ZRPhoneLoginViewController::verifyPhoneNumber(const std::string& text) {
    // The length test comes first, so reading text[0] and text[1] is within bounds. The second
    // digit must be 3, 4, 5, 7 or 8: a number starting with 13 goes on to the digit check, one
    // starting with 12 is refused.
    if (text.size() != 11 || text[0] != '1' || std::string("34578").find(text[1]) == std::string::npos) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

void ZRPhoneLoginViewController::getSMSCodeByPhoneNumber(const std::string& phone, int codeType, phone::Button& button) {
    if (!verifyPhoneNumber(phone)) {
        ZRTopTipsView::showWithTips(kPhoneLoginInvalidPhone, false);
        return;
    }
    phone::ProgressHUD::show();
    // The strong pointer keeps the screen, and with it the forms and the timer state, alive until
    // the reply arrives.
    auto self = std::static_pointer_cast<ZRPhoneLoginViewController>(shared_from_this());
    // The block gave a plain reference; the countdown must keep the button beyond this call, so
    // shared ownership is taken from the button itself.
    auto pressed = std::static_pointer_cast<phone::Button>(button.shared_from_this());
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::userAPIWithString("getvercode.shtml"), phone::Json{{"phone", phone}, {"code_type", codeType}},
        [self, pressed, codeType](const phone::Json&) {
            phone::ProgressHUD::dismiss();
            ZRTopTipsView::showWithTips("发送验证码成功!", true);
            // One countdown at a time: a new one replaces the running one, whose button returns.
            if (self->myTimer_) self->myTimer_->invalidate();
            // Pressing the same button again skips this, since that button is about to be hidden
            // anyway. A countdown moving from one form to the other gives the first form its
            // button back.
            if (self->currentCountDownBtn_ && self->currentCountDownBtn_ != pressed) {
                self->currentCountDownBtn_->setHidden(false);
                if (self->currentCountDownLabel_) self->currentCountDownLabel_->setHidden(true);
            }
            self->currentCountDownBtn_ = pressed;
            pressed->setHidden(true);
            ZRPhoneFormView& form = codeType != 0 ? static_cast<ZRPhoneFormView&>(*self->resetPwdView_)
                                                  : static_cast<ZRPhoneFormView&>(*self->registerView_);
            // The button was added above the label in the same frame, so the label becomes visible
            // only together with the hiding of the button.
            self->currentCountDownLabel_ = std::static_pointer_cast<phone::Label>(form.label()->shared_from_this());
            self->currentCountDownLabel_->setHidden(false);
            self->currentCountDownLabel_->setText("重发(" + std::to_string(kCountdownSeconds) + " s)");
            // The timer's block holds the screen strongly, so a screen that has been left lives on
            // until the countdown ends or the timer is replaced.
            self->myTimer_ = phone::Timer::scheduled(1, true, [self](phone::Timer&) { self->changeTitle(); });
            // The label already shows the full number, so the first tick, one second later, must
            // show one less.
            self->timeCount = kCountdownSeconds - 1;
        },
        ZRAccountParts::showFailure, ZRHTTPManager::Refusal::UsersInput);
}

void ZRPhoneLoginViewController::changeTitle() {
    // Shows the number first and then lowers it. Were kCountdownSeconds 3, the label would start
    // at 3, the ticks would show 2, 1 and 0, and the third tick would run on below to end the
    // countdown.
    if (currentCountDownLabel_) currentCountDownLabel_->setText("重发(" + std::to_string(timeCount) + " s)");
    if (timeCount != 0) {
        --timeCount;
        return;
    }
    timeCount = kCountdownSeconds - 1;
    if (currentCountDownBtn_) {
        currentCountDownBtn_->setHidden(false);
        currentCountDownBtn_->setTitle(std::string("重新获取"));
    }
    if (currentCountDownLabel_) currentCountDownLabel_->setHidden(true);
    // The timer held this screen; let both go.
    auto timer = std::move(myTimer_);
    // The move empties myTimer_ first, while the local pointer keeps the timer alive during
    // invalidate, as this code runs inside the timer's own callback.
    if (timer) timer->invalidate();
}

void ZRPhoneLoginViewController::loginByPhoneNumber(const std::string& phone, const std::string& pwd) {
    if (!verifyPhoneNumber(phone)) {
        ZRTopTipsView::showWithTips(kPhoneLoginInvalidPhone, false);
        return;
    }
    if (pwd.empty()) {
        ZRTopTipsView::showWithTips("请输入密码", false);
        return;
    }
    phone::Json params = {{"phone", phone}, {"pw", pwd}};
    // The field is present only when a visitor token exists; otherwise the request leaves it out.
    if (auto visitor = ZRVisitorToken::token()) params["visitor_token"] = *visitor;
    std::weak_ptr<ZRPhoneLoginViewController> weak =
        std::static_pointer_cast<ZRPhoneLoginViewController>(shared_from_this());
    // The request waits until confirmOverwriteIfVisitor calls back. `params` is copied into the
    // block because the `phone` and `pwd` references may be gone by then, and a screen closed in
    // the meantime sends nothing.
    ZRThirdLoginViewController::confirmOverwriteIfVisitor([weak, params] {
        if (auto self = weak.lock()) self->loginRequestParams(params);
    });
}

void ZRPhoneLoginViewController::loginRequestParams(const phone::Json& params) {
    phone::ProgressHUD::show();
    // Held strongly, so the navigation controller can still be asked for when the reply comes.
    auto self = std::static_pointer_cast<ZRPhoneLoginViewController>(shared_from_this());
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::userAPIWithString("login.shtml"), params,
        [self](const phone::Json& reply) {
            // Storing comes before everything else. If it fails, the user gets the failure
            // message, stays on this form, and the visitor token is kept for another try.
            const bool stored = ZRThirdLoginViewController::saveTokenAndUserInfoWith(reply);
            phone::ProgressHUD::dismiss();
            if (!stored) {
                ZRAccountParts::showSignInFailure();
                return;
            }
            ZRThirdLoginViewController::isNeedToCompleteInfo(self->navigationController(), reply, nullptr);
            phoneLoginFinishAccountLogin();
        },
        ZRAccountParts::showFailure, ZRHTTPManager::Refusal::UsersInput);
}

void ZRPhoneLoginViewController::registerWith(const std::string& phone, const std::string& pwd, const std::string& code) {
    // Registration passes its own wording for a bad phone number; the other messages are shared
    // with the reset form.
    if (const char* problem = phoneLoginCodeFormProblem(phone, pwd, code, "请输入一个有效的手机号码!")) {
        ZRTopTipsView::showWithTips(problem, false);
        return;
    }
    phone::ProgressHUD::show();
    phone::Json params = {{"phone", phone}, {"pw", pwd}, {"vercode", code}};
    if (auto visitor = ZRVisitorToken::token()) params["visitor_token"] = *visitor;
    std::weak_ptr<ZRPhoneLoginViewController> weak =
        std::static_pointer_cast<ZRPhoneLoginViewController>(shared_from_this());
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::userAPIWithString("register.shtml"), params,
        [weak](const phone::Json& reply) {
            phone::ProgressHUD::dismiss();
            if (!ZRThirdLoginViewController::saveTokenAndUserInfoWith(reply)) {
                ZRTopTipsView::showWithTips("注册失败，请重试", false);
                return;
            }
            ZRTopTipsView::showWithTips("注册成功!", true);
            // Looked up only after the reply has been stored, because the account now exists
            // whether or not the screen does. With the screen gone, a null navigation controller
            // is passed and the visitor token is still removed.
            auto self = weak.lock();
            ZRThirdLoginViewController::isNeedToCompleteInfo(self ? self->navigationController() : nullptr, reply, nullptr);
            phoneLoginFinishAccountLogin();
        },
        ZRAccountParts::showFailure, ZRHTTPManager::Refusal::UsersInput);
}

void ZRPhoneLoginViewController::resetPwdWith(const std::string& phone, const std::string& pwd, const std::string& code) {
    if (const char* problem = phoneLoginCodeFormProblem(phone, pwd, code, kPhoneLoginInvalidPhone)) {
        ZRTopTipsView::showWithTips(problem, false);
        return;
    }
    phone::ProgressHUD::show();
    std::weak_ptr<ZRPhoneLoginViewController> weak =
        std::static_pointer_cast<ZRPhoneLoginViewController>(shared_from_this());
    // The new password goes in the body of a POST, never in a URL that servers and proxies log.
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::userAPIWithString("resetpw.shtml"), phone::Json{{"phone", phone}, {"pw", pwd}, {"vercode", code}},
        [weak](const phone::Json&) {
            // A reset stores no token and signs nobody in: it leads back to the login form, where
            // the new password has to be entered.
            phone::ProgressHUD::dismiss();
            ZRTopTipsView::showWithTips("重置成功", true);
            auto self = weak.lock();
            // Without a screen there is no form to switch; the success message has been shown
            // already.
            if (!self) return;
            self->titleLab_->setText("登录");
            // Leaves exchangeType at 7, so the back button then closes the screen instead of
            // returning to the reset form.
            self->exchangeResetPwdToPhoneNumber();
        },
        ZRAccountParts::showFailure, ZRHTTPManager::Refusal::UsersInput);
}

// --- keyboard

void ZRPhoneLoginViewController::keyboardWillShow() {
    // The notification can come again while the keyboard is up, for instance when the focus moves
    // to another field; one recognizer is enough.
    if (fullViewTap_) return;
    fullViewTap_ = std::make_shared<phone::TapGestureRecognizer>([this](phone::GestureRecognizer&) { fullViewClick(); });
    phone::addGestureRecognizer(*view(), fullViewTap_);
}

void ZRPhoneLoginViewController::fullViewClick() {
    // Which form has the focus is not tracked, so all three are asked; a form without a focused
    // field does nothing.
    phoneNumberLoginView_->endEditingFields();
    resetPwdView_->endEditingFields();
    registerView_->endEditingFields();
    if (fullViewTap_) {
        // This runs inside the recognizer's own action, so the local pointer keeps it alive until
        // it has been removed. Emptying fullViewTap_ lets the next keyboardWillShow install a new
        // one.
        auto tap = std::move(fullViewTap_);
        phone::removeGestureRecognizer(*view(), tap.get());
    }
}
