#include "app/account/ZRWechatAlertView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/account/ZRDimmedCardAnimation.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

namespace {
std::shared_ptr<phone::Button> wechatAlertButton(const char* title, const phone::Color& color) {
    auto b = std::make_shared<phone::Button>(phone::Rect());
    b->setTitle(std::string(title));
    b->titleLabel()->setFont(phone::Font::systemFont(15));
    b->setTitleColor(color);
    b->setBackgroundImage(ImageHelper::imageWithColor(ColorHelper::colorWithHexString("dcdcdc")), phone::ControlStateHighlighted);
    return b;
}
}  // namespace

ZRWechatAlertView::ZRWechatAlertView(std::function<void()> searchBlock)
    : phone::Control(phone::Screen::main().bounds()), searchBlock_(std::move(searchBlock)) {
    setBackgroundColor(phone::Color(0, 0, 0, 0.6));
    addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { cancel(); });

    contentView_ = std::make_shared<phone::View>(phone::Rect(0, 0, 280, 248));
    contentView_->setBackgroundColor(phone::Color::white());
    addSubview(contentView_);
    const double cw = contentView_->frame().width();

    titleLabel_ = std::make_shared<phone::Label>(phone::Rect(24, 16, cw - 48, 21));
    titleLabel_->setTextColor(phone::Color(21 / 255.0, 16 / 255.0, 27 / 255.0));
    titleLabel_->setFont(phone::Font::systemFont(20));
    titleLabel_->setTextAlignment(phone::TextAlignment::Left);
    titleLabel_->setText("微信号已复制");
    contentView_->addSubview(titleLabel_);

    auto message = std::make_shared<phone::Label>(phone::Rect(24, titleLabel_->frame().maxY() + 8, cw - 48, 38));
    message->setTextColor(phone::Color(80 / 255.0, 78 / 255.0, 86 / 255.0));
    message->setFont(phone::Font::systemFont(15));
    message->setTextAlignment(phone::TextAlignment::Left);
    message->setNumberOfLines(2);
    message->setLineBreakMode(phone::LineBreakMode::WordWrapping);
    message->setText("接下来，请前往微信，在添加好友页面粘贴。");
    // Two lines of this type need a little more than the 38 points the card gives them.
    const phone::Size fitted = message->sizeThatFits(phone::Size(message->frame().width(), 200)).ceiled();
    if (fitted.height > message->frame().height()) {
        phone::Rect r = message->frame();
        r.size.height = fitted.height;
        message->setFrame(r);
    }
    contentView_->addSubview(message);

    auto image = std::make_shared<phone::ImageView>(phone::Rect(24, message->frame().maxY() + 8, cw - 48, 68));
    image->setContentMode(phone::ContentMode::ScaleAspectFit);
    image->setImage(phone::imageNamed("wechat_pho"));
    contentView_->addSubview(image);

    const phone::Color ruleGrey(220 / 255.0, 220 / 255.0, 220 / 255.0);
    auto rule = std::make_shared<phone::View>(phone::Rect(0, image->frame().maxY() + 7, cw, 1));
    rule->setBackgroundColor(ruleGrey);
    contentView_->addSubview(rule);
    auto upright = std::make_shared<phone::View>(phone::Rect(cw / 2 - 0.5, rule->frame().maxY(), 1, 44));
    upright->setBackgroundColor(ruleGrey);
    contentView_->addSubview(upright);

    cancelButton_ = wechatAlertButton("迟点再说", phone::Color(183 / 255.0, 183 / 255.0, 171 / 255.0));
    cancelButton_->setFrame(phone::Rect(0, rule->frame().maxY(), cw / 2 - 0.5, 44));
    cancelButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { cancel(); });
    contentView_->addSubview(cancelButton_);
    confirmButton_ = wechatAlertButton("前往微信", phone::Color(247 / 255.0, 207 / 255.0, 57 / 255.0));
    confirmButton_->setFrame(phone::Rect(cw / 2 + 0.5, rule->frame().maxY(), cw / 2 - 0.5, 44));
    confirmButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { confirm(); });
    contentView_->addSubview(confirmButton_);

    const double h = confirmButton_->frame().maxY();
    contentView_->setFrame(phone::Rect((bounds().width() - cw) / 2, (bounds().height() - h) / 2, cw, h));
}

void ZRWechatAlertView::present() {
    zr_dimmed_card::present(shared_from_this(), contentView_, kAnimationSeconds, kHiddenScale);
}

void ZRWechatAlertView::dismiss() {
    if (dismissing_) return;
    dismissing_ = true;
    zr_dimmed_card::dismiss(shared_from_this(), contentView_, kAnimationSeconds, kHiddenScale);
}

void ZRWechatAlertView::confirm() {
    if (searchBlock_) searchBlock_();
    dismiss();
}
