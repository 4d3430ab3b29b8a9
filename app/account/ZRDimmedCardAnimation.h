#pragma once
// The entrance and exit the account screens' full-screen cards share (the login prompt, the
// WeChat alert): the dimmed overlay fades while its white card grows from or shrinks to a
// smaller scale. The overlay goes on the key window and leaves it when the exit ends.
#include <memory>

#include "phone/ui/Animation.h"
#include "phone/ui/Window.h"

namespace zr_dimmed_card {

inline void present(const std::shared_ptr<phone::View>& overlay, const std::shared_ptr<phone::View>& card, double seconds,
                    double hiddenScale) {
    auto* window = phone::Window::keyWindow();
    if (!window) return;
    overlay->setAlpha(0);
    card->setTransform(phone::AffineTransform::scale(hiddenScale, hiddenScale));
    window->addSubview(overlay);
    phone::animateWithDuration(seconds, [overlay, card] {
        overlay->setAlpha(1);
        card->setTransform(phone::AffineTransform::identity());
    });
}

inline void dismiss(const std::shared_ptr<phone::View>& overlay, const std::shared_ptr<phone::View>& card, double seconds,
                    double hiddenScale) {
    phone::animateWithDuration(seconds, [overlay, card, hiddenScale] {
        overlay->setAlpha(0);
        card->setTransform(phone::AffineTransform::scale(hiddenScale, hiddenScale));
    }, [overlay](bool) { overlay->removeFromSuperview(); });
}

}  // namespace zr_dimmed_card
