/*
 * Works out the values of a basic animation over time and plays it on a layer. Adding an animation
 * makes a run with its own copy of the settings, resolves its two end values, registers it with
 * the driver and then begins it. Frames write presentation values through step(), and the run ends
 * through finish() when its time is up or through removed() when the layer lets go. Both lead to
 * postStop(), which posts onStop at most once.
 */
#include "phone/ui/BasicAnimation.h"

#include <algorithm>

#include "phone/foundation/RunLoop.h"
#include "phone/ui/AnimationDriver.h"
#include "phone/ui/LayerValueMath.h"
#include "phone/ui/UiError.h"

namespace phone {

double TimingFunction::evaluate(double t) const {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Both control points lie on the diagonal, so x and y are the same function of s and the
    // answer is t itself.
    if (x1_ == y1_ && x2_ == y2_) return t;  // a straight line
    auto bez = [](double p1, double p2, double s) {
        double u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    // x(s) is increasing for control points inside 0..1: bisect for the s that gives t.
    double lo = 0, hi = 1, s = t;
    // Sixty halvings narrow the interval to under 1e-18, so no tolerance test is needed.
    for (int i = 0; i < 60; ++i) {
        s = (lo + hi) / 2;
        if (bez(x1_, x2_, s) < t) lo = s; else hi = s;
    }
    return bez(y1_, y2_, s);
}

std::shared_ptr<BasicAnimation> BasicAnimation::create(std::string keyPath) {
    return std::make_shared<BasicAnimation>(std::move(keyPath));
}

// A duration of 0.5 with autoreverses and a repeatCount of 3 gives a cycle of 1 and a total of 3.
// A count of zero or less means one cycle.
double BasicAnimation::totalDuration() const {
    double cycle = std::max(0.0, duration) * (autoreverses ? 2 : 1);
    double count = repeatCount <= 0 ? 1 : repeatCount;
    // Returned before multiplying, since a zero cycle times infinity would be NaN.
    if (std::isinf(count)) return count;
    return cycle * count;
}

LayerValue BasicAnimation::valueAt(double elapsed, const LayerValue& from, const LayerValue& to) const {
    if (duration <= 0) return autoreverses ? from : to;
    double cycle = duration * (autoreverses ? 2 : 1);
    double total = totalDuration();
    double e = std::clamp(elapsed, 0.0, total);
    double local = std::fmod(e, cycle);
    // At the very end fmod wraps to 0, which would show the start of a cycle. Using the full cycle
    // gives t = 1, the end value, or t = 2 when autoreversing, which folds back to the start
    // value.
    if (e >= total && local == 0 && e > 0) local = cycle;
    double t = local / duration;
    // The way back: with duration 0.5 and autoreverses, a local time of 0.75 gives t = 1.5, folded
    // to 0.5.
    if (t > 1) t = 2 - t;
    return interpolateLayerValue(from, to, timingFunction.evaluate(t));
}

namespace {

class BasicRun : public AnimationRun, public std::enable_shared_from_this<BasicRun> {
public:
    BasicRun(const BasicAnimation& config) : config_(config) {}

    void begin(Layer& layer) {
        RunLoop& loop = RunLoop::main();
        start_ = loop.now() + std::max(0.0, config_.beginTimeOffset);
        auto self = shared_from_this();
        if (config_.onStart) {
            auto cb = config_.onStart;
            startTimer_ = loop.postAt(start_, [cb] { cb(); });
        }
        double total = config_.totalDuration();
        // An endless animation gets no end timer and runs until it is removed.
        if (std::isfinite(total)) {
            // A weak pointer, so the pending timer does not keep a removed run alive.
            std::weak_ptr<BasicRun> weak = self;
            endTimer_ = loop.postAt(start_ + total, [weak] {
                if (auto r = weak.lock()) r->finish();
            });
        }
        // Shows the first value without waiting for a frame; an animation of no length and no
        // delay finishes right here.
        step(loop.now());
        (void)layer;
    }

    // Picks the two ends from whichever values are set. A missing start is the value now
    // presented, and a lone fromValue runs to the model value. With only byValue 5 and a presented
    // 10, it runs from 10 to 15. When toValue is set, byValue is ignored.
    void resolve(Layer& layer) {
        const std::string& kp = config_.keyPath;
        LayerValue model = layer.valueForKeyPath(kp);
        LayerValue current = layer.presentationValueForKeyPath(kp);
        const auto& f = config_.fromValue;
        const auto& t = config_.toValue;
        const auto& b = config_.byValue;
        if (f && t) { from_ = *f; to_ = *t; }
        else if (f && b) { from_ = *f; to_ = addLayerValue(*f, *b); }
        else if (t) { from_ = current; to_ = *t; }
        else if (b) { from_ = current; to_ = addLayerValue(current, *b); }
        else if (f) { from_ = *f; to_ = model; }
        else { from_ = current; to_ = model; }
        // Both ends must hold the same kind of value as the model, or the animation is refused
        // before the run is registered.
        if (from_.index() != model.index() || to_.index() != model.index())
            throwUiError(UiError::AnimationValueMismatch, "animation values do not fit key path \"" + kp + "\"");
    }

    bool step(double now) override {
        if (finished_ || stopped_) return false;
        auto layer = this->layer.lock();
        if (!layer) return false;
        double elapsed = now - start_;
        if (elapsed < 0) {
            if (config_.fillMode == FillMode::Backwards || config_.fillMode == FillMode::Both)
                layer->setPresentationValue(config_.keyPath, from_);
            return true;
        }
        double total = config_.totalDuration();
        // A frame may reach the end before the timer does; finish() ignores the second of the two.
        if (elapsed >= total) {
            finish();
            return false;
        }
        layer->setPresentationValue(config_.keyPath, config_.valueAt(elapsed, from_, to_));
        return true;
    }

    void finish() {
        if (finished_ || stopped_) return;
        // Set before the layer is touched, so that removed(), reached through the layer, reports a
        // completed animation to onStop.
        finished_ = true;
        if (endTimer_) RunLoop::main().cancel(endTimer_);
        endTimer_ = 0;
        auto layer = this->layer.lock();
        if (!layer) return removed();
        if (config_.removedOnCompletion) {
            // The key may by now hold another animation, which must stay; then only this run is
            // taken down.
            if (!key.empty() && layer->animationForKey(key).get() == animation) {
                layer->removeAnimationForKey(key);  // comes back through removed()
                if (!stopped_) removed();
            } else {
                removed();
            }
            return;
        }
        if (config_.fillMode == FillMode::Forwards || config_.fillMode == FillMode::Both)
            layer->setPresentationValue(config_.keyPath, config_.valueAt(config_.totalDuration(), from_, to_));
        else
            layer->removePresentationValue(config_.keyPath);
        // The filled value stays until the layer lets go. removed() then clears it, and postStop()
        // does not report a second time.
        postStop(true);
    }

    void removed() override {
        if (stopped_) return;
        stopped_ = true;
        RunLoop& loop = RunLoop::main();
        if (endTimer_) loop.cancel(endTimer_);
        // Only a start still to come is cancelled; once its moment is reached, onStart is left to
        // run.
        if (startTimer_ && !finished_ && loop.now() < start_) loop.cancel(startTimer_);
        endTimer_ = startTimer_ = 0;
        if (auto layer = this->layer.lock()) layer->removePresentationValue(config_.keyPath);
        // The driver drops its reference here, while postStop() still uses the run, so a caller
        // must hold a shared_ptr across removed().
        AnimationDriver::shared().remove(shared_from_this());
        postStop(finished_);
    }

private:
    void postStop(bool finished) {
        if (stopPosted_) return;
        stopPosted_ = true;
        if (config_.onStop) {
            // Copied into the posted block, so the callback can run after the run itself is gone.
            auto cb = config_.onStop;
            RunLoop::main().post([cb, finished] { cb(finished); });
        }
    }

    BasicAnimation config_;
    LayerValue from_, to_;
    double start_ = 0;
    bool finished_ = false, stopped_ = false, stopPosted_ = false;
    RunLoop::TimerId startTimer_ = 0, endTimer_ = 0;
};

}  // namespace

void BasicAnimation::didAddToLayer(Layer& layer, const std::string& key) {
    auto run = std::make_shared<BasicRun>(*this);
    run->layer = layer.weak_from_this();
    run->key = key;
    run->animation = this;
    try {
        run->resolve(layer);
    } catch (...) {
        // Not kept on the layer: the caller learns of the bad key path or value here.
        if (!key.empty() && layer.animationForKey(key).get() == this) layer.removeAnimationForKey(key);
        throw;
    }
    // Added before begin(), because a run that finishes at once removes itself from the driver and
    // would otherwise be added after its end.
    AnimationDriver::shared().add(run);
    run->begin(layer);
}

void BasicAnimation::didRemoveFromLayer(Layer& layer, const std::string& key) {
    // Finds nothing when resolve() threw, as that run was never added, so the removal made there
    // ends quietly.
    if (auto run = AnimationDriver::shared().find(&layer, key, this)) run->removed();
}

}  // namespace phone
