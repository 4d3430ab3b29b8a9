#pragma once
// The app's one navigation stack, without the system's bar (screens draw their own). It decides
// when the back-swipe may start: never with one screen, nor on the game map, the login, the first
// profile-completion, the skin detail or the statistics screen.
#include <string>

#include "phone/ui/GestureRecognizer.h"
#include "phone/ui/NavigationController.h"

class ZRNavigationController : public phone::NavigationController, public phone::GestureRecognizerDelegate {
public:
    using phone::NavigationController::NavigationController;

    void viewDidLoad() override;
    bool gestureRecognizerShouldBegin(phone::GestureRecognizer& recognizer) override;
    bool prefersStatusBarHidden() const override { return true; }

    // The class name of a screen without its namespaces, as the back-swipe rule compares it.
    static std::string classNameOf(const phone::ViewController& vc);
};
