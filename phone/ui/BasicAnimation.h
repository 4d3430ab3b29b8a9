#pragma once
// Keyed layer animations: a property of a layer (by key path, see Layer::setValueForKeyPath)
// goes from one value to another over a duration on the run loop's clock.
//
//   auto spin = BasicAnimation::create("transform.rotation");
//   spin->fromValue = 0.0; spin->toValue = 2 * M_PI; spin->duration = 1;
//   spin->repeatCount = BasicAnimation::kRepeatForever; spin->removedOnCompletion = false;
//   layer->addAnimation(spin, "rotate");
//
// The model value is not touched: the animation shows its values as the layer's presentation
// value under the key path, and when it ends (removed on completion) the model value shows
// again. Adding the same animation to several layers runs it on each. Start and stop callbacks
// are posted to the main run loop, never run inside addAnimation or removeAnimationForKey.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "phone/ui/Layer.h"

namespace phone {

// The pacing of an animation: a cubic Bézier from (0, 0) to (1, 1).
class TimingFunction {
public:
    static TimingFunction linear() { return {0, 0, 1, 1}; }
    static TimingFunction easeIn() { return {0.42, 0, 1, 1}; }
    static TimingFunction easeOut() { return {0, 0, 0.58, 1}; }
    static TimingFunction easeInEaseOut() { return {0.42, 0, 0.58, 1}; }
    static TimingFunction defaultTiming() { return {0.25, 0.1, 0.25, 1}; }
    TimingFunction(double x1, double y1, double x2, double y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}
    // The paced progress for the time fraction t (0..1).
    double evaluate(double t) const;

private:
    double x1_, y1_, x2_, y2_;
};

enum class FillMode { Removed, Forwards, Backwards, Both };

class BasicAnimation : public LayerAnimation, public std::enable_shared_from_this<BasicAnimation> {
public:
    static constexpr double kRepeatForever = std::numeric_limits<double>::infinity();

    static std::shared_ptr<BasicAnimation> create(std::string keyPath);
    explicit BasicAnimation(std::string keyPath) : keyPath(std::move(keyPath)) {}

    std::string keyPath;
    // Missing values follow the platform: from alone goes to the model value; to alone starts
    // at the value on screen; by alone goes from the value on screen to it plus by; from and by
    // go to from plus by. Values of another type than the key path's throw
    // UiError::AnimationValueMismatch from addAnimation (the layer does not keep the animation).
    std::optional<LayerValue> fromValue, toValue, byValue;
    double duration = 0.25;
    // Seconds after adding before the animation starts.
    double beginTimeOffset = 0;
    TimingFunction timingFunction = TimingFunction::defaultTiming();
    // Cycles to run (0 and 1 both mean once; fractions end inside a cycle; kRepeatForever).
    double repeatCount = 0;
    // Each cycle runs forwards, then backwards.
    bool autoreverses = false;
    // When false, the finished animation stays on the layer (it holds its end value on screen
    // when fillMode is Forwards or Both) until removed.
    bool removedOnCompletion = true;
    FillMode fillMode = FillMode::Removed;
    // Called when the animation starts on a layer, and when it stops: finished is true when it
    // ran to its end, false when it was removed (or replaced) before.
    std::function<void()> onStart;
    std::function<void(bool finished)> onStop;

    // The whole time the animation lasts (infinite when repeated forever).
    double totalDuration() const;
    // The value at `elapsed` seconds after its start, between `from` and `to`.
    LayerValue valueAt(double elapsed, const LayerValue& from, const LayerValue& to) const;

    void didAddToLayer(Layer& layer, const std::string& key) override;
    void didRemoveFromLayer(Layer& layer, const std::string& key) override;
};

}  // namespace phone
