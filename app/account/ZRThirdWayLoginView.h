#pragma once
// The login screen's panel of buttons: the logo, WeChat (wide, green), Weibo and QQ side by
// side, the phone login and registration links and the try-out (visitor) button. It lays out
// and styles its buttons and hands each tap to the block the screen set; a tap whose block is
// not set does nothing. Lengths scale with the screen width W / 375.
#include <functional>
#include <memory>

#include "app/Foundation/ZRExpandButton.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/View.h"

class ZRThirdWayLoginView : public phone::View {
public:
    using Block = std::function<void(phone::Button& sender)>;
    static constexpr double kPlatformButtonHeight = 46;

    // Made with std::make_shared; the screen gives it its frame.
    ZRThirdWayLoginView();

    // The styling, on every layout pass: corner radii, the three spacings, images by screen
    // class, the try-out title by ZRloginfirstkey (absent "试用一下>", 1 "继续试用>", else hidden).
    void layoutSubviews() override;

    static phone::ImagePtr imageWithColor(const phone::Color& color, phone::Size size);

    void weixinLoginClick(phone::Button& sender) { if (weixinBtnClickBlock) weixinBtnClickBlock(sender); }
    void weiboLoginClick(phone::Button& sender) { if (weiboBtnClickBlock) weiboBtnClickBlock(sender); }
    void qqLoginClick(phone::Button& sender) { if (qqBtnClickBlock) qqBtnClickBlock(sender); }
    void loginByPhone(phone::Button& sender) { if (phoneBtnClickBlock) phoneBtnClickBlock(sender); }
    void registerClick(phone::Button& sender) { if (registerBtnClickBlock) registerBtnClickBlock(sender); }
    void ClickTryOnButton(phone::Button& sender) { if (clickTryOnButtonBlock) clickTryOnButtonBlock(sender); }

    Block weixinBtnClickBlock, weiboBtnClickBlock, qqBtnClickBlock, phoneBtnClickBlock, registerBtnClickBlock,
        clickTryOnButtonBlock;

    phone::Button* weixinBtn() const { return weixinBtn_.get(); }
    phone::Button* weiboBtn() const { return weiboBtn_.get(); }
    phone::Button* qqBtn() const { return qqBtn_.get(); }
    phone::Button* tryOnButton() const { return tryOnButton_.get(); }
    ZRExpandButton* loginByPhoneBtn() const { return loginByPhoneBtn_.get(); }
    ZRExpandButton* registerBtn() const { return registerBtn_.get(); }
    // The three spacings the layout set last: above the logo, logo to the WeChat button, and
    // between the platform buttons.
    double topCon() const { return topCon_; }
    double btnToImageViewCon() const { return btnToImageViewCon_; }
    double temCon() const { return temCon_; }

private:
    std::shared_ptr<phone::ImageView> logoView_;
    std::shared_ptr<phone::Button> weixinBtn_, weiboBtn_, qqBtn_, tryOnButton_;
    std::shared_ptr<ZRExpandButton> loginByPhoneBtn_, registerBtn_;
    std::shared_ptr<phone::View> linkRule_;
    double topCon_ = 0, btnToImageViewCon_ = 0, temCon_ = 0;
};
