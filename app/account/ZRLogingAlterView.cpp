#include "app/account/ZRLogingAlterView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/account/ZRDimmedCardAnimation.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

namespace {
std::shared_ptr<phone::Button> logingAlterButton(const char* title, const phone::Color& color) {
    auto b = std::make_shared<phone::Button>(phone::Rect());
    b->setTitle(std::string(title));
    b->titleLabel()->setFont(phone::Font::systemFont(15));
    b->setTitleColor(color);
    b->setBackgroundImage(ImageHelper::imageWithColor(ColorHelper::colorWithHexString("dcdcdc")), phone::ControlStateHighlighted);
    return b;
}
}  // namespace

ZRLogingAlterView::ZRLogingAlterView(std::function<void()> logigBlock)
    : phone::Control(phone::Screen::main().bounds()), logigBlock_(std::move(logigBlock)) {
    setBackgroundColor(phone::Color(0, 0, 0, 0.6));
    addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { cancel(); });

    contentView_ = std::make_shared<phone::View>(phone::Rect(0, 0, 285, 460));
    contentView_->setBackgroundColor(phone::Color::white());
    addSubview(contentView_);
    const double cw = contentView_->frame().width();

    auto image = std::make_shared<phone::ImageView>(phone::Rect(0, 0, cw, 164));
    image->setContentMode(phone::ContentMode::ScaleAspectFit);
    image->setImage(phone::imageNamed("popup_pic_login"));
    contentView_->addSubview(image);

    titleLabel_ = std::make_shared<phone::Label>(phone::Rect(37, image->frame().maxY() + 30, cw - 74, 20));
    titleLabel_->setTextColor(phone::Color(249 / 255.0, 65 / 255.0, 76 / 255.0));
    titleLabel_->setFont(phone::Font::systemFont(18));
    titleLabel_->setTextAlignment(phone::TextAlignment::Left);
    titleLabel_->setText("登录专享更多精彩");
    contentView_->addSubview(titleLabel_);

    auto message = std::make_shared<phone::Label>(phone::Rect(37, titleLabel_->frame().maxY() + 12, cw - 74, 38));
    const phone::Color grey(120 / 255.0, 120 / 255.0, 120 / 255.0);
    message->setTextColor(grey);
    message->setFont(phone::Font::systemFont(12));
    message->setTextAlignment(phone::TextAlignment::Left);
    message->setNumberOfLines(2);
    message->setLineBreakMode(phone::LineBreakMode::WordWrapping);
    phone::TextAttributes attributes;
    phone::ParagraphStyle paragraph;
    paragraph.lineSpacing = 8;
    attributes.paragraphStyle = paragraph;
    attributes.font = phone::Font::systemFont(12);
    attributes.color = grey;
    message->setAttributedText(phone::AttributedString("和好友一起环游世界，永久保存打卡记录，快来登录吧！", attributes));
    // Two lines of this type need a little more than the 38 points the card gives them.
    const phone::Size fitted = message->sizeThatFits(phone::Size(message->frame().width(), 200)).ceiled();
    if (fitted.height > message->frame().height()) {
        phone::Rect r = message->frame();
        r.size.height = fitted.height;
        message->setFrame(r);
    }
    contentView_->addSubview(message);

    const phone::Color ruleGrey(220 / 255.0, 220 / 255.0, 220 / 255.0);
    auto rule = std::make_shared<phone::View>(phone::Rect(0, message->frame().maxY() + 30, cw, 1));
    rule->setBackgroundColor(ruleGrey);
    contentView_->addSubview(rule);
    auto upright = std::make_shared<phone::View>(phone::Rect(cw / 2 - 0.5, rule->frame().maxY(), 1, 49));
    upright->setBackgroundColor(ruleGrey);
    contentView_->addSubview(upright);

    cancelButton_ = logingAlterButton("回头再说", ColorHelper::colorWithHexString("c1c1c1"));
    cancelButton_->setFrame(phone::Rect(0, rule->frame().maxY(), cw / 2 - 0.5, 49));
    cancelButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { cancel(); });
    contentView_->addSubview(cancelButton_);
    confirmButton_ = logingAlterButton("去登录", ColorHelper::colorWithHexString("f5d039"));
    confirmButton_->setFrame(phone::Rect(cw / 2 + 0.5, rule->frame().maxY(), cw / 2 - 0.5, 49));
    confirmButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { confirm(); });
    contentView_->addSubview(confirmButton_);

    const double h = confirmButton_->frame().maxY();
    contentView_->setFrame(phone::Rect((bounds().width() - cw) / 2, (bounds().height() - h) / 2, cw, h));
}

void ZRLogingAlterView::present() {
    zr_dimmed_card::present(shared_from_this(), contentView_, kAnimationSeconds, kHiddenScale);
}

void ZRLogingAlterView::dismiss() {
    if (dismissing_) return;
    dismissing_ = true;
    zr_dimmed_card::dismiss(shared_from_this(), contentView_, kAnimationSeconds, kHiddenScale);
}

void ZRLogingAlterView::confirm() {
    if (logigBlock_) logigBlock_();
    dismiss();
}
