#pragma once
// The phone screen of the login flow: one screen with the login, registration and password
// reset forms in the same place, one visible at a time, switched with a scale-and-fade. It logs
// in, requests SMS codes (with the 60-second resend countdown), registers and resets, stores a
// successful login or registration and chooses the next screen.
#include <cstdint>
#include <memory>

#include "app/Foundation/ZRExpandButton.h"
#include "app/account/ZRLoginBackGroundView.h"
#include "app/account/ZRMonkeyJumpView.h"
#include "app/account/ZRPhoneNumberLoginView.h"
#include "app/account/ZRRegisterView.h"
#include "app/account/ZRResetPwdView.h"
#include "phone/foundation/Json.h"
#include "phone/foundation/Timer.h"
#include "phone/ui/GestureRecognizer.h"
#include "phone/ui/Label.h"
#include "phone/ui/ViewController.h"

class ZRPhoneLoginViewController : public phone::ViewController {
public:
    static constexpr double kShowSeconds = 0.5;
    static constexpr double kHideSeconds = 0.3;
    static constexpr int kCountdownSeconds = 60;

    ~ZRPhoneLoginViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    // 1 the login form first; anything else the registration form.
    int64_t defaultType = 1;
    // The switch state: 0 login (opened so), 2 registration (opened so), 4 registration from the
    // login form, 5 login back from it, 6 reset from the login form, 7 login back from it.
    int32_t exchangeType = 0;
    int32_t timeCount = 0;

    void exchangePhoneNumberToRegister();
    void exchangeRegisterToPhoneNumber();
    void exchangePhoneNumberToResetPwd();
    void exchangeResetPwdToPhoneNumber();
    void bcakBtnClick();

    // Eleven digits: a 1, one of 3, 4, 5, 7, 8, then nine digits.
    static bool verifyPhoneNumber(const std::string& text);
    // Code type 0 registration, 1 reset; `button` is hidden while the countdown runs.
    void getSMSCodeByPhoneNumber(const std::string& phone, int codeType, phone::Button& button);
    void changeTitle();
    void loginByPhoneNumber(const std::string& phone, const std::string& pwd);
    void registerWith(const std::string& phone, const std::string& pwd, const std::string& code);
    void resetPwdWith(const std::string& phone, const std::string& pwd, const std::string& code);
    void fullViewClick();

    ZRPhoneNumberLoginView* phoneNumberLoginView() const { return phoneNumberLoginView_.get(); }
    ZRRegisterView* registerView() const { return registerView_.get(); }
    ZRResetPwdView* resetPwdView() const { return resetPwdView_.get(); }
    phone::Label* titleLab() const { return titleLab_.get(); }
    ZRExpandButton* backBtn() const { return backBtn_.get(); }
    ZRMonkeyJumpView* jumpView() const { return jumpView_.get(); }
    phone::Timer* myTimer() const { return myTimer_.get(); }

private:
    // A form at its place, transparent and untouchable until it is switched to.
    void addHiddenForm(const std::shared_ptr<phone::View>& form);
    void setUpPhoneNumberLoginView();
    void setUpRegisterView();
    void setUpResetView();
    void showView(phone::View& view, int32_t type);
    void hideView(phone::View& view);
    void animationDidStop(int32_t type);
    void setCurrentStateWithShowView(phone::View& show, phone::View& hide);
    phone::Rect formFrame() const;
    void loginRequestParams(const phone::Json& params);
    void keyboardWillShow();

    std::shared_ptr<ZRLoginBackGroundView> background_;
    std::shared_ptr<phone::Label> titleLab_;
    std::shared_ptr<ZRExpandButton> backBtn_;
    std::shared_ptr<ZRPhoneNumberLoginView> phoneNumberLoginView_;
    std::shared_ptr<ZRRegisterView> registerView_;
    std::shared_ptr<ZRResetPwdView> resetPwdView_;
    std::shared_ptr<ZRMonkeyJumpView> jumpView_;
    std::shared_ptr<phone::Timer> myTimer_;
    std::shared_ptr<phone::Button> currentCountDownBtn_;
    std::shared_ptr<phone::Label> currentCountDownLabel_;
    std::shared_ptr<phone::GestureRecognizer> fullViewTap_;
};
