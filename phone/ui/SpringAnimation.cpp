/*
 * Simulates a damped spring for one layer property and shows each result through the layer's
 * presentation value. Adding the animation makes a SpringRun with its own copy of the settings,
 * starts it and hands it to the shared AnimationDriver. Settling and early removal both end in
 * removed(), whose stopped_ flag lets onStop be posted only once. Callbacks are posted to the main
 * run loop, so they do not run inside begin() or step().
 */
#include "phone/ui/SpringAnimation.h"

#include <algorithm>
#include <cmath>

#include "phone/foundation/RunLoop.h"
#include "phone/ui/AnimationDriver.h"
#include "phone/ui/LayerValueMath.h"
#include "phone/ui/UiError.h"

namespace phone {

std::shared_ptr<SpringAnimation> SpringAnimation::create(std::string keyPath) {
    return std::make_shared<SpringAnimation>(std::move(keyPath));
}

double SpringAnimation::effectiveTension() const {
    if (tension > 0) return tension;
    // Speed 0..20 sets the undamped frequency from 0.5 to 3 cycles per second.
    double s = std::clamp(springSpeed, 0.0, 20.0);
    // The default speed of 12 gives 0.5 + 12 / 20 * 2.5 = 2 cycles per second, so w is about 12.57
    // and the tension (w squared, for mass 1) about 158.
    double w = 2 * M_PI * (0.5 + s / 20 * 2.5);
    return w * w;
}

double SpringAnimation::effectiveFriction() const {
    if (friction > 0) return friction;
    // Bounciness 0..20 lowers the damping ratio from 1 (no overshoot) to 0.1.
    double b = std::clamp(springBounciness, 0.0, 20.0);
    double zeta = 1 - b / 20 * 0.9;
    // Critical damping for mass 1 is 2 * sqrt(tension). The default bounciness of 4 gives zeta
    // 0.82, so with a tension of 158 the friction is about 20.6.
    return 2 * zeta * std::sqrt(effectiveTension());
}

namespace {

constexpr double kStep = 1.0 / 1000;

class SpringRun : public AnimationRun, public std::enable_shared_from_this<SpringRun> {
public:
    SpringRun(const SpringAnimation& a) : config_(a) {}

    void begin(Layer& layer) {
        const std::string& kp = config_.keyPath;
        LayerValue model = layer.valueForKeyPath(kp);
        LayerValue from = config_.fromValue ? *config_.fromValue : layer.presentationValueForKeyPath(kp);
        // Checked before the layer is changed, so a mismatch leaves its values as they were.
        if (from.index() != model.index() || config_.toValue.index() != model.index())
            throwUiError(UiError::AnimationValueMismatch, "spring values do not fit key path \"" + kp + "\"");
        like_ = model;
        x_ = layerValueComponents(from);
        to_ = layerValueComponents(config_.toValue);
        v_.assign(x_.size(), 0.0);
        // The velocity is one number and goes to the first component; the others start at rest.
        if (!v_.empty()) v_[0] = config_.velocity;
        double span = 0;
        for (size_t i = 0; i < x_.size(); ++i) span = std::max(span, std::fabs(to_[i] - x_[i]));
        // A travel of 200 settles within 0.2; a travel of 0.5 would give 0.0005 and is held at
        // 0.001.
        epsilon_ = std::max(1e-3, span * 1e-3);
        k_ = config_.effectiveTension();
        c_ = config_.effectiveFriction();
        time_ = RunLoop::main().now();
        layer.setValueForKeyPath(kp, config_.toValue);
        layer.setPresentationValue(kp, layerValueFromComponents(like_, x_));
        if (config_.onStart) {
            auto cb = config_.onStart;
            RunLoop::main().post([cb] { cb(); });
        }
    }

    bool step(double now) override {
        if (done_) return false;
        auto layer = this->layer.lock();
        if (!layer) return false;
        // Takes whole steps of 1 ms only: a frame of 16.7 ms takes 16 and the rest waits for the
        // next frame, so the motion does not depend on the frame rate.
        while (time_ + kStep <= now) {
            for (size_t i = 0; i < x_.size(); ++i) {
                double a = -k_ * (x_[i] - to_[i]) - c_ * v_[i];
                v_[i] += a * kStep;  // semi-implicit Euler: stable for these constants
                x_[i] += v_[i] * kStep;
            }
            time_ += kStep;
            if (atRest()) {
                done_ = true;
                break;
            }
        }
        if (done_) {
            // Another animation may hold the key by now, so the entry goes only if it is still
            // this one. The removal can reach removed() through didRemoveFromLayer(), hence the
            // stopped_ test below.
            if (!key.empty() && layer->animationForKey(key).get() == animation) layer->removeAnimationForKey(key);
            if (!stopped_) removed();
            return false;
        }
        layer->setPresentationValue(config_.keyPath, layerValueFromComponents(like_, x_));
        return true;
    }

    void removed() override {
        if (stopped_) return;
        stopped_ = true;
        if (auto layer = this->layer.lock()) layer->removePresentationValue(config_.keyPath);
        AnimationDriver::shared().remove(shared_from_this());
        if (config_.onStop) {
            auto cb = config_.onStop;
            bool finished = done_;
            RunLoop::main().post([cb, finished] { cb(finished); });
        }
    }

private:
    bool atRest() const {
        for (size_t i = 0; i < x_.size(); ++i)
            if (std::fabs(x_[i] - to_[i]) > epsilon_ || std::fabs(v_[i]) > epsilon_ * 10) return false;
        return true;
    }

    SpringAnimation config_;
    LayerValue like_;
    std::vector<double> x_, v_, to_;
    double k_ = 0, c_ = 0, epsilon_ = 1e-3, time_ = 0;
    bool done_ = false, stopped_ = false;
};

}  // namespace

void SpringAnimation::didAddToLayer(Layer& layer, const std::string& key) {
    auto run = std::make_shared<SpringRun>(*this);
    run->layer = layer.weak_from_this();
    run->key = key;
    run->animation = this;
    try {
        run->begin(layer);
    } catch (...) {
        // A failed start takes the animation off the layer again; its run has not reached the
        // driver yet, so nothing steps it.
        if (!key.empty() && layer.animationForKey(key).get() == this) layer.removeAnimationForKey(key);
        throw;
    }
    AnimationDriver::shared().add(run);
}

void SpringAnimation::didRemoveFromLayer(Layer& layer, const std::string& key) {
    if (auto run = AnimationDriver::shared().find(&layer, key, this)) run->removed();
}

}  // namespace phone
