/*
 * Builds the boxes, fields and buttons of a phone form, places them, and enforces the input rules
 * while the user types. The constructor creates the controls with empty frames and ties them to
 * the handlers; layoutForm later gives them their frames from the constants that the derived form
 * has set. The code controls exist only when withCode_ is true, so their pointers are null in the
 * other forms and shared code has to check them. The SMS and password handlers remember the last
 * accepted text in order to undo a refused change.
 */
#include "app/account/ZRPhoneFormView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/Category/ZRReuseService.h"
#include "phone/foundation/Unicode.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"

namespace {
// The corner radius is missing here because it depends on the screen scale; layoutForm sets it.
std::shared_ptr<phone::View> phoneFormBox() {
    auto box = std::make_shared<phone::View>(phone::Rect());
    box->setBackgroundColor(phone::Color::white());
    box->layer()->setBorderColor(ColorHelper::colorWithHexString("d6eef5"));
    box->layer()->setBorderWidth(1);
    return box;
}
std::shared_ptr<phone::TextField> phoneFormField(const std::string& placeholder, phone::KeyboardType type) {
    auto field = std::make_shared<phone::TextField>(phone::Rect());
    field->setPlaceholder(placeholder);
    field->setFont(phone::Font::systemFont(16));
    field->setTextColor(ColorHelper::colorWithHexString("333333"));
    field->setKeyboardType(type);
    return field;
}
}  // namespace

ZRPhoneFormView::ZRPhoneFormView(bool withCode, const std::string& mainTitle, const std::string& pwdPlaceholder)
    : phone::View(phone::Rect()), withCode_(withCode) {
    setBackgroundColor(phone::Color::clear());
    phoneView_ = phoneFormBox();
    pwdView_ = phoneFormBox();
    addSubview(phoneView_);
    addSubview(pwdView_);
    phoneField_ = phoneFormField("请输入手机号码", phone::KeyboardType::NumberPad);
    phoneView_->addSubview(phoneField_);
    pwdField_ = phoneFormField(pwdPlaceholder, phone::KeyboardType::ASCIICapable);
    pwdField_->setSecureTextEntry(true);
    pwdView_->addSubview(pwdField_);

    closeBtn_ = std::make_shared<ZRExpandButton>(phone::Rect());
    closeBtn_->setTitle(std::string("×"));
    closeBtn_->setTitleColor(ColorHelper::colorWithHexString("b4b4b4"));
    closeBtn_->titleLabel()->setFont(phone::Font::systemFont(20));
    // An empty phone field has nothing to clear; textChanged shows the button once there is text.
    closeBtn_->setHidden(true);
    // This action and those below capture a bare `this`. The form owns these controls, so a shared
    // pointer in their actions would make form and control keep each other alive.
    closeBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { clearBtnClick(); });
    phoneView_->addSubview(closeBtn_);
    eyeBtn_ = std::make_shared<ZRExpandButton>(phone::Rect());
    eyeBtn_->setImage(phone::imageNamed("login_pwd_close2"));
    eyeBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { openEyeClick(); });
    pwdView_->addSubview(eyeBtn_);

    phoneField_->addAction(phone::ControlEventAllEditingEvents, [this](phone::Control&) { textChanged(); });
    pwdField_->addAction(phone::ControlEventAllEditingEvents, [this](phone::Control&) { pwdChange(); });

    if (withCode_) {
        verCodeView_ = phoneFormBox();
        addSubview(verCodeView_);
        smsField_ = phoneFormField("请输入验证码", phone::KeyboardType::NumberPad);
        verCodeView_->addSubview(smsField_);
        smsField_->addAction(phone::ControlEventAllEditingEvents, [this](phone::Control&) { smsChange(); });
        verCodeLabel_ = std::make_shared<phone::Label>(phone::Rect());
        verCodeLabel_->setBackgroundColor(ColorHelper::colorWithHexString("e1e8ea"));
        // Added before label_ and verCodeBtn_, which get the same frame, so this plate lies
        // beneath both and serves as the backdrop of the countdown while the button is hidden.
        addSubview(verCodeLabel_);
        label_ = std::make_shared<phone::Label>(phone::Rect());
        label_->setTextAlignment(phone::TextAlignment::Center);
        label_->setTextColor(ColorHelper::colorWithHexString("7a8a8f"));
        label_->setFont(phone::Font::systemFont(15));
        label_->setHidden(true);
        addSubview(label_);
        verCodeBtn_ = std::make_shared<phone::Button>(phone::Rect());
        verCodeBtn_->setTitle(std::string("获取验证码"));
        verCodeBtn_->setTitleColor(phone::Color::white());
        verCodeBtn_->titleLabel()->setFont(phone::Font::systemFont(15));
        verCodeBtn_->setBackgroundColor(ColorHelper::colorWithHexString("f5b73b"));
        addSubview(verCodeBtn_);
    }

    mainButton_ = std::make_shared<phone::Button>(phone::Rect());
    mainButton_->setTitle(mainTitle);
    mainButton_->titleLabel()->setFont(phone::Font::systemFont(17));
    mainButton_->setBackgroundColor(ColorHelper::colorWithHexString("37c6f0"));
    mainButton_->setClipsToBounds(true);
    addSubview(mainButton_);
}

double ZRPhoneFormView::screenWidth() { return phone::Screen::main().bounds().width(); }

phone::ImagePtr ZRPhoneFormView::imageWithColor(const phone::Color& color, phone::Size size) {
    return ImageHelper::imageWithColor(color, size);
}

// Stacks the boxes from topCon_ downwards. On a screen 375 wide k is 1, so for a form of that
// width the boxes start at x = 35, are 305 wide and 46 high, and follow each other every 61 points
// (46 + 15). The scale comes from the screen, but the available width from the form's own bounds.
void ZRPhoneFormView::layoutForm(double buttonToFields) {
    phone::View::layoutSubviews();
    const double w = bounds().width(), k = screenWidth() / 375;
    const double x = 35 * k, width = w - 2 * x, box = 46 * k, gap = 15 * k, inset = 20 * k;
    auto placeBox = [&](phone::View& v, phone::TextField& field, double y, double boxWidth, phone::View* accessory) {
        v.setFrame(phone::Rect(x, y, boxWidth, box));
        v.layer()->setCornerRadius(23 * k);
        // The 30 points are the 24 of the icon plus a gap of 6. With a box of 305 and an inset of
        // 20, the field runs from 20 to 255 and the icon from 261 to 285.
        const double accessoryWidth = accessory ? 30 : 0;
        field.setFrame(phone::Rect(inset, 0, boxWidth - 2 * inset - accessoryWidth, box));
        if (accessory) accessory->setFrame(phone::Rect(boxWidth - inset - 24, (box - 24) / 2, 24, 24));
    };
    double y = topCon_;
    placeBox(*phoneView_, *phoneField_, y, width, closeBtn_.get());
    y += box + gap;
    if (withCode_) {
        // The code box gives up the button's width and a gap of 10 * k, so the button's right edge
        // lines up with that of the other boxes.
        const double codeWidth = width - verCodeBtnWCon_ - 10 * k;
        placeBox(*verCodeView_, *smsField_, y, codeWidth, nullptr);
        const phone::Rect button(x + width - verCodeBtnWCon_, y + (box - verCodeBtnHCon_) / 2, verCodeBtnWCon_, verCodeBtnHCon_);
        // Button, plate and countdown label share one frame, so starting or ending a countdown
        // only has to toggle visibility, without a new layout.
        verCodeBtn_->setFrame(button);
        verCodeLabel_->setFrame(button);
        label_->setFrame(button);
        y += box + gap;
    }
    placeBox(*pwdView_, *pwdField_, y, width, eyeBtn_.get());
    // Reads the password box's frame, so it must come after the placeBox call for that box.
    mainButton_->setFrame(phone::Rect(x, pwdView_->frame().maxY() + buttonToFields, width, box));
    mainButton_->layer()->setCornerRadius(23 * k);
    mainButton_->setTitleColor(phone::Color::white());
    // The image takes the button's size, so the button needs its frame first. Black at 15 percent
    // darkens the button while it is pressed.
    mainButton_->setBackgroundImage(imageWithColor(phone::Color(0, 0, 0, 0.15), mainButton_->bounds().size),
                                    phone::ControlStateHighlighted);
    closeBtn_->setExpandMargin(10);
    eyeBtn_->setExpandMargin(10);
    if (screenWidth() < 375) {
        const phone::Font small = phone::Font::systemFont(14);
        // smsField_ is null in a form without a code box, hence the check in the loop.
        for (phone::TextField* f : {phoneField_.get(), pwdField_.get(), smsField_.get()})
            if (f) f->setFont(small);
        if (verCodeBtn_) verCodeBtn_->titleLabel()->setFont(small);
        if (verCodeLabel_) verCodeLabel_->setFont(small);
    }
}

void ZRPhoneFormView::textChanged() {
    const std::string& text = phoneField_->text();
    if (phone::unicode::utf16Length(text) > kPhoneLength) phoneField_->setText(phone::unicode::utf16Substring(text, 0, kPhoneLength));
    // Reads the field again, so the button follows the text as it stands after the cut.
    closeBtn_->setHidden(phoneField_->text().empty());
}

void ZRPhoneFormView::smsChange() {
    if (!smsField_) return;
    // With "1234" accepted, typing a 5 gives "12345", which is five units long, and the field goes
    // back to "1234". Before any accepted text the fallback is an empty field.
    if (phone::unicode::utf16Length(smsField_->text()) <= kCodeLength) lastSmsStr = smsField_->text();
    else smsField_->setText(lastSmsStr.value_or(""));
}

void ZRPhoneFormView::pwdChange() {
    // The whole change is undone, not just the ideograph: pasting a mix of letters and ideographs
    // loses the letters too. lastPwdStr is updated only with text that passed the test.
    if (ZRReuseService::IsChinese(pwdField_->text())) pwdField_->setText(lastPwdStr.value_or(""));
    else lastPwdStr = pwdField_->text();
}

void ZRPhoneFormView::clearBtnClick() {
    phoneField_->setText("");
    closeBtn_->setHidden(true);
}

void ZRPhoneFormView::openEyeClick() {
    // The button's selected flag is the one record of whether the password is readable; image and
    // secure entry both follow from it. Unselected matches the closed eye and the secure entry set
    // in the constructor.
    eyeBtn_->setSelected(!eyeBtn_->isSelected());
    const bool open = eyeBtn_->isSelected();
    eyeBtn_->setImage(phone::imageNamed(open ? "login_pwd_open2" : "login_pwd_close2"));
    pwdField_->setSecureTextEntry(!open);
}

void ZRPhoneFormView::endEditingFields() {
    // Asks just the field that has the focus to give it up; smsField_ may be null.
    for (phone::TextField* f : {phoneField_.get(), pwdField_.get(), smsField_.get()})
        if (f && f->isFirstResponder()) f->resignFirstResponder();
}
