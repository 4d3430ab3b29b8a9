/*
 * Works out the thumb's position from the run loop's clock whenever it is asked, so there is no
 * stored position to keep up to date. setOn() records where and when a move began, and a repeating
 * timer only asks for redraws until the time is up. A tap ends in endTrackingWithTouch(), which
 * flips the state through setOn() and then tells the listeners.
 */
#include "phone/ui/Switch.h"

#include <algorithm>

#include "phone/foundation/RunLoop.h"
#include "phone/graphics/GraphicsContext.h"

namespace phone {

Switch::Switch() : Switch(Rect::zero()) {}

Switch::Switch(const Rect& frame) : Control(Rect(frame.origin, kSize)) { setOpaque(false); }

Switch::~Switch() { stopTimer(); }

void Switch::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void Switch::setOn(bool on, bool animated) {
    // Read before on_ changes: a toggle in mid-move starts from where the thumb is, not from one
    // of the ends.
    double from = thumbPosition();
    on_ = on;
    stopTimer();
    moveStart_ = -1;
    if (animated && from != (on ? 1.0 : 0.0)) {
        moveFrom_ = from;
        moveStart_ = RunLoop::main().now();
        std::weak_ptr<View> weak = weak_from_this();
        // Redraw each frame until the thumb arrives.
        timer_ = Timer::scheduled(1.0 / 60, true, [this, weak](Timer& t) {
            auto keep = weak.lock();
            if (!keep) return t.invalidate();
            if (!isMovingThumb()) {
                moveStart_ = -1;
                t.invalidate();
            }
            // Also reached on the last tick, to draw the thumb at its final place.
            setNeedsDisplay();
        });
    }
    setNeedsDisplay();
}

double Switch::thumbPosition() const {
    double target = on_ ? 1.0 : 0.0;
    if (moveStart_ < 0) return target;
    double t = (RunLoop::main().now() - moveStart_) / kToggleDuration;
    if (t >= 1) return target;
    t = std::max(0.0, t);
    // Smoothstep, slow at both ends: 0.0625 s into the move t is 0.25 and eased is 0.25 * 0.25 *
    // 2.5 = 0.156.
    double eased = t * t * (3 - 2 * t);
    return moveFrom_ + (target - moveFrom_) * eased;
}

bool Switch::isMovingThumb() const {
    return moveStart_ >= 0 && RunLoop::main().now() - moveStart_ < kToggleDuration;
}

void Switch::setOnTintColor(const Color& c) {
    onTint_ = c;
    setNeedsDisplay();
}

void Switch::setThumbTintColor(const Color& c) {
    thumbTint_ = c;
    setNeedsDisplay();
}

void Switch::setOffTintColor(const Color& c) {
    offTint_ = c;
    setNeedsDisplay();
}

Size Switch::sizeThatFits(Size) const { return kSize; }

void Switch::endTrackingWithTouch(const Touch* touch, const Event* event) {
    if (!touch || !pointInside(touch->locationInView(this), event)) return;
    // The state changes before the event is sent, so listeners already read the new isOn().
    setOn(!on_, true);
    sendActionsForControlEvents(ControlEventValueChanged);
}

namespace {
Color mix(const Color& a, const Color& b, double t) {
    return Color(a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t,
                 a.alpha + (b.alpha - a.alpha) * t);
}
}  // namespace

void Switch::draw(GraphicsContext& ctx, const Rect& rect) {
    double pos = thumbPosition();
    Rect track = rect;
    double radius = track.height() / 2;
    // The off track: white with an edge; the on colour fills in as the thumb moves.
    ctx.setFillColor(Color::white());
    ctx.fillPath(Path::roundedRect(track, radius));
    ctx.setStrokeColor(offTint_);
    ctx.setLineWidth(1.5);
    ctx.strokePath(Path::roundedRect(track.inset(0.75, 0.75), radius - 0.75));
    if (pos > 0) {
        ctx.setFillColor(mix(offTint_, onTint_, pos).withAlpha(isEnabled() ? 1.0 : 0.5));
        ctx.fillPath(Path::roundedRect(track, radius));
    }
    double d = track.height() - 4;
    // On a track of 51 by 31 the thumb is 27 wide and travels 20 points, x going from 2 to 22.
    double x = track.minX() + 2 + (track.width() - 4 - d) * pos;
    Rect thumb(x, track.minY() + 2, d, d);
    // Saved so that the shadow applies to the thumb alone.
    ctx.save();
    ctx.setShadow(Size(0, 2), 3, Color(0, 0, 0, 0.2));
    ctx.setFillColor(thumbTint_);
    ctx.fillEllipse(thumb);
    ctx.restore();
}

}  // namespace phone
