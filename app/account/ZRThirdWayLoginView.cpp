/*
 * Makes the login panel's controls once, in the constructor, with empty frames, and leaves sizes,
 * images and the try-out title to layoutSubviews. Each layout pass works from top to bottom, every
 * row taking its position from the frame of the row above, so the order of the setFrame calls
 * matters. A tap runs from the button's action through the matching click method to the block,
 * which is looked up at tap time, so the screen can set its blocks after construction.
 */
#include "app/account/ZRThirdWayLoginView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/ImageHelper.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"

namespace {
// The shared look of the platform buttons. Clipping is on because the corner radius comes later,
// in the layout, and must also cut the background image shown while pressed. The left title inset
// of 10 keeps the text off the icon.
std::shared_ptr<phone::Button> thirdWayPlatformButton(const std::string& title, const phone::Color& background,
                                                      const phone::Color& text) {
    auto b = std::make_shared<phone::Button>(phone::Rect());
    b->setTitle(title);
    b->setTitleColor(text);
    b->titleLabel()->setFont(phone::Font::systemFont(16));
    b->setBackgroundColor(background);
    b->setClipsToBounds(true);
    b->setTitleEdgeInsets(phone::EdgeInsets{0, 10, 0, 0});
    return b;
}
std::shared_ptr<ZRExpandButton> thirdWayLinkButton(const std::string& title) {
    auto b = std::make_shared<ZRExpandButton>(phone::Rect());
    b->setTitle(title);
    b->setTitleColor(ColorHelper::colorWithHexString("8a6a1c"));
    b->setTitleColor(ColorHelper::colorWithHexString("c9a44a"), phone::ControlStateHighlighted);
    b->titleLabel()->setFont(phone::Font::systemFont(15));
    return b;
}
}  // namespace

ZRThirdWayLoginView::ZRThirdWayLoginView() : phone::View(phone::Rect()) {
    setBackgroundColor(phone::Color::clear());
    logoView_ = std::make_shared<phone::ImageView>(phone::imageNamed("login_img_logo"));
    addSubview(logoView_);

    weixinBtn_ = thirdWayPlatformButton("微信登录", ColorHelper::colorWithHexString("2dc100"), phone::Color::white());
    weiboBtn_ = thirdWayPlatformButton("微博", phone::Color::white(), ColorHelper::colorWithHexString("333333"));
    qqBtn_ = thirdWayPlatformButton("QQ", phone::Color::white(), ColorHelper::colorWithHexString("333333"));
    // The actions capture a plain this: the panel owns the buttons, so a shared pointer to the
    // panel in an action would form a cycle and keep both alive. The cast relies on the control
    // handed in being the button the action was added to.
    weixinBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control& c) { weixinLoginClick(static_cast<phone::Button&>(c)); });
    weiboBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control& c) { weiboLoginClick(static_cast<phone::Button&>(c)); });
    qqBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control& c) { qqLoginClick(static_cast<phone::Button&>(c)); });
    addSubview(weixinBtn_);
    addSubview(weiboBtn_);
    addSubview(qqBtn_);

    loginByPhoneBtn_ = thirdWayLinkButton("手机号登录");
    registerBtn_ = thirdWayLinkButton("手机号注册");
    loginByPhoneBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control& c) { loginByPhone(static_cast<phone::Button&>(c)); });
    registerBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control& c) { registerClick(static_cast<phone::Button&>(c)); });
    addSubview(loginByPhoneBtn_);
    addSubview(registerBtn_);
    linkRule_ = std::make_shared<phone::View>(phone::Rect());
    linkRule_->setBackgroundColor(ColorHelper::colorWithHexString("8a6a1c"));
    addSubview(linkRule_);

    tryOnButton_ = std::make_shared<phone::Button>(phone::Rect());
    // No title is set here, since it depends on a stored value that layoutSubviews reads.
    tryOnButton_->setTitleColor(ColorHelper::colorWithHexString("a0642c"));
    tryOnButton_->setTitleColor(ColorHelper::colorWithHexString("d9b48a"), phone::ControlStateHighlighted);
    tryOnButton_->titleLabel()->setFont(phone::Font::systemFont(14));
    tryOnButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control& c) { ClickTryOnButton(static_cast<phone::Button&>(c)); });
    addSubview(tryOnButton_);
}

phone::ImagePtr ZRThirdWayLoginView::imageWithColor(const phone::Color& color, phone::Size size) {
    return ImageHelper::imageWithColor(color, size);
}

void ZRThirdWayLoginView::layoutSubviews() {
    phone::View::layoutSubviews();
    // W is the screen's width, while w below is the panel's own: spacings scale with the first,
    // centring uses the second. On a 414 wide screen temCon_ is 414 * 25 / 375 = 27.6.
    const double W = phone::Screen::main().bounds().width(), k = W / 375;
    temCon_ = W * 25 / 375;
    topCon_ = W * 113 / 375;
    btnToImageViewCon_ = W * 83 / 375;
    loginByPhoneBtn_->setExpandMargin(20);
    registerBtn_->setExpandMargin(20);

    const double w = bounds().width(), side = 40 * k;
    const phone::Size logo = logoView_->image() ? logoView_->image()->size() : phone::Size(170, 56);
    logoView_->setFrame(phone::Rect((w - logo.width) / 2, topCon_, logo.width, logo.height));
    const double wide = w - 2 * side, h = kPlatformButtonHeight;
    weixinBtn_->setFrame(phone::Rect(side, logoView_->frame().maxY() + btnToImageViewCon_, wide, h));
    // With both widths 375, side is 40 and wide 295, so half is (295 - 25) / 2 = 135: Weibo spans
    // 40 to 175 and QQ 200 to 335, ending flush with the WeChat button.
    const double half = (wide - temCon_) / 2, row = weixinBtn_->frame().maxY() + temCon_;
    weiboBtn_->setFrame(phone::Rect(side, row, half, h));
    qqBtn_->setFrame(phone::Rect(side + half + temCon_, row, half, h));

    const double links = qqBtn_->frame().maxY() + temCon_;
    // The links mirror each other 12 points either side of the centre. The rule between them is 14
    // high and starts 4 down, which centres it in the 22 point row.
    loginByPhoneBtn_->setFrame(phone::Rect(w / 2 - 12 - 90, links, 90, 22));
    registerBtn_->setFrame(phone::Rect(w / 2 + 12, links, 90, 22));
    linkRule_->setFrame(phone::Rect(w / 2 - 0.5, links + 4, 1, 14));
    tryOnButton_->setFrame(phone::Rect((w - 120) / 2, loginByPhoneBtn_->frame().maxY() + 18 * k, 120, 26));

    // This must follow the frames, as the pressed image is made at the button's current size. At
    // width 375 the radius is 23, half the height of 46, which gives fully round ends.
    for (phone::Button* b : {weixinBtn_.get(), weiboBtn_.get(), qqBtn_.get()}) {
        b->layer()->setCornerRadius(W * 23 / 375);
        b->setBackgroundImage(imageWithColor(phone::Color(0, 0, 0, 0.15), b->bounds().size), phone::ControlStateHighlighted);
    }
    weixinBtn_->setImage(phone::imageNamed("login_wx"));
    weixinBtn_->setTitleColor(phone::Color::white());
    const bool small = DeviceHelper::iPhone5();
    weiboBtn_->setImage(phone::imageNamed(small ? "login_weibo2_5" : "login_weibo2"));
    qqBtn_->setImage(phone::imageNamed(small ? "login_qq2_5" : "login_qq2"));

    // The key must stay equal to ZRThirdLoginViewController::kLoginFirstKey. It is read on each
    // pass, so a changed value shows at the next layout. Absence is tested apart from the number
    // because atoll turns "0" and text without a leading number alike into 0, which hides the
    // button.
    auto first = phone::UserDefaults::standard().stringForKey("ZRloginfirstkey");
    if (!first) {
        tryOnButton_->setHidden(false);
        tryOnButton_->setTitle(std::string("试用一下>"));
    } else if (std::atoll(first->c_str()) == 1) {
        tryOnButton_->setHidden(false);
        tryOnButton_->setTitle(std::string("继续试用>"));
    } else {
        tryOnButton_->setHidden(true);
    }
}
