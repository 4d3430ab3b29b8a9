#pragma once
// The base screen without a bar (card details, calendar "more", game map), and the empty
// placeholder root that start-up shows until the launch view has finished. The status bar is
// hidden.
#include "phone/ui/ViewController.h"

class ZRBaseViewController : public phone::ViewController {
public:
    // Pops this screen from its navigation stack, animated.
    void back();
    // Dismisses this screen when it was presented, animated.
    virtual void dismiss();
    bool prefersStatusBarHidden() const override { return true; }
    // Whether this is the home screen, for the screens that go back to it through the stack
    // without knowing its class.
    virtual bool isHomeScreen() const { return false; }
    // Whether this is the game-map screen (the skin detail screen leaves differently above it).
    virtual bool isGameMapScreen() const { return false; }
};
