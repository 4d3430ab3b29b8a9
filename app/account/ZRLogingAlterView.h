#pragma once
// The login prompt for visitors: a dimmed full-screen control with a white card ("登录专享更多
// 精彩", "回头再说", "去登录"). "去登录" runs the block, then closes; "回头再说" and a tap on the
// dimmed area only close. Puts itself on the key window (not through the popup queue).
#include <functional>
#include <memory>

#include "phone/ui/Button.h"
#include "phone/ui/Control.h"
#include "phone/ui/Label.h"

class ZRLogingAlterView : public phone::Control {
public:
    static constexpr double kAnimationSeconds = 0.25;
    static constexpr double kHiddenScale = 0.85;

    // Made with std::make_shared.
    explicit ZRLogingAlterView(std::function<void()> logigBlock);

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
    std::function<void()> logigBlock_;
    bool dismissing_ = false;
};
