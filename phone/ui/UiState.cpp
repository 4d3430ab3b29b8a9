#include "phone/ui/UiState.h"

#include "phone/foundation/RunLoop.h"
#include "phone/ui/AlertView.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/Transaction.h"
#include "phone/ui/UiError.h"
#include "phone/ui/internal/UiStateData.h"

namespace phone {

void resetViewAnimations();  // Animation.cpp

UiState& UiState::shared() {
    static UiState* state = new UiState();  // never destroyed: see the header
    return *state;
}

UiState::UiState() : data_(std::make_unique<Data>()) {
    data_->application.reset(new Application());
    data_->screen.reset(new Screen());
    data_->keyboard.reset(new Keyboard());
    data_->animationDriver.reset(new AnimationDriver());
}

UiState::~UiState() = default;

Application& UiState::application() { return *data_->application; }
Screen& UiState::screen() { return *data_->screen; }
Keyboard& UiState::keyboard() { return *data_->keyboard; }
AnimationDriver& UiState::animationDriver() { return *data_->animationDriver; }

bool UiState::mainThreadChecksEnabled() const { return data_->mainThreadChecks; }
void UiState::setMainThreadChecksEnabled(bool enabled) { data_->mainThreadChecks = enabled; }

void UiState::reset() {
    Data& d = *data_;
    d.animationDriver->reset();
    resetViewAnimations();
    GestureRecognizer::resetAll();
    auto alerts = d.alerts;  // each one leaves the list as it closes
    for (auto& a : alerts) a->close();
    d.alerts.clear();
    ProgressHUD::reset();
    d.keyboard->reset();
    d.firstResponder = nullptr;
    d.application->reset();
    d.screen->reset();
    d.textProviders.clear();
    d.scenarioSteps.clear();
    d.pendingWork.clear();
    d.transactions.clear();
}

void requireMainThread(const char* call) {
    if (!UiState::shared().data().mainThreadChecks || RunLoop::main().isLoopThread()) return;
    throwUiError(UiError::NotMainThread, std::string(call) + " is main-thread only");
}

}  // namespace phone
