/*
 * Builds the alert in steps that a subclass drives: the constructor makes the overlay and an empty
 * card, then title and message are added, and addButtonRow closes the card because its height
 * follows from the buttons. Both buttons and a tap on the overlay end in dismiss(), where a flag
 * lets the exit run once. The fading and scaling are done by zr_dimmed_card.
 */
#include "app/account/ZRDimmedCardAlertView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/account/ZRDimmedCardAnimation.h"
#include "phone/ui/Screen.h"

namespace {
std::shared_ptr<phone::Button> dimmedCardAlertButton(const char* title, const phone::Color& color) {
    auto b = std::make_shared<phone::Button>(phone::Rect());
    b->setTitle(std::string(title));
    b->titleLabel()->setFont(phone::Font::systemFont(15));
    b->setTitleColor(color);
    b->setBackgroundImage(ImageHelper::imageWithColor(ColorHelper::colorWithHexString("dcdcdc")), phone::ControlStateHighlighted);
    return b;
}
}  // namespace

ZRDimmedCardAlertView::ZRDimmedCardAlertView(double cardWidth, double cardHeight, std::function<void()> confirmed)
    : phone::Control(phone::Screen::main().bounds()), confirmed_(std::move(confirmed)) {
    // The dimming sits in the colour's alpha, not the view's, so the card stays opaque and the
    // view's own alpha is free for the fade.
    setBackgroundColor(phone::Color(0, 0, 0, 0.6));
    addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { cancel(); });
    contentView_ = std::make_shared<phone::View>(phone::Rect(0, 0, cardWidth, cardHeight));
    contentView_->setBackgroundColor(phone::Color::white());
    addSubview(contentView_);
}

void ZRDimmedCardAlertView::addTitleLabel(const phone::Rect& frame, const phone::Color& color, double fontSize,
                                          const char* text) {
    titleLabel_ = std::make_shared<phone::Label>(frame);
    titleLabel_->setTextColor(color);
    titleLabel_->setFont(phone::Font::systemFont(fontSize));
    titleLabel_->setTextAlignment(phone::TextAlignment::Left);
    titleLabel_->setText(text);
    contentView_->addSubview(titleLabel_);
}

std::shared_ptr<phone::Label> ZRDimmedCardAlertView::makeMessageLabel(const phone::Rect& frame, const phone::Color& color,
                                                                      double fontSize) {
    auto message = std::make_shared<phone::Label>(frame);
    message->setTextColor(color);
    message->setFont(phone::Font::systemFont(fontSize));
    message->setTextAlignment(phone::TextAlignment::Left);
    message->setNumberOfLines(2);
    message->setLineBreakMode(phone::LineBreakMode::WordWrapping);
    return message;
}

// The text must be set beforehand, as it is measured here at the label's width. The frame grows
// downward and does not shrink: 38 points become 40 for a fitted height of 40, but stay 38 for 36.
// The button row does not move along, since its y comes from the caller.
void ZRDimmedCardAlertView::addMessageLabel(const std::shared_ptr<phone::Label>& message) {
    // Two lines of these types need a little more than the 38 points the cards give them.
    const phone::Size fitted = message->sizeThatFits(phone::Size(message->frame().width(), 200)).ceiled();
    if (fitted.height > message->frame().height()) {
        phone::Rect r = message->frame();
        r.size.height = fitted.height;
        message->setFrame(r);
    }
    contentView_->addSubview(message);
}

void ZRDimmedCardAlertView::addButtonRow(double y, double height, const char* cancelTitle, const phone::Color& cancelColor,
                                         const char* confirmTitle, const phone::Color& confirmColor) {
    // A 270-point card gets buttons from 0 to 134.5 and 135.5 to 270, with the upright in the
    // point between.
    const double cw = contentView_->frame().width();
    const phone::Color ruleGrey(220 / 255.0, 220 / 255.0, 220 / 255.0);
    auto rule = std::make_shared<phone::View>(phone::Rect(0, y, cw, 1));
    rule->setBackgroundColor(ruleGrey);
    contentView_->addSubview(rule);
    auto upright = std::make_shared<phone::View>(phone::Rect(cw / 2 - 0.5, rule->frame().maxY(), 1, height));
    upright->setBackgroundColor(ruleGrey);
    contentView_->addSubview(upright);

    cancelButton_ = dimmedCardAlertButton(cancelTitle, cancelColor);
    cancelButton_->setFrame(phone::Rect(0, rule->frame().maxY(), cw / 2 - 0.5, height));
    cancelButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { cancel(); });
    contentView_->addSubview(cancelButton_);
    confirmButton_ = dimmedCardAlertButton(confirmTitle, confirmColor);
    confirmButton_->setFrame(phone::Rect(cw / 2 + 0.5, rule->frame().maxY(), cw / 2 - 0.5, height));
    confirmButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { confirm(); });
    contentView_->addSubview(confirmButton_);

    const double h = confirmButton_->frame().maxY();
    // Replaces the constructor's height. With y 120 and height 44 the card is 165 tall and, on a
    // 375 by 667 screen, sits at 52.5, 251. Must run before present() puts a scale on the card.
    contentView_->setFrame(phone::Rect((bounds().width() - cw) / 2, (bounds().height() - h) / 2, cw, h));
}

void ZRDimmedCardAlertView::present() {
    // shared_from_this needs an alert owned by a shared_ptr, so this cannot be called from a
    // constructor. Without a key window nothing is shown.
    zr_dimmed_card::present(shared_from_this(), contentView_, kAnimationSeconds, kHiddenScale);
}

void ZRDimmedCardAlertView::dismiss() {
    // Further taps during the fade would start a second exit. The flag is not cleared again, so an
    // instance serves for one showing.
    if (dismissing_) return;
    dismissing_ = true;
    zr_dimmed_card::dismiss(shared_from_this(), contentView_, kAnimationSeconds, kHiddenScale);
}

void ZRDimmedCardAlertView::confirm() {
    // The block may be empty, and it runs while the alert is still up. If it calls dismiss()
    // itself, the call below does nothing.
    if (confirmed_) confirmed_();
    dismiss();
}
