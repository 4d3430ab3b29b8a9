/*
 * Implements the default behaviour of the responder chain and the process-wide first responder.
 * That status is one pointer in the shared UI state, reached through first(). Events and touches
 * climb by virtual calls on nextResponder(), so an override on the way can stop or change them.
 */
#include "phone/ui/Responder.h"

#include "phone/ui/internal/UiStateData.h"

namespace phone {

namespace {
Responder*& first() { return UiState::shared().data().firstResponder; }
}  // namespace

Responder::~Responder() {
    // Without this the shared pointer would dangle once the responder is gone.
    if (first() == this) first() = nullptr;
}

void Responder::routerEventWithName(const std::string& name, const UserInfo& userInfo) {
    if (Responder* next = nextResponder()) next->routerEventWithName(name, userInfo);
}

bool Responder::becomeFirstResponder() {
    if (first() == this) return true;
    if (!canBecomeFirstResponder()) return false;
    // Asked after canBecomeFirstResponder(), so a responder that cannot take over leaves the
    // current one in place.
    if (first() && !first()->resignFirstResponder()) return false;
    first() = this;
    return true;
}

bool Responder::resignFirstResponder() {
    if (first() != this) return true;
    if (!canResignFirstResponder()) return false;
    first() = nullptr;
    return true;
}

bool Responder::isFirstResponder() const { return first() == this; }

Responder* Responder::currentFirstResponder() { return first(); }

void Responder::touchesBegan(const TouchSet& touches, const Event* event) {
    if (Responder* next = nextResponder()) next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const TouchSet& touches, const Event* event) {
    if (Responder* next = nextResponder()) next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const TouchSet& touches, const Event* event) {
    if (Responder* next = nextResponder()) next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const TouchSet& touches, const Event* event) {
    if (Responder* next = nextResponder()) next->touchesCancelled(touches, event);
}

}  // namespace phone
