#pragma once
// The login form of the phone screen: phone number, password, "登录", and the links to the
// registration and the forgotten-password forms. Taps go to the blocks the screen sets.
#include <functional>

#include "app/account/ZRPhoneFormView.h"

class ZRPhoneNumberLoginView : public ZRPhoneFormView {
public:
    ZRPhoneNumberLoginView();
    void layoutSubviews() override;

    void registerBtnClick(phone::Button& sender) { if (registerBtnClickBlock) registerBtnClickBlock(sender); }
    void forgetPwdBtnClick(phone::Button& sender) { if (forgetBtnClickBlock) forgetBtnClickBlock(sender); }
    // Ends editing of both fields, then hands the texts to the block.
    void loginBtnClick(phone::Button& sender);

    std::function<void(phone::Button&)> registerBtnClickBlock, forgetBtnClickBlock;
    std::function<void(phone::Button&, const std::string& phone, const std::string& pwd)> loginBtnClickBlock;

    phone::TextField* phoneNumberTF() const { return phoneField(); }
    phone::TextField* pwdTF() const { return pwdField(); }
    phone::Button* loginBtn() const { return mainButton(); }
    phone::Button* registerBtn() const { return registerBtn_.get(); }
    phone::Button* forgetBtn() const { return forgetBtn_.get(); }

    double btnToViewCon() const { return btnToViewCon_; }

private:
    double btnToViewCon_ = 0;  // the main button's distance below the fields
    std::shared_ptr<phone::Button> registerBtn_, forgetBtn_;
};
