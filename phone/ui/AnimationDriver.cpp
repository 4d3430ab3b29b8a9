/*
 * Steps the running animations once per display frame. add() puts a run in runs_ and makes sure a
 * display link exists; each frame calls update(), which steps the runs and drops the link when
 * none is active. reset() empties the list and stops the link.
 */
#include "phone/ui/AnimationDriver.h"

#include <algorithm>

#include "phone/foundation/DisplayLink.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/Layer.h"
#include "phone/ui/UiState.h"

namespace phone {

AnimationDriver& AnimationDriver::shared() { return UiState::shared().animationDriver(); }

void AnimationDriver::add(std::shared_ptr<AnimationRun> run) {
    runs_.push_back(std::move(run));
    ensureLink();
}

std::shared_ptr<AnimationRun> AnimationDriver::find(const Layer* layer, const std::string& key,
                                                    const void* animation) const {
    for (const auto& r : runs_) {
        auto l = r->layer.lock();
        if (l.get() == layer && r->key == key && r->animation == animation) return r;
    }
    return nullptr;
}

void AnimationDriver::remove(const std::shared_ptr<AnimationRun>& run) {
    runs_.erase(std::remove(runs_.begin(), runs_.end(), run), runs_.end());
}

void AnimationDriver::update() {
    double now = RunLoop::main().now();
    // A copy, since stepping a run or telling it that it was removed may change runs_ under the
    // loop.
    auto runs = runs_;
    bool anyActive = false;
    for (auto& r : runs) {
        if (r->layer.expired()) {
            remove(r);
            r->removed();
            continue;
        }
        if (r->step(now)) anyActive = true;
    }
    if (!anyActive && link_) {
        link_->invalidate();
        link_.reset();
    }
}

void AnimationDriver::ensureLink() {
    // With the last frame at 5.00, a call at 5.05 keeps the link, while one at 5.20, or at 0 after
    // the clock went back, makes a new one.
    double now = RunLoop::main().now();
    // A link whose frames stopped coming (the run loop was reset under it) is replaced.
    if (link_ && now >= lastFrame_ && now - lastFrame_ <= 0.1) return;
    if (link_) link_->invalidate();
    // Counts as a frame, so that another add() just after this one keeps the new link.
    lastFrame_ = now;
    link_ = DisplayLink::create([this](DisplayLink&) {
        lastFrame_ = RunLoop::main().now();
        update();
    });
}

AnimationDriver::~AnimationDriver() { reset(); }

void AnimationDriver::reset() {
    // Moved out first, so that a remove() reached from forgetAnimations() does not disturb the
    // loop.
    auto runs = std::move(runs_);
    runs_.clear();
    for (auto& run : runs)
        if (auto layer = run->layer.lock()) layer->forgetAnimations();
    if (link_) link_->invalidate();
    link_.reset();
}

}  // namespace phone
