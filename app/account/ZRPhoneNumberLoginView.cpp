/*
 * Adds two text links under the main button of the shared phone form and wires the three taps. A
 * tap runs from the button's action through the matching click method to the block set by the
 * screen; while a block is unset, nothing is handed on.
 */
#include "app/account/ZRPhoneNumberLoginView.h"

#include "app/Category/ColorHelper.h"

namespace {
std::shared_ptr<phone::Button> phoneNumberLoginLink(const char* title, phone::TextAlignment alignment) {
    auto b = std::make_shared<ZRExpandButton>(phone::Rect());
    b->setTitle(std::string(title));
    b->setTitleColor(ColorHelper::colorWithHexString("5a8f9e"));
    b->setTitleColor(ColorHelper::colorWithHexString("a9cbd4"), phone::ControlStateHighlighted);
    b->titleLabel()->setFont(phone::Font::systemFont(14));
    b->titleLabel()->setTextAlignment(alignment);
    b->setExpandMargin(10);
    return b;
}
}  // namespace

ZRPhoneNumberLoginView::ZRPhoneNumberLoginView() : ZRPhoneFormView(false, "登录", "请输入密码") {
    registerBtn_ = phoneNumberLoginLink("注册账号", phone::TextAlignment::Left);
    forgetBtn_ = phoneNumberLoginLink("忘记密码?", phone::TextAlignment::Right);
    registerBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control& c) { registerBtnClick(static_cast<phone::Button&>(c)); });
    forgetBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control& c) { forgetPwdBtnClick(static_cast<phone::Button&>(c)); });
    mainButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control& c) { loginBtnClick(static_cast<phone::Button&>(c)); });
    addSubview(registerBtn_);
    addSubview(forgetBtn_);
}

void ZRPhoneNumberLoginView::layoutSubviews() {
    const double w = screenWidth();
    // Distances are given for a 375-point screen and scale with its width: 60 becomes 66.24 at 414
    // points.
    topCon_ = 60 * w / 375;
    btnToViewCon_ = 64 * w / 375;
    layoutForm(btnToViewCon_);
    // The links hang from the main button's frame, so they are placed after layoutForm. Both are
    // inset by 10: for a button from x 30 to 345, the left link starts at 40 and the right one
    // ends at 335.
    const phone::Rect b = mainButton_->frame();
    registerBtn_->setFrame(phone::Rect(b.minX() + 10, b.maxY() + 14, 90, 22));
    forgetBtn_->setFrame(phone::Rect(b.maxX() - 100, b.maxY() + 14, 90, 22));
}

void ZRPhoneNumberLoginView::loginBtnClick(phone::Button& sender) {
    endEditingFields();
    if (loginBtnClickBlock) loginBtnClickBlock(sender, phoneField_->text(), pwdField_->text());
}
