#pragma once
// The UI's process-wide state, gathered in one object: the windows and the key window, the
// first responder, the screen, the application, the keyboard, the animation driver and the
// view animations' bookkeeping, the gesture recognisers' side table and running recognitions,
// the alerts and the progress HUD on screen, the scenario runner's text providers and extra
// steps, and the open transactions.
// Screen::main(), Application::shared(), Keyboard::shared() and AnimationDriver::shared() are
// its parts.
//
// Threading: views, layers, view controllers, gesture recognisers and this state are main
// thread only (the thread that runs RunLoop::main()). With main-thread checks on (the default
// in debug builds), the calls that change the view and layer trees, mark them for layout or
// display, attach recognisers, deliver touches, move controllers or start view animations
// throw UiError::NotMainThread on another thread.
//
// Test fixtures reset it all at once, after RunLoop::main().reset():
//   UiState::shared().reset();
#include <memory>

namespace phone {

class AnimationDriver;
class Application;
class Keyboard;
class Screen;

class UiState {
public:
    // The one state of the process (never destroyed: windows and views may outlive main()).
    static UiState& shared();

    // Puts every part back to its start: no running animations, view animations or gesture
    // recognitions, no alerts (their windows close without calling their delegates), no first
    // responder, the keyboard hidden, the application not launched, the default screen, no
    // text providers or extra scenario steps, no open transaction. Windows belong to whoever holds them and stay (with
    // the key window); the main-thread check setting stays.
    void reset();

    Application& application();
    Screen& screen();
    Keyboard& keyboard();
    AnimationDriver& animationDriver();

    bool mainThreadChecksEnabled() const;
    void setMainThreadChecksEnabled(bool enabled);

    // The state's storage, for phone/ui's own sources (phone/ui/internal/UiStateData.h).
    struct Data;
    Data& data() { return *data_; }

private:
    UiState();
    ~UiState();
    UiState(const UiState&) = delete;
    UiState& operator=(const UiState&) = delete;

    std::unique_ptr<Data> data_;
};

}  // namespace phone
