#pragma once
// The game engine's application object for the whole process: one static instance, made by the
// app delegate's source file before main. It starts no scene (the game-map screen runs the
// first one) and forwards the moves to and from the background to the Director.
#include "quillon/platform/ios/QLApplication.h"

class AppDelegate : public quillon::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // Red, green, blue and alpha 8 bits, depth 24, stencil 8.
    void initGLContextAttrs() override;
};
