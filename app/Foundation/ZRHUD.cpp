/*
 * Shows the toast as a chain of steps on the main queue. A show attaches the view to a window,
 * builds the panel on first use, sizes it round the text and fades it in; the end of that fade
 * starts the dismissal, which waits, fades out and detaches the view. Two alphas are in play:
 * showing animates the panel's, dismissing the whole view's. The queued blocks and completions
 * hold weak pointers and do nothing once the toast is gone.
 */
#include "app/Foundation/ZRHUD.h"

#include <algorithm>
#include <cmath>

#include "phone/foundation/DispatchQueue.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Application.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

ZRHUD::ZRHUD(const phone::Rect& frame) : phone::View(frame) {
    setBackgroundColor(phone::Color::clear());
}

const std::shared_ptr<ZRHUD>& ZRHUD::sharedView() {
    static const std::shared_ptr<ZRHUD> view = std::make_shared<ZRHUD>(phone::Screen::main().bounds());
    return view;
}

void ZRHUD::showWithStatus(const std::string& status) { sharedView()->showStatus(status); }

void ZRHUD::makeParts() {
    // Later shows reuse the same panel and label, so only text, frames and alpha change between
    // them.
    if (hudView_) return;
    hudView_ = std::make_shared<phone::View>(bounds());
    hudView_->setBackgroundColor(phone::Color(0, 0, 0, 0.6));
    hudView_->layer()->setCornerRadius(12);
    hudView_->setClipsToBounds(true);
    statusLabel_ = std::make_shared<phone::Label>(bounds());
    statusLabel_->setTextAlignment(phone::TextAlignment::Center);
    statusLabel_->setFont(phone::Font::boldSystemFont(16));
    statusLabel_->setTextColor(phone::Color::white());
    statusLabel_->setNumberOfLines(0);
}

namespace {

// The size the label's text fits in within kMaxTextWidth. A text of several lines takes the
// narrowest width that keeps their number, so that its lines come out about even instead of
// full lines over a last one of a character or two.
phone::Size balancedTextSize(phone::Label& label) {
    const double width = label.balancedWidth(ZRHUD::kMaxTextWidth);
    // 9999 leaves the height practically unlimited, so only the width decides where lines break.
    const phone::Size even = label.sizeThatFits({width, 9999});
    return {std::min(even.width, width), even.height};
}

}  // namespace

void ZRHUD::showStatus(const std::string& status) {
    // shared_from_this needs an instance that a shared_ptr already owns, as sharedView provides.
    std::weak_ptr<ZRHUD> weak = std::static_pointer_cast<ZRHUD>(shared_from_this());
    phone::DispatchQueue::main().async([weak, status] {
        auto self = weak.lock();
        if (!self) return;
        if (self->superview()) {
            self->superview()->bringSubviewToFront(self.get());
        } else {
            auto windows = phone::Application::shared().windows();
            // Walks from the end of the list, so the last visible window of normal level gets the
            // toast; the break keeps it to one.
            for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
                phone::Window* w = *it;
                if (!w->isHidden() && w->alpha() > 0 && w->windowLevel() == phone::Window::kLevelNormal) {
                    w->addSubview(self);
                    break;
                }
            }
        }
        self->makeParts();
        if (self->hudView_->superview() != self.get()) self->addSubview(self->hudView_);
        if (self->statusLabel_->superview() != self->hudView_.get()) self->hudView_->addSubview(self->statusLabel_);

        self->statusLabel_->setText(status);
        phone::Size text = balancedTextSize(*self->statusLabel_);
        phone::Rect b = self->bounds();
        // 74 and 42 are twice the label's insets of 37 and 21. A 100 x 20 text on a 375 x 667
        // screen gives a 174 x 62 panel at (100.5, 302.5).
        self->hudView_->setFrame({(b.width() - text.width - 74) / 2, (b.height() - text.height - 42) / 2,
                                  text.width + 74, text.height + 42});
        self->statusLabel_->setFrame({37, 21, text.width, text.height});

        // Set outside the animation block, so that the fade starts from transparent.
        self->hudView_->setAlpha(0);
        phone::animateWithDuration(
            kFadeSeconds, [self] { self->hudView_->setAlpha(1); },
            [weak](bool) {
                if (auto hud = weak.lock()) hud->dismissWithDelay(kHoldSeconds);
            });
    });
}

void ZRHUD::dismissWithDelay(double delay) {
    std::weak_ptr<ZRHUD> weak = std::static_pointer_cast<ZRHUD>(shared_from_this());
    phone::DispatchQueue::main().async([weak, delay] {
        auto self = weak.lock();
        if (!self) return;
        phone::animateWithDuration(
            kFadeSeconds, delay, phone::AnimationOptionNone, [self] { self->setAlpha(0); },
            [weak](bool) {
                auto hud = weak.lock();
                if (!hud) return;
                hud->removeFromSuperview();
                // Showing never touches the whole view's alpha, so without this the next toast
                // would stay invisible.
                hud->setAlpha(1);
            });
    });
}
