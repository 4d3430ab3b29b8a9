#pragma once
// What the three forms of the phone screen share: the phone, password and (for registration
// and reset) code boxes with their fields, the clear and eye buttons, the code button with the
// countdown label in its place, the main button, and the field rules: the phone number cut to
// 11 characters, the code to 4 (a longer change is undone), a password change holding a
// Chinese ideograph undone. Lengths scale with the screen width w / 375.
#include <memory>
#include <optional>
#include <string>

#include "app/Foundation/ZRExpandButton.h"
#include "phone/ui/Button.h"
#include "phone/ui/Label.h"
#include "phone/ui/TextField.h"
#include "phone/ui/View.h"

class ZRPhoneFormView : public phone::View {
public:
    static constexpr size_t kPhoneLength = 11;
    static constexpr size_t kCodeLength = 4;


    static phone::ImagePtr imageWithColor(const phone::Color& color, phone::Size size);

    // Field rules (the fields' editing actions).
    void textChanged();
    void smsChange();
    void pwdChange();
    void clearBtnClick();
    // Selected: "login_pwd_open2" and plain text; else "login_pwd_close2" and secure entry.
    void openEyeClick();
    // Ends editing in every field of the form.
    void endEditingFields();

    phone::TextField* phoneField() const { return phoneField_.get(); }
    phone::TextField* pwdField() const { return pwdField_.get(); }
    phone::TextField* smsField() const { return smsField_.get(); }
    ZRExpandButton* closeBtn() const { return closeBtn_.get(); }
    ZRExpandButton* eyeBtn() const { return eyeBtn_.get(); }
    phone::Button* verCodeBtn() const { return verCodeBtn_.get(); }
    phone::Label* label() const { return label_.get(); }
    phone::Label* verCodeLabel() const { return verCodeLabel_.get(); }
    phone::Button* mainButton() const { return mainButton_.get(); }
    phone::View* phoneView() const { return phoneView_.get(); }
    phone::View* pwdView() const { return pwdView_.get(); }
    phone::View* verCodeView() const { return verCodeView_.get(); }

    double topCon() const { return topCon_; }
    double verCodeBtnHCon() const { return verCodeBtnHCon_; }
    double verCodeBtnWCon() const { return verCodeBtnWCon_; }

    std::optional<std::string> lastPwdStr, lastSmsStr;

protected:
    // `withCode`: a code box with its button between the phone and password boxes.
    ZRPhoneFormView(bool withCode, const std::string& mainTitle, const std::string& pwdPlaceholder);
    // The screen's width in points.
    static double screenWidth();
    // The box, field and button layout of every form, the main button `buttonToFields` below
    // the password box; the forms set their own constants first (from layoutSubviews).
    void layoutForm(double buttonToFields);

    std::shared_ptr<phone::View> phoneView_, pwdView_, verCodeView_;
    std::shared_ptr<phone::TextField> phoneField_, pwdField_, smsField_;
    std::shared_ptr<ZRExpandButton> closeBtn_, eyeBtn_;
    std::shared_ptr<phone::Button> verCodeBtn_, mainButton_;
    std::shared_ptr<phone::Label> label_, verCodeLabel_;
    double topCon_ = 0, verCodeBtnHCon_ = 0, verCodeBtnWCon_ = 0;
    bool withCode_;
};
