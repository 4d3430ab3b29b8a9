#pragma once
// The WeChat alert: a dimmed full-screen control with a card telling that the app's WeChat
// account name was copied ("迟点再说", "前往微信"). "前往微信" runs the block (opening WeChat), then
// closes; "迟点再说" and a tap on the dimmed area only close. Puts itself on the key window.
#include <functional>
#include <memory>

#include "phone/ui/Button.h"
#include "phone/ui/Control.h"
#include "phone/ui/Label.h"

class ZRWechatAlertView : public phone::Control {
public:
    static constexpr double kAnimationSeconds = 0.25;
    static constexpr double kHiddenScale = 0.85;

    // Made with std::make_shared.
    explicit ZRWechatAlertView(std::function<void()> searchBlock);

    void present();
    void dismiss();
    void confirm();
    void cancel() { dismiss(); }

    phone::View* contentView() const { return contentView_.get(); }
    phone::Label* titleLabel() const { return titleLabel_.get(); }
    phone::Button* cancelButton() const { return cancelButton_.get(); }
    phone::Button* confirmButton() const { return confirmButton_.get(); }

private:
    std::shared_ptr<phone::View> contentView_;
    std::shared_ptr<phone::Label> titleLabel_;
    std::shared_ptr<phone::Button> cancelButton_, confirmButton_;
    std::function<void()> searchBlock_;
    bool dismissing_ = false;
};
