#pragma once
// The gallery: every screen registers the states it can be shown in, with demo data, and
// `zestrel --gallery DIR` renders each one at 375 x 667 points @2x to DIR/<screen>-<state>.png,
// with DIR/index.html as a contact sheet. A state passes when its picture is not blank and
// nothing was logged at error level while it was built and shown (a missing image logs one), and
// every label shows its whole text: measured with the label's own font, line count and wrapping,
// a text that needs more lines, or a wider or taller frame, than its label has fails the state.
// So does a build that cannot get to what the state's name says (`unreached`).
//
// Each state starts from a fresh UI on the virtual clock at a fixed moment (2017-06-15 12:00 in
// Shanghai), a visible key window with a white root screen, and its own empty data folder;
// its build function puts the screen up, then the clock moves `settleSeconds` before the
// picture is taken.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "phone/graphics/Image.h"

namespace phone {
class View;
class Window;
}

class ZRGallery {
public:
    static constexpr double kTime = 1497499200;  // 2017-06-15 12:00:00 in Shanghai
    static constexpr double kScale = 2;

    struct State {
        std::string screen;
        std::string state;
        std::function<void(phone::Window& window)> build;
        double settleSeconds = 1;
        std::string name() const { return screen + "-" + state; }
    };

    struct Outcome {
        std::string name;
        std::string file;  // the PNG, empty when none was written
        bool blank = false;
        std::vector<std::string> errors;
        bool ok() const { return !file.empty() && !blank && errors.empty(); }
    };

    // What a state's build throws when it cannot get to what its name says (a card that is not
    // on the grid, a key that is not on the pad): the state fails with the reason instead of
    // quietly showing another state.
    struct Unreached : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    [[noreturn]] static void unreached(const std::string& why) { throw Unreached(why); }

    static ZRGallery& shared();

    void add(std::string screen, std::string state, std::function<void(phone::Window&)> build,
             double settleSeconds = 1);
    const std::vector<State>& states() const { return states_; }
    // Registers the states of every screen group (once).
    void registerAll();

    // Builds and shows one state; the picture of the screen, errors appended to `errors`.
    phone::ImagePtr render(const State& state, const std::string& dataFolder, std::vector<std::string>& errors);
    // Renders every state into `folder` and writes index.html there.
    std::vector<Outcome> renderAll(const std::string& folder);

    // The labels under `root` that are shown (not hidden, not transparent, with a frame) and
    // cannot show their whole text, each as one line saying which and why. Texts of the list of
    // known exceptions (kept in ZRGallery.cpp) are left out.
    static std::vector<std::string> clippedLabels(const phone::View& root);

    // True when every pixel below the status bar has the same colour.
    static bool isBlank(const phone::Image& image);
    // The process-wide UI and data state back to a fresh start (between states, and after).
    static void resetEnvironment(const std::string& dataFolder);

private:
    ZRGallery() = default;
    std::vector<State> states_;
    bool registered_ = false;
};

// Each screen group registers its states here (one function per group, called by registerAll).
void registerShellGalleryStates(ZRGallery& gallery);
void registerCardGalleryStates(ZRGallery& gallery);
void registerStatsGalleryStates(ZRGallery& gallery);
void registerRunningGalleryStates(ZRGallery& gallery);
void registerAccountGalleryStates(ZRGallery& gallery);
// The calendar home screen, its day lists and the timeline (app/calendar).
void registerCalendarGalleryStates(ZRGallery& gallery);
// The social screens (app/social).
void registerSocialGalleryStates(ZRGallery& gallery);
// The run result screens, records list and run settings (app/Running).
void registerRunResultGalleryStates(ZRGallery& gallery);
// The run result's stand-alone views: energy popup, mascot frames, page dots (app/Running).
void registerRunAchievementGalleryStates(ZRGallery& gallery);
// The photo screens: album and crop, album list, camera, permission alerts (app/photo).
void registerPhotoGalleryStates(ZRGallery& gallery);
// The beautify screen, its panels, the filters and smoothing before and after, the share screen
// and the skin screens (app/photo).
void registerBeautifyGalleryStates(ZRGallery& gallery);
void registerGameGalleryStates(ZRGallery& gallery);
