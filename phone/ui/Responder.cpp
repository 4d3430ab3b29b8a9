#include "phone/ui/Responder.h"

namespace phone {

namespace {
Responder* gFirstResponder = nullptr;
}

Responder::~Responder() {
    if (gFirstResponder == this) gFirstResponder = nullptr;
}

void Responder::routerEventWithName(const std::string& name, const UserInfo& userInfo) {
    if (Responder* next = nextResponder()) next->routerEventWithName(name, userInfo);
}

bool Responder::becomeFirstResponder() {
    if (gFirstResponder == this) return true;
    if (!canBecomeFirstResponder()) return false;
    if (gFirstResponder && !gFirstResponder->resignFirstResponder()) return false;
    gFirstResponder = this;
    return true;
}

bool Responder::resignFirstResponder() {
    if (gFirstResponder != this) return true;
    if (!canResignFirstResponder()) return false;
    gFirstResponder = nullptr;
    return true;
}

bool Responder::isFirstResponder() const { return gFirstResponder == this; }

Responder* Responder::currentFirstResponder() { return gFirstResponder; }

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
