#pragma once
// The login prompt for visitors: a dimmed full-screen control with a white card ("登录专享更多
// 精彩", "回头再说", "去登录"). "去登录" runs the block, then closes; "回头再说" and a tap on the
// dimmed area only close. Puts itself on the key window (not through the popup queue).
#include <functional>

#include "app/account/ZRDimmedCardAlertView.h"

class ZRLogingAlterView : public ZRDimmedCardAlertView {
public:
    // Made with std::make_shared.
    explicit ZRLogingAlterView(std::function<void()> logigBlock);
};
