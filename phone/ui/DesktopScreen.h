#pragma once
// The device's screen shown in a window of the desktop (SDL2), so that a person can try the app
// by hand: the window shows what the screen shows (every visible window and the status bar),
// redrawn on each pump.
//
//   mouse             one finger: press, drag, release (in the window it began in)
//   wheel             a pinch around the pointer: up spreads the fingers, down closes them; the
//                     fingers lift a quarter second after the last turn
//   Ctrl + drag       two fingers, the pointer and its mirror image through the screen's centre
//   typing            text into the first responder when it takes text; Backspace deletes
//   Ctrl + Q, close   the app leaves the foreground (Application::enterBackground) and pump()
//                     answers false from then on, so the host stops
//
// Main thread only. Without SDL in the build, available() is false and open() throws.
#include <memory>
#include <string>

#include "phone/graphics/Geometry.h"

namespace phone {

class Window;

class DesktopScreen {
public:
    struct Options {
        // Window pixels per screen point; 0 fits the window to the display (at most 2).
        double windowScale = 0;
        std::string title = "Zestrel";
    };

    // Whether this build can open a window at all (it was built with SDL).
    static bool available();
    // Whether the environment names a display to open it on ($DISPLAY or $WAYLAND_DISPLAY).
    static bool displayNamed();

    DesktopScreen();
    ~DesktopScreen();
    DesktopScreen(const DesktopScreen&) = delete;
    DesktopScreen& operator=(const DesktopScreen&) = delete;

    // Opens the window at the screen's size (Screen::main()); throws phone::Exception (domain
    // "phone.desktop") when there is no SDL in the build or the display cannot be opened.
    void open(const Options& options);
    bool isOpen() const;
    // Handles what the user did since the last call, then draws the screen into the window.
    // Call it from a timer on the main run loop. False once the user closed the window.
    bool pump();
    // The window's size in pixels on the desktop (0 × 0 before open()).
    Size windowSize() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace phone
