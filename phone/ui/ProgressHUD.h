#pragma once
// The modal progress HUD: a rounded white panel in the middle of the screen with a spinning
// ring (while the user waits) or a glyph (success, error, information), and an optional text
// under it, over a mask that the mask type chooses.
//
// One HUD for the process (main thread). It lies over the front-most visible window of the
// normal level, on top of that window's views, and fades in and out in kFadeDuration. Showing
// again while it is up replaces what it shows. The success, error and info forms dismiss
// themselves after displayDurationForStatus(text): half a second plus 0.06 s per character, at
// least minimumDismissTimeInterval. dismiss() fades it out; its completion runs on the main
// run loop once it is gone.
//
// The look is set once at launch: font, default mask type, ring thickness, minimum display
// time. Mask types keep the platform's numbers: None (touches reach the screen below), Clear
// (touches are held, nothing shows), Black (the screen is darkened), Gradient (darkened towards
// the edges).
#include <functional>
#include <optional>
#include <string>

#include "phone/graphics/Font.h"

namespace phone {

class Label;
class View;

enum class ProgressHUDMaskType { None = 1, Clear = 2, Black = 3, Gradient = 4 };

class ProgressHUD {
public:
    // What the panel shows above its text.
    enum class Kind { Spinner, Success, Error, Info };

    static constexpr double kFadeDuration = 0.15;
    // The ring's radius; the panel is at least kMinimumPanelSize square.
    static constexpr double kRingRadius = 18;
    static constexpr double kMinimumPanelSize = 100;
    // Widest a line of text may be before it wraps.
    static constexpr double kMaximumTextWidth = 200;
    static constexpr double kPadding = 12;
    // Between the ring or glyph and the text.
    static constexpr double kSpacing = 8;

    // --- look ---
    static void setFont(const Font& font);
    static void setDefaultMaskType(ProgressHUDMaskType type);
    static void setRingThickness(double points);
    // The shortest time a self-dismissing message stays.
    static void setMinimumDismissTimeInterval(double seconds);
    static const Font& font();
    static ProgressHUDMaskType defaultMaskType();
    static double ringThickness();
    static double minimumDismissTimeInterval();

    // --- showing ---
    // The spinning ring, with a text under it or none.
    static void show();
    static void showWithStatus(const std::string& status);
    // A glyph with a text (or none); each dismisses itself after its display time.
    static void showSuccessWithStatus(const std::string& status = {});
    static void showErrorWithStatus(const std::string& status = {});
    static void showInfoWithStatus(const std::string& status = {});
    static void dismiss(std::function<void()> completion = nullptr);
    // Fades out after `delay` seconds (a show in between keeps it up).
    static void dismissWithDelay(double delay, std::function<void()> completion = nullptr);
    static double displayDurationForStatus(const std::string& status);

    // --- state (tests, the scenario runner) ---
    // Up on screen (fading in counts; fading out does not).
    static bool isVisible();
    static Kind kind();
    // The shown text (empty for none).
    static std::string status();
    // The view over the window (nullptr while down), and the panel inside it.
    static View* overlayView();
    static View* panelView();
    // Takes the HUD down at once and restores the default look (test fixtures).
    static void reset();
};

}  // namespace phone
