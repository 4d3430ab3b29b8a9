/*
 * Wires the registration form's code-request and main buttons to the screen's blocks and sizes the
 * form in proportion to the screen width. Submitted texts are passed on unchecked, in the order
 * phone, password, code.
 */
#include "app/account/ZRRegisterView.h"

ZRRegisterView::ZRRegisterView() : ZRPhoneFormView(true, "注册", "请设置密码") {
    verCodeBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control& c) { resendBtn(static_cast<phone::Button&>(c)); });
    mainButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control& c) { registerBtnClick(static_cast<phone::Button&>(c)); });
}

void ZRRegisterView::layoutSubviews() {
    const double w = screenWidth();
    verCodeBtnWCon_ = 122 * w / 375;
    topCon_ = 60 * w / 375;
    btnToView_ = 64 * w / 375;
    verCodeBtnHCon_ = 46 * w / 375;
    layoutForm(btnToView_);
    for (phone::View* v : {static_cast<phone::View*>(verCodeBtn_.get()), static_cast<phone::View*>(verCodeLabel_.get())}) {
        // The radius is half of the 46-point height above, which gives round ends at that height.
        v->layer()->setCornerRadius(23 * w / 375);
        v->setClipsToBounds(true);
    }
}

void ZRRegisterView::registerBtnClick(phone::Button& sender) {
    if (registerBtnClickBlock) registerBtnClickBlock(sender, phoneField_->text(), pwdField_->text(), smsField_->text());
}
