#pragma once
// A spring on a layer property: the value on screen is pulled towards toValue by a damped
// spring (mass 1, tension, friction), stepped in small fixed steps on the run loop's clock, so
// it overshoots and settles as a real spring does. The model value takes toValue at once.
//
// Tune it with springBounciness (0..20: how much it overshoots) and springSpeed (0..20: how
// fast it moves), or set tension and friction directly (a value above 0 wins over the
// derived one). It ends when the value is within 0.1 % of the distance travelled (or 0.001)
// and nearly at rest; onStop then gets true (false when removed first).
//
//   auto s = SpringAnimation::create("transform.scale");
//   s->toValue = 1.0; s->springBounciness = 20; s->springSpeed = 15; s->friction = 12;
//   layer->addAnimation(s, "spring");
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "phone/ui/Layer.h"

namespace phone {

class SpringAnimation : public LayerAnimation {
public:
    static std::shared_ptr<SpringAnimation> create(std::string keyPath);
    explicit SpringAnimation(std::string keyPath) : keyPath(std::move(keyPath)) {}

    std::string keyPath;
    // Values of another type than the key path's throw UiError::AnimationValueMismatch from
    // addAnimation.
    std::optional<LayerValue> fromValue;  // default: the value on screen
    LayerValue toValue = 0.0;
    // Starting speed in units per second (for one-number values).
    double velocity = 0;
    double springBounciness = 4;
    double springSpeed = 12;
    double tension = 0;
    double friction = 0;
    std::function<void()> onStart;
    std::function<void(bool finished)> onStop;

    // The spring constants in use (derived from bounciness and speed unless set).
    double effectiveTension() const;
    double effectiveFriction() const;

    void didAddToLayer(Layer& layer, const std::string& key) override;
    void didRemoveFromLayer(Layer& layer, const std::string& key) override;
};

}  // namespace phone
