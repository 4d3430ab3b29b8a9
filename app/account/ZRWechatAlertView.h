#pragma once
// The WeChat alert: a dimmed full-screen control with a card telling that the app's WeChat
// account name was copied ("迟点再说", "前往微信"). "前往微信" runs the block (opening WeChat), then
// closes; "迟点再说" and a tap on the dimmed area only close. Puts itself on the key window.
#include <functional>

#include "app/account/ZRDimmedCardAlertView.h"

class ZRWechatAlertView : public ZRDimmedCardAlertView {
public:
    // Made with std::make_shared.
    explicit ZRWechatAlertView(std::function<void()> searchBlock);
};
