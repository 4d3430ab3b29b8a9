/*
 * Turns property changes made in a block into layer animations by comparing values before and
 * after it. animateWithDuration() captures the layers of every window, runs the block, then hands
 * addToGroup() the properties that differ. The animations of a block share one group, which counts
 * them down as they stop and runs the completions when the count reaches zero. state() holds what
 * spans calls: the running block's group and snapshots, the off switches and the touch-blocking
 * counts per layer.
 */
#include "phone/ui/Animation.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "phone/foundation/RunLoop.h"
#include "phone/ui/BasicAnimation.h"
#include "phone/ui/Transaction.h"
#include "phone/ui/View.h"
#include "phone/ui/Window.h"
#include "phone/ui/internal/UiStateData.h"

namespace phone {

namespace {

// LayerProps::value(), take() and same() switch on the index in this list, so a new key needs a
// case in each and a larger kKeyCount. Index 2 is opacity in all of them, and 4 falls to their
// default.
const char* const kKeys[] = {"position", "bounds", "opacity", "transform", "backgroundColor"};
constexpr int kKeyCount = 5;

}  // namespace

namespace ui_internal {

// The animatable values of a layer, read straight from its fields: a block's capture reads them for
// every layer of every window twice, and the key-path lookup's string compares cost more than
// all the rest of the capture.
struct LayerProps {
    Point position;
    Rect bounds;
    double opacity = 1;
    AffineTransform transform;
    Color backgroundColor;

    static LayerProps of(const Layer& l) {
        return {l.position(), l.bounds(), l.opacity(), l.transform(), l.backgroundColor()};
    }
    // The value of kKeys[i].
    LayerValue value(int i) const {
        switch (i) {
            case 0: return position;
            case 1: return bounds;
            case 2: return opacity;
            case 3: return transform;
            default: return backgroundColor;
        }
    }
    void take(const LayerProps& o, int i) {
        switch (i) {
            case 0: position = o.position; break;
            case 1: bounds = o.bounds; break;
            case 2: opacity = o.opacity; break;
            case 3: transform = o.transform; break;
            default: backgroundColor = o.backgroundColor; break;
        }
    }
    bool same(const LayerProps& o, int i) const {
        switch (i) {
            case 0: return position == o.position;
            case 1: return bounds == o.bounds;
            case 2: return opacity == o.opacity;
            case 3: return transform == o.transform;
            default: return backgroundColor == o.backgroundColor;
        }
    }
};

struct LayerSnapshot {
    // Weak, so that a layer the block removes can go away; animateWithDuration() then skips its
    // snapshot.
    std::weak_ptr<Layer> layer;
    LayerProps model;
    // What is on screen when an animation is running on the layer (else the model's values).
    std::optional<LayerProps> shown;

    const LayerProps& showing() const { return shown ? *shown : model; }
};

struct AnimationGroup : std::enable_shared_from_this<AnimationGroup> {
    double duration = 0, delay = 0;
    unsigned options = 0;
    bool animates = false;
    int pending = 0;
    bool allFinished = true;
    bool fired = false;
    std::vector<std::function<void(bool)>> completions;
    std::vector<std::weak_ptr<Layer>> blocking;  // layers that ignore touches meanwhile

    void fire(bool finished);
};

}  // namespace ui_internal

namespace {

using LayerState = ui_internal::LayerSnapshot;
using Group = ui_internal::AnimationGroup;

UiState::Data::ViewAnimations& state() { return UiState::shared().data().viewAnimations; }
std::map<std::weak_ptr<Layer>, int, std::owner_less<>>& blockedLayers() { return state().blockedLayers; }

}  // namespace

void ui_internal::AnimationGroup::fire(bool finished) {
    if (fired) return;
    fired = true;
    for (auto& w : blocking) {
        // Found by owner even when the layer is gone, so its entry goes with it.
        auto it = blockedLayers().find(w);
        // Groups can overlap, so entries are counted: a layer moved by two groups stands at 2, and
        // the first to end leaves 1, which still blocks touches.
        if (it != blockedLayers().end() && --it->second <= 0) blockedLayers().erase(it);
    }
    blocking.clear();
    auto list = std::move(completions);
    for (auto& c : list)
        if (c) c(finished);
}

namespace {

void capture(const std::shared_ptr<Layer>& layer, std::vector<LayerState>& out) {
    LayerState& s = out.emplace_back();
    s.layer = layer;
    s.model = ui_internal::LayerProps::of(*layer);
    if (layer->hasPresentationValues()) s.shown = ui_internal::LayerProps::of(*layer->presentationLayer());
    // The recursion comes last: it grows out, which may move the snapshots and leave s dangling.
    for (const auto& sub : layer->sublayers()) capture(sub, out);
}

TimingFunction curveOf(unsigned options) {
    // The curve sits in bits 16 to 19: CurveEaseOut, 2u << 16, gives 2. TransitionCrossDissolve
    // starts at bit 20, so the mask drops it, and alone it gives the default curve.
    switch ((options >> 16) & 0xF) {
        case 1: return TimingFunction::easeIn();
        case 2: return TimingFunction::easeOut();
        case 3: return TimingFunction::linear();
        default: return TimingFunction::easeInEaseOut();
    }
}

bool valuesEqual(const LayerValue& a, const LayerValue& b) { return a == b; }

// One property's animation in a group: from its old value to the model's new one.
void addToGroup(const std::shared_ptr<Group>& group, Layer& layer, const std::string& key, const LayerValue& from,
                const LayerValue& to) {
    unsigned options = group->options;
    auto a = BasicAnimation::create(key);
    a->fromValue = from;
    a->toValue = to;
    a->duration = group->duration;
    a->beginTimeOffset = group->delay;
    a->timingFunction = curveOf(options);
    // The model already holds the new value, so without this fill the layer would show it during
    // the delay and then jump back.
    a->fillMode = FillMode::Backwards;
    a->autoreverses = options & AnimationOptionAutoreverse;
    if (options & AnimationOptionRepeat) a->repeatCount = BasicAnimation::kRepeatForever;
    // The callback shares ownership of the group, which keeps it alive after animateWithDuration()
    // returns. One unfinished animation makes the whole group's result false.
    a->onStop = [group](bool finished) {
        if (!finished) group->allFinished = false;
        if (--group->pending == 0) group->fire(group->allFinished);
    };
    // Counted before adding: if the new animation replaces one of the same group and that one
    // stops during the call, pending goes from 2 to 1, not from 1 to 0, which would fire the
    // completions early.
    ++group->pending;
    layer.addAnimation(a, key);
}

bool inAWindow(Layer& layer) {
    Layer* root = layer.rootLayer();
    for (Window* w : Window::allWindows())
        if (w->layer().get() == root) return true;
    return false;
}

}  // namespace

bool animateLayerKeyPathInCurrentBlock(const std::shared_ptr<Layer>& layer, const std::string& keyPath,
                                       const LayerValue& from) {
    Group* current = state().current;
    if (!current || !current->animates || state().withoutAnimation > 0 || !layer) return false;
    if (!inAWindow(*layer)) return false;
    // The end value is read from the layer, so the caller has to set it before this call.
    LayerValue to = layer->valueForKeyPath(keyPath);
    if (valuesEqual(from, to)) return false;
    std::shared_ptr<Group> group = current->shared_from_this();
    addToGroup(group, *layer, keyPath, from, to);
    if (!(group->options & AnimationOptionAllowUserInteraction)) {
        group->blocking.push_back(layer);
        // A layer may be entered several times. fire() takes one off the count for each entry in
        // blocking, so the two must stay in step.
        ++blockedLayers()[layer];
    }
    return true;
}

void animateWithDuration(double duration, std::function<void()> animations, std::function<void(bool)> completion) {
    animateWithDuration(duration, 0, AnimationOptionNone, std::move(animations), std::move(completion));
}

void animateWithDuration(double duration, double delay, unsigned options, std::function<void()> animations,
                         std::function<void(bool)> completion) {
    requireMainThread("animateWithDuration");
    if (state().current) {
        // Joins the animation whose block is running.
        if (completion) state().current->completions.push_back(std::move(completion));
        // The joining call's duration, delay and options go unused; the outer block's comparison
        // finds these changes.
        if (animations) animations();
        return;
    }
    auto group = std::make_shared<Group>();
    if (completion) group->completions.push_back(std::move(completion));
    bool animate = state().enabled && state().withoutAnimation == 0 && !Transaction::disableActions();
    group->duration = std::max(0.0, duration);
    group->delay = std::max(0.0, delay);
    group->options = options;
    group->animates = animate;

    std::vector<LayerState> before;
    if (animate) {
        for (Window* w : Window::allWindows()) capture(w->layer(), before);
    }
    // Both pointers lead to locals of this call, so they are cleared on either way out, the
    // exception included.
    state().current = group.get();
    state().before = &before;
    try {
        if (animations) animations();
    } catch (...) {
        state().current = nullptr;
        state().before = nullptr;
        throw;
    }
    state().current = nullptr;
    state().before = nullptr;

    duration = std::max(0.0, duration);
    delay = std::max(0.0, delay);
    bool interactive = options & AnimationOptionAllowUserInteraction;
    if (animate) {
        for (const LayerState& s : before) {
            auto layer = s.layer.lock();
            if (!layer) continue;
            bool blocked = false;
            const ui_internal::LayerProps now = ui_internal::LayerProps::of(*layer);
            for (int i = 0; i < kKeyCount; ++i) {
                if (now.same(s.model, i)) continue;
                // If opacity is on its way from 0 to 1 and shows 0.4 when the block sets it to 0,
                // this option starts from 0.4; without it the start is the model's 1.
                const ui_internal::LayerProps& from =
                    (options & AnimationOptionBeginFromCurrentState) ? s.showing() : s.model;
                addToGroup(group, *layer, kKeys[i], from.value(i), now.value(i));
                blocked = true;
            }
            if (blocked && !interactive) {
                group->blocking.push_back(layer);
                ++blockedLayers()[layer];
            }
        }
    }
    // With a delay of 0.1 and a duration of 0.3 the completion comes after 0.4 seconds. With
    // animations off the wait is 0, but it still goes through the run loop and not straight from
    // this call.
    if (group->pending == 0) {
        // Nothing moves on screen: the completion still comes when the time is up.
        RunLoop::main().postAfter(animate ? delay + duration : 0, [group] { group->fire(true); });
    }
}

void performWithoutAnimation(const std::function<void()>& changes) {
    // A counter and not a flag, so that nested calls keep animations off until the outermost
    // returns.
    ++state().withoutAnimation;
    try {
        if (changes) changes();
    } catch (...) {
        --state().withoutAnimation;
        throw;
    }
    --state().withoutAnimation;
    if (state().before) {
        // Inside an animation block: what was just set is the new starting point.
        for (LayerState& st : *state().before) {
            auto layer = st.layer.lock();
            if (!layer) continue;
            const ui_internal::LayerProps now = ui_internal::LayerProps::of(*layer);
            for (int i = 0; i < kKeyCount; ++i) {
                if (now.same(st.model, i)) continue;
                // If opacity was 1, is set to 0.2 here and to 0.8 later in the block, the
                // animation runs from 0.2 to 0.8. shown takes the value too, for
                // BeginFromCurrentState.
                st.model.take(now, i);
                if (st.shown) st.shown->take(now, i);
            }
        }
    }
}

void setAnimationsEnabled(bool enabled) { state().enabled = enabled; }
bool areAnimationsEnabled() { return state().enabled; }

bool isUserInteractionBlockedByAnimation(const View& view) {
    return view.layer() && blockedLayers().count(view.layer()) != 0;
}

// Drops the touch-blocking counts as well; a group that ends later finds no entry in fire() and
// passes over it.
void resetViewAnimations() { state() = UiState::Data::ViewAnimations(); }

}  // namespace phone
