#pragma once
// The status toast: a short text in a dark rounded panel in the middle of the screen that fades
// in (0.3 s), stays 1.5 s and fades out (0.3 s). One shared full-screen view, transparent, that
// takes the touches while it shows. Callable from any thread: both steps are queued on the main
// queue, never run inside the caller.
#include <memory>
#include <string>

#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRHUD : public phone::View {
public:
    static constexpr double kFadeSeconds = 0.3;
    static constexpr double kHoldSeconds = 1.5;
    static constexpr double kMaxTextWidth = 166;

    // Shows the text on the shared toast.
    static void showWithStatus(const std::string& status);
    // The shared toast, made once with the main screen's bounds.
    static const std::shared_ptr<ZRHUD>& sharedView();

    // Attaches the toast to the frontmost normal window, sets the text and fades the panel in;
    // when that ends, dismissWithDelay(1.5).
    void showStatus(const std::string& status);
    // After the delay fades the whole toast out, then takes it off its window.
    void dismissWithDelay(double delay);

    phone::View* hudView() { return hudView_.get(); }
    phone::Label* statusLabel() { return statusLabel_.get(); }

    explicit ZRHUD(const phone::Rect& frame);

private:
    void makeParts();

    std::shared_ptr<phone::View> hudView_;
    std::shared_ptr<phone::Label> statusLabel_;
};
