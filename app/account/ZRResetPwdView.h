#pragma once
// The password reset form of the phone screen: phone number, SMS code with its request button
// (the countdown shows in `label` in its place), the new password and "重置密码".
#include <functional>

#include "app/account/ZRPhoneFormView.h"

class ZRResetPwdView : public ZRPhoneFormView {
public:
    ZRResetPwdView();
    void layoutSubviews() override;

    void resendBtnClick(phone::Button& sender) { if (resendBtnClickBlock) resendBtnClickBlock(sender); }
    void resetPwdClick(phone::Button& sender);
    void openEyeBtnClick() { openEyeClick(); }

    std::function<void(phone::Button&)> resendBtnClickBlock;
    std::function<void(phone::Button&, const std::string& phone, const std::string& pwd, const std::string& code)>
        resetPwdBtnClickBlock;

    phone::TextField* phoneNumber() const { return phoneField(); }
    phone::TextField* smsTF() const { return smsField(); }
    phone::TextField* pwdTF() const { return pwdField(); }
    phone::Button* resetBtn() const { return mainButton(); }

    double btnToViewCon() const { return btnToViewCon_; }

private:
    double btnToViewCon_ = 0;  // the main button's distance below the fields
};
