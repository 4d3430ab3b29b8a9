#pragma once
// A view that can become first responder and passes router events on to its next responder.
#include "phone/ui/View.h"

class ZRResponderView : public phone::View {
public:
    using phone::View::View;
    bool canBecomeFirstResponder() const override { return true; }
    void routerEventWithName(const std::string& name, const phone::UserInfo& userInfo = {}) override {
        if (phone::Responder* next = nextResponder()) next->routerEventWithName(name, userInfo);
    }
};
