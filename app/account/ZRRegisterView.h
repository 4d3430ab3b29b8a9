#pragma once
// The registration form of the phone screen: phone number, SMS code with its request button
// (the countdown shows in `label` in its place), password and "注册".
#include <functional>

#include "app/account/ZRPhoneFormView.h"

class ZRRegisterView : public ZRPhoneFormView {
public:
    ZRRegisterView();
    void layoutSubviews() override;

    void resendBtn(phone::Button& sender) { if (resendBtnClickBlock) resendBtnClickBlock(sender); }
    void registerBtnClick(phone::Button& sender);
    void openEyeBtnClick() { openEyeClick(); }

    std::function<void(phone::Button&)> resendBtnClickBlock;
    std::function<void(phone::Button&, const std::string& phone, const std::string& pwd, const std::string& code)>
        registerBtnClickBlock;

    phone::TextField* phoneNumberTF() const { return phoneField(); }
    phone::TextField* smsTF() const { return smsField(); }
    phone::TextField* pwdTF() const { return pwdField(); }
    phone::Button* registerBtn() const { return mainButton(); }

    double btnToView() const { return btnToView_; }

private:
    double btnToView_ = 0;  // the main button's distance below the fields
};
