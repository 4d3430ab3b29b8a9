#pragma once
// An on/off switch (51 × 31 points): a tap flips it, moving the thumb over kToggleDuration
// seconds on the run loop's clock, and sends ValueChanged.
#include <memory>

#include "phone/foundation/Timer.h"
#include "phone/ui/Control.h"

namespace phone {

class Switch : public Control {
public:
    static constexpr double kToggleDuration = 0.25;
    static constexpr Size kSize{51, 31};

    Switch();
    // The switch keeps its own size; the frame gives its origin.
    explicit Switch(const Rect& frame);
    ~Switch() override;

    bool isOn() const { return on_; }
    // Changes the state without sending ValueChanged (as the platform's setter does).
    void setOn(bool on, bool animated = false);

    Color onTintColor() const { return onTint_; }
    void setOnTintColor(const Color& c);
    Color thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(const Color& c);
    // The off track's edge colour.
    Color offTintColor() const { return offTint_; }
    void setOffTintColor(const Color& c);

    // Where the thumb is now: 0 off .. 1 on (between while it moves).
    double thumbPosition() const;
    bool isMovingThumb() const;

    Size sizeThatFits(Size size) const override;
    void draw(GraphicsContext& ctx, const Rect& rect) override;
    void endTrackingWithTouch(const Touch* touch, const Event* event) override;

private:
    void stopTimer();

    bool on_ = false;
    Color onTint_ = Color::fromRGB255(76, 217, 100);
    Color thumbTint_ = Color::white();
    Color offTint_ = Color::fromRGB255(229, 229, 234);
    double moveFrom_ = 0;     // thumb position when the move began
    double moveStart_ = -1;   // run loop time of the move's start; < 0 when still
    std::shared_ptr<Timer> timer_;
};

}  // namespace phone
