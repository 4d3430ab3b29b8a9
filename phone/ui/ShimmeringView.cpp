/*
 * Shimmers the content view by masking its layer with a horizontal gradient and animating the
 * position of the gradient's middle. Settings that shape the sweep are stored clamped and take
 * effect through restart, which replaces the mask with a new one carrying a fresh endless
 * animation. Layout does the same when the content has changed size.
 */
#include "phone/ui/ShimmeringView.h"

#include <algorithm>

#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/BasicAnimation.h"
#include "phone/ui/UiError.h"

namespace phone {

namespace {

const char* const kSweepKey = "shimmer";

// The content's mask: the resting opacity everywhere, the band's inside a soft-edged band.
class ShimmerMaskLayer : public Layer {
public:
    double position = 0;
    double bandWidth = 0;
    double restOpacity = 0.5;
    double bandOpacity = 1;

    // The sweep is created for this key path, so position must be settable and readable by it;
    // other keys go to the base layer.
    void setValueForKeyPath(const std::string& keyPath, const LayerValue& value) override {
        if (keyPath != ShimmeringView::kBandPositionKey) return Layer::setValueForKeyPath(keyPath, value);
        const double* d = std::get_if<double>(&value);
        if (!d) throwUiError(UiError::WrongValueType, "wrong type of value for key path \"shimmerPosition\"");
        position = *d;
    }
    LayerValue valueForKeyPath(const std::string& keyPath) const override {
        if (keyPath == ShimmeringView::kBandPositionKey) return position;
        return Layer::valueForKeyPath(keyPath);
    }
    void drawInContext(GraphicsContext& ctx) override {
        Rect b = bounds();
        Color rest(0, 0, 0, restOpacity), band(0, 0, 0, bandOpacity);
        double half = bandWidth / 2;
        ctx.save();
        ctx.clipToRect(b);
        // The band's opacity is reached at position and fades to the resting one half a band away
        // on either side; drawing beyond both ends covers the rest of the content. A band 100 wide
        // at 150 fades out at 100 and 200.
        ctx.drawLinearGradient(Gradient({rest, band, rest}, {0, 0.5, 1}), Point(position - half, 0),
                               Point(position + half, 0), GradientDrawsBoth);
        ctx.restore();
    }

protected:
    std::shared_ptr<Layer> makeCopy() const override {
        auto c = std::make_shared<ShimmerMaskLayer>();
        copyPropertiesTo(*c);
        c->position = position;
        c->bandWidth = bandWidth;
        c->restOpacity = restOpacity;
        c->bandOpacity = bandOpacity;
        return c;
    }
};

}  // namespace

ShimmeringView::ShimmeringView(const Rect& frame) : View(frame) {
    setOpaque(false);
    setContentView(std::make_shared<View>(Rect(0, 0, frame.width(), frame.height())));
}

ShimmeringView::~ShimmeringView() {
    // The content is shared and may outlive this view, while the sweep repeats forever and would
    // not end by itself.
    if (content_ && content_->layer()->mask()) content_->layer()->mask()->removeAllAnimations();
}

void ShimmeringView::setContentView(std::shared_ptr<View> view) {
    if (content_) {
        content_->layer()->setMask(nullptr);
        content_->removeFromSuperview();
    }
    content_ = std::move(view);
    if (content_) {
        content_->setFrame(bounds());
        content_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        addSubview(content_);
    }
    restart();
}

void ShimmeringView::setShimmering(bool on) {
    // Setting the same state again leaves a running sweep alone instead of sending the band back
    // to the left edge.
    if (on == shimmering_) return;
    shimmering_ = on;
    restart();
}

void ShimmeringView::setShimmeringSpeed(double v) {
    // At least 1, since sweepDuration divides by it.
    speed_ = std::max(1.0, v);
    restart();
}
void ShimmeringView::setShimmeringPauseDuration(double s) {
    pause_ = std::max(0.0, s);
    restart();
}
void ShimmeringView::setShimmeringOpacity(double o) {
    opacity_ = std::clamp(o, 0.0, 1.0);
    restart();
}
void ShimmeringView::setShimmeringAnimationOpacity(double o) {
    bandOpacity_ = std::clamp(o, 0.0, 1.0);
    restart();
}
void ShimmeringView::setShimmeringHighlightLength(double f) {
    length_ = std::clamp(f, 0.0, 1.0);
    restart();
}

double ShimmeringView::sweepDuration() const {
    double w = content_ ? content_->bounds().width() : bounds().width();
    return (w + w * length_) / speed_ + pause_;
}

void ShimmeringView::restart() {
    if (!content_) return;
    Layer& layer = *content_->layer();
    if (!shimmering_) {
        if (layer.mask()) layer.mask()->removeAllAnimations();
        layer.setMask(nullptr);
        return;
    }
    Rect b = content_->bounds();
    auto mask = std::make_shared<ShimmerMaskLayer>();
    mask->setFrame(Rect(0, 0, b.width(), b.height()));
    mask->bandWidth = b.width() * length_;
    mask->restOpacity = opacity_;
    mask->bandOpacity = bandOpacity_;
    // The band starts wholly off the left edge and runs on past the right edge for the pause.
    double start = -mask->bandWidth / 2;
    double travel = b.width() + mask->bandWidth;
    // The pause is extra distance at the same speed, so one linear animation covers both sweep and
    // wait. Content 230 wide with the default settings starts at -115, is wholly past the right
    // edge at 345 after 2 seconds, and ends at 437 after 2.4.
    double end = start + travel + pause_ * speed_;
    mask->position = start;
    if (layer.mask()) layer.mask()->removeAllAnimations();
    layer.setMask(mask);
    auto sweep = BasicAnimation::create(kBandPositionKey);
    sweep->fromValue = start;
    sweep->toValue = end;
    sweep->duration = sweepDuration();
    sweep->timingFunction = TimingFunction::linear();
    sweep->repeatCount = BasicAnimation::kRepeatForever;
    sweep->removedOnCompletion = false;
    mask->addAnimation(sweep, kSweepKey);
}

void ShimmeringView::layoutSubviews() {
    if (!content_ || !shimmering_) return;
    auto* mask = content_->layer()->mask().get();
    // Rebuilds only on a size change, as the band's width and path come from the content's width;
    // a restart on every layout pass would keep resetting the sweep.
    if (mask && mask->bounds().size != content_->bounds().size) restart();
}

}  // namespace phone
