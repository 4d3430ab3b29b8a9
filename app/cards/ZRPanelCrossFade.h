#pragma once
// The cross-fade of the punch panel's stacked panels (the search, the custom card panel): a
// panel comes in over the one under it and goes again the same way, then leaves its superview.
#include <functional>
#include <memory>

#include "phone/ui/Animation.h"
#include "phone/ui/View.h"

namespace zr_panel_cross_fade {

// From transparent to opaque while `under` (when given) fades out; `shown` runs at the end.
inline void fadeIn(const std::shared_ptr<phone::View>& panel, const std::shared_ptr<phone::View>& under, double seconds,
                   std::function<void()> shown) {
    panel->setAlpha(0);
    phone::animateWithDuration(
        seconds,
        [panel, under] {
            panel->setAlpha(1);
            if (under) under->setAlpha(0);
        },
        [shown = std::move(shown)](bool) {
            if (shown) shown();
        });
}

// The way back: `under` comes up again and the panel leaves when it has faded.
inline void fadeOut(const std::shared_ptr<phone::View>& panel, const std::shared_ptr<phone::View>& under, double seconds) {
    phone::animateWithDuration(
        seconds,
        [panel, under] {
            panel->setAlpha(0);
            if (under) under->setAlpha(1);
        },
        [panel](bool) { panel->removeFromSuperview(); });
}

}  // namespace zr_panel_cross_fade
