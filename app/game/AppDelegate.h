#pragma once
// The game engine's application object for the whole process: one static instance, made by the
// app delegate's source file before main. It starts no scene (the game-map screen runs the
// first one) and forwards the moves to and from the background to the Director.
#include <string>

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

    // The process's game application, or null before it was made.
    static AppDelegate* shared();

    // The user's API session token for the game's calls, handed over in memory by the game-map
    // screen when the engine starts (it is kept out of the game's plain state file and never
    // logged), and cleared when the screen leaves.
    void setSessionToken(std::string token) { sessionToken_ = std::move(token); }
    const std::string& sessionToken() const { return sessionToken_; }
    // The game API's base URL, ending in "/userCenter/api/": derived from the app's configured
    // server when the engine starts.
    void setGameApiBaseUrl(std::string url) { gameApiBaseUrl_ = std::move(url); }
    const std::string& gameApiBaseUrl() const { return gameApiBaseUrl_; }

private:
    std::string sessionToken_;
    std::string gameApiBaseUrl_;
};
