#pragma once
// The storage behind phone::UiState. Only phone/ui's own sources include this header; every
// other caller goes through the classes that own each part.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "phone/ui/AnimationDriver.h"
#include "phone/ui/Application.h"
#include "phone/ui/GestureRecognizer.h"
#include "phone/ui/Keyboard.h"
#include "phone/ui/ScenarioRunner.h"
#include "phone/ui/Screen.h"
#include "phone/ui/UiState.h"

namespace phone {

class AlertView;
class Layer;
class Responder;
class View;
class Window;

namespace ui_internal {
struct AnimationGroup;  // Animation.cpp
struct LayerSnapshot;   // Animation.cpp
}  // namespace ui_internal

struct UiState::Data {
    std::unique_ptr<Application> application;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<Keyboard> keyboard;
    std::unique_ptr<AnimationDriver> animationDriver;

    // Every window that exists, in creation order (windows add and remove themselves).
    std::vector<Window*> windows;
    Window* keyWindow = nullptr;
    Responder* firstResponder = nullptr;

    struct Gestures {
        struct Attached {
            std::weak_ptr<View> view;
            std::vector<GestureRecognizerPtr> list;
        };
        // The recognisers of each view (a side table: a view holds no list of its own).
        std::map<const View*, Attached> byView;
        // The recognisers following touches now, and how deep the dispatch is.
        std::vector<GestureRecognizerPtr> arena;
        int depth = 0;
        // A recogniser of a destroyed view let go of its touches: the next cleanup purges.
        bool orphansDropped = false;
    } gestures;

    struct ViewAnimations {
        bool enabled = true;
        int withoutAnimation = 0;  // performWithoutAnimation nesting
        ui_internal::AnimationGroup* current = nullptr;       // the running block's group
        std::vector<ui_internal::LayerSnapshot>* before = nullptr;  // its starting values
        // Layers that ignore touches meanwhile, by owner: a layer freed mid-animation cannot pass
        // its block on to a new layer that happens to get the same address.
        std::map<std::weak_ptr<Layer>, int, std::owner_less<>> blockedLayers;
    } viewAnimations;

    std::vector<std::shared_ptr<AlertView>> alerts;  // shown, back to front
    std::vector<ScenarioRunner::TextProvider> textProviders;
    std::map<std::string, ScenarioRunner::StepHandler> scenarioSteps;
    std::vector<ScenarioRunner::PendingWork> pendingWork;
    std::vector<bool> transactions;  // disableActions of each open transaction

#ifdef NDEBUG
    bool mainThreadChecks = false;
#else
    bool mainThreadChecks = true;
#endif
};

// Throws UiError::NotMainThread when the checks are on and the caller is not on the main
// run loop's thread. `call` names the entry point in the message.
void requireMainThread(const char* call);

}  // namespace phone
