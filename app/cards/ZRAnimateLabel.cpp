/*
 * Moves a label from its current frame to a target frame on a display link, placing it by elapsed
 * time rather than by counted ticks. Starting an animation records the start time and both frames;
 * each tick then interpolates between them until the time is up.
 */
#include "app/cards/ZRAnimateLabel.h"

#include "phone/foundation/DisplayLink.h"

ZRAnimateLabel::~ZRAnimateLabel() {
    if (displayLink_) displayLink_->invalidate();
}

bool ZRAnimateLabel::isAnimating() const { return displayLink_ && displayLink_->isValid(); }

void ZRAnimateLabel::setAnimatedFrame(const phone::Rect& frame, double duration) {
    // The old link must stop first, or two links would drive the same label. The new run starts
    // from wherever the label stands now.
    if (displayLink_) displayLink_->invalidate();
    duration_ = duration;
    start_ = phone::DisplayLink::mediaTime();
    from_ = this->frame();
    to_ = frame;
    superFrom_ = superview() ? superview()->frame() : phone::Rect();
    std::weak_ptr<phone::View> weak = shared_from_this();
    displayLink_ = phone::DisplayLink::create([weak](phone::DisplayLink& link) {
        auto self = std::static_pointer_cast<ZRAnimateLabel>(weak.lock());
        if (!self) {
            link.invalidate();
            return;
        }
        self->animateFrame();
    });
}

void ZRAnimateLabel::animateFrame() {
    const double elapsed = phone::DisplayLink::mediaTime() - start_;
    // The exact target is set here, since the last interpolated tick normally falls short of it.
    if (elapsed > duration_) {
        setFrame(to_);
        displayLink_->invalidate();
        displayLink_.reset();
        return;
    }
    // With 0.5 of 2 seconds elapsed p is 0.25; the zero check avoids dividing by zero.
    const double p = duration_ > 0 ? elapsed / duration_ : 1;
    float rx = 0, ry = 0;
    if (superview() && superFrom_.size.width > 0)
        rx = float((superview()->frame().size.width - superFrom_.size.width) / superFrom_.size.width);
    if (superview() && superFrom_.size.height > 0)
        ry = float((superview()->frame().size.height - superFrom_.size.height) / superFrom_.size.height);
    setFrame(phone::Rect(from_.origin.x + p * (rx + (to_.origin.x - from_.origin.x)),
                         from_.origin.y + p * (ry + (to_.origin.y - from_.origin.y)),
                         from_.size.width + p * (to_.size.width - from_.size.width),
                         from_.size.height + p * (to_.size.height - from_.size.height)));
}
