/*
 * Wires the reset form's code-request and main buttons to the screen's blocks and scales its
 * layout from a 375-point design. The form checks nothing itself: the block receives the raw
 * texts.
 */
#include "app/account/ZRResetPwdView.h"

ZRResetPwdView::ZRResetPwdView() : ZRPhoneFormView(true, "重置密码", "请输入新密码") {
    verCodeBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control& c) { resendBtnClick(static_cast<phone::Button&>(c)); });
    mainButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control& c) { resetPwdClick(static_cast<phone::Button&>(c)); });
}

void ZRResetPwdView::layoutSubviews() {
    const double w = screenWidth();
    topCon_ = 60 * w / 375;
    verCodeBtnWCon_ = 122 * w / 375;
    verCodeBtnHCon_ = 47 * w / 375;
    btnToViewCon_ = 64 * w / 375;
    layoutForm(btnToViewCon_);
    verCodeLabel_->layer()->setCornerRadius(23 * w / 375);
}

void ZRResetPwdView::resetPwdClick(phone::Button& sender) {
    // The password comes before the code, although both are strings and a swap would still
    // compile.
    if (resetPwdBtnClickBlock) resetPwdBtnClickBlock(sender, phoneField_->text(), pwdField_->text(), smsField_->text());
}
