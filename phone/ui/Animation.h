#pragma once
// View animations. Inside `animations`, set a view's frame, bounds, centre, alpha, transform or
// background colour as usual: the model values take the new values at once, and what is on
// screen (the layers' presentation values) moves from the old values to the new ones over
// `duration` seconds on the run loop's clock, after `delay`. `completion` runs once, on the
// main run loop, when the last of them has ended: finished is false when one was removed or
// replaced by another animation of the same property before its end. A block that changes
// nothing still completes after delay + duration.
//
// Only views in a window are animated (nothing else is on screen); others just take their
// new values. Each changed property becomes a BasicAnimation on the view's layer under the
// property's key path ("position", "bounds", "opacity", "transform", "backgroundColor"), so
// Layer::removeAnimationForKey and removeAllAnimations stop them. An animation started inside
// another's block joins it.
#include <functional>
#include <memory>
#include <string>

#include "phone/ui/Layer.h"

namespace phone {

class View;

enum AnimationOptions : unsigned {
    AnimationOptionNone = 0,
    // Animated views take touches (by default they are not hit while they move).
    AnimationOptionAllowUserInteraction = 1u << 1,
    // Start from what is on screen when the property is already animating.
    AnimationOptionBeginFromCurrentState = 1u << 2,
    AnimationOptionRepeat = 1u << 3,       // forever
    AnimationOptionAutoreverse = 1u << 4,  // back and forth (with Repeat)
    AnimationOptionCurveEaseInOut = 0u << 16,
    AnimationOptionCurveEaseIn = 1u << 16,
    AnimationOptionCurveEaseOut = 2u << 16,
    AnimationOptionCurveLinear = 3u << 16,
    // For child transitions: the arriving view fades in over the leaving one.
    AnimationOptionTransitionCrossDissolve = 5u << 20,
};

void animateWithDuration(double duration, std::function<void()> animations,
                         std::function<void(bool finished)> completion = nullptr);
void animateWithDuration(double duration, double delay, unsigned options, std::function<void()> animations,
                         std::function<void(bool finished)> completion = nullptr);
// For a view's own animatable property (a blur's strength, say): inside an animation block
// that animates, runs `keyPath` of `layer` from `from` to the value the layer now holds, with
// the block's duration, delay, curve and repeat options, and makes the block's completion wait
// for it. Answers false (nothing runs; the new value simply shows) outside a block, with
// animations off, or for a layer in no window.
bool animateLayerKeyPathInCurrentBlock(const std::shared_ptr<Layer>& layer, const std::string& keyPath,
                                       const LayerValue& from);
// Runs `changes` with no animation even inside an animation block.
void performWithoutAnimation(const std::function<void()>& changes);
// Turns view animations off (changes jump, completions still run) or back on.
void setAnimationsEnabled(bool enabled);
bool areAnimationsEnabled();
// Whether a running animation without AllowUserInteraction moves this view.
bool isUserInteractionBlockedByAnimation(const View& view);

}  // namespace phone
