#include "phone/ui/VisualEffectView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/Animation.h"
#include "phone/ui/UiError.h"

namespace phone {

namespace {

// The last blur made, for the frames whose backdrop and progress did not change (shared with
// the layer's presentation copies).
struct BackdropBlurCache {
    std::vector<uint8_t> full;      // the backdrop as drawn (box and pixels), to see it unchanged
    double scale = 0;               // the context's scale it was drawn at
    ImagePtr small;                 // the backdrop made small from it
    std::vector<uint8_t> backdrop;  // the small backdrop's pixels
    double radius = -1;
    ImagePtr soft;
};

// The backing layer: draws the blurred backdrop in its bounds, as much as its progress says.
class BackdropLayer : public Layer {
public:
    double progress = 0;
    BlurEffect effect;  // the last effect set (kept while it fades out)
    std::shared_ptr<BackdropBlurCache> cache = std::make_shared<BackdropBlurCache>();

    void setValueForKeyPath(const std::string& keyPath, const LayerValue& value) override {
        if (keyPath != VisualEffectView::kEffectProgressKey) return Layer::setValueForKeyPath(keyPath, value);
        const double* d = std::get_if<double>(&value);
        if (!d) throwUiError(UiError::WrongValueType, "wrong type of value for key path \"effectProgress\"");
        progress = std::clamp(*d, 0.0, 1.0);
    }
    LayerValue valueForKeyPath(const std::string& keyPath) const override {
        if (keyPath == VisualEffectView::kEffectProgressKey) return progress;
        return Layer::valueForKeyPath(keyPath);
    }

    void drawInContext(GraphicsContext& ctx) override {
        Layer::drawInContext(ctx);
        if (progress <= 0) return;
        Rect b = bounds();
        // Blurred at a quarter of the resolution, then drawn back smoothly: the same look for a
        // sixteenth of the work. A frame over an unchanged backdrop (a keypad typing over the
        // panel) reuses the last blur; one while the blur grows over it (a panel opening), the
        // small backdrop, which is most of the work.
        const bool unchanged = ctx.backdropUnchanged(b, cache->full) && cache->scale == ctx.scale();
        if (!unchanged) {
            cache->small = ctx.backdropImage(b, std::max(ctx.scale() / 4, 0.25));
            cache->scale = ctx.scale();
        }
        const ImagePtr& small = cache->small;
        if (small) {
            const double radius = effect.radius() * progress * small->scale();
            if (!unchanged || !cache->soft || cache->radius != radius) {
                std::vector<uint8_t> pixels = small->rgbaPixels();
                if (!cache->soft || cache->radius != radius || cache->backdrop != pixels) {
                    cache->soft = small->blurred(radius);
                    cache->radius = radius;
                    cache->backdrop = std::move(pixels);
                }
            }
            if (cache->soft) ctx.drawImage(*cache->soft, b);
        }
        Color veil = effect.veil();
        ctx.setFillColor(veil.withAlpha(veil.alpha * progress));
        ctx.fillRect(b);
    }

protected:
    std::shared_ptr<Layer> makeCopy() const override {
        auto c = std::make_shared<BackdropLayer>();
        copyPropertiesTo(*c);
        c->progress = progress;
        c->effect = effect;
        c->cache = cache;
        return c;
    }
};

}  // namespace

Color BlurEffect::veil() const {
    switch (style) {
        case BlurEffectStyle::ExtraLight: return Color::white(0.97, 0.7);
        case BlurEffectStyle::Light: return Color::white(1, 0.3);
        case BlurEffectStyle::Dark: return Color::white(0.11, 0.73);
    }
    return Color::clear();
}

VisualEffectView::VisualEffectView(std::optional<BlurEffect> effect) : VisualEffectView(Rect::zero(), effect) {}

VisualEffectView::VisualEffectView(const Rect& frame, std::optional<BlurEffect> effect)
    : View(frame, std::make_shared<BackdropLayer>()) {
    setOpaque(false);
    content_ = std::make_shared<View>(Rect(0, 0, frame.width(), frame.height()));
    content_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(content_);
    performWithoutAnimation([&] { setEffect(effect); });
}

void VisualEffectView::setEffect(std::optional<BlurEffect> effect) {
    auto& backdrop = static_cast<BackdropLayer&>(*layer());
    double before = backdrop.progress;
    if (layer()->animationForKey(kEffectProgressKey))
        before = std::get<double>(layer()->presentationValueForKeyPath(kEffectProgressKey));
    effect_ = effect;
    if (effect) backdrop.effect = *effect;
    layer()->removeAnimationForKey(kEffectProgressKey);
    backdrop.progress = effect ? 1 : 0;
    animateLayerKeyPathInCurrentBlock(layer(), kEffectProgressKey, before);
    setNeedsDisplay();
}

double VisualEffectView::effectProgress() const {
    return std::get<double>(layer()->presentationValueForKeyPath(kEffectProgressKey));
}

}  // namespace phone
