#pragma once
// A view that blurs what lies behind it: the picture under its bounds, blurred and veiled in
// the effect's style, with its content view drawn on top.
//
// The effect is animatable: set inside an animation block (animateWithDuration), the blur and
// its veil grow in (or fade out, when the effect is removed) over the block's duration; the
// content view's own subviews animate as usual. What lies behind is what the window drew
// before this view, outside any faded group: the view blurs the screen below it, not its
// siblings inside a translucent parent. The view's transform is taken as a plain placement.
#include <memory>
#include <optional>

#include "phone/ui/View.h"

namespace phone {

enum class BlurEffectStyle { ExtraLight, Light, Dark };

struct BlurEffect {
    BlurEffectStyle style = BlurEffectStyle::Light;
    // The spread of the blur in points, and the veil laid over it.
    double radius() const { return 20; }
    Color veil() const;
    bool operator==(const BlurEffect& o) const { return style == o.style; }
};

class VisualEffectView : public View {
public:
    // The layer key path of how much of the effect shows (0: none, 1: all).
    static constexpr const char* kEffectProgressKey = "effectProgress";

    explicit VisualEffectView(std::optional<BlurEffect> effect = std::nullopt);
    VisualEffectView(const Rect& frame, std::optional<BlurEffect> effect = std::nullopt);

    const std::optional<BlurEffect>& effect() const { return effect_; }
    void setEffect(std::optional<BlurEffect> effect);
    // Where the view's own content goes: it fills the view and is drawn over the blur.
    const std::shared_ptr<View>& contentView() const { return content_; }
    // How much of the effect is on screen now (the animated value while it changes).
    double effectProgress() const;

private:
    std::optional<BlurEffect> effect_;
    std::shared_ptr<View> content_;
};

}  // namespace phone
