#pragma once
// The clock that runs every animation: one display link on the main run loop (virtual under
// test) that, at each frame, writes the running animations' values into their layers as
// presentation values. Ends are run by exact timers, so an animation of d seconds ends when
// the clock reaches start + d, whatever the frame rate.
//
// The animation classes register their runs here; tests and screenshots call update() to bring
// the presentation values to the clock's present moment between frames.
#include <memory>
#include <string>
#include <vector>

namespace phone {

class DisplayLink;
class Layer;
class UiState;

// One animation running on one layer under one key.
class AnimationRun {
public:
    virtual ~AnimationRun() = default;
    // Writes the value for `now`; answers false once the run no longer needs frames.
    virtual bool step(double now) = 0;
    // The layer let go of the animation (removed, replaced, or the run ended itself).
    virtual void removed() = 0;
    std::weak_ptr<Layer> layer;
    std::string key;
    const void* animation = nullptr;  // the LayerAnimation this run belongs to
};

class AnimationDriver {
public:
    static AnimationDriver& shared();
    ~AnimationDriver();

    void add(std::shared_ptr<AnimationRun> run);
    // The run of `animation` on `layer` under `key`, or nullptr.
    std::shared_ptr<AnimationRun> find(const Layer* layer, const std::string& key, const void* animation) const;
    void remove(const std::shared_ptr<AnimationRun>& run);
    // Steps every run to the run loop's present time.
    void update();
    std::size_t runCount() const { return runs_.size(); }
    // Drops every run, and the animations on their layers, without callbacks (test fixtures,
    // after RunLoop::reset(); a new UI state).
    void reset();

private:
    friend class UiState;
    AnimationDriver() = default;
    void ensureLink();
    std::vector<std::shared_ptr<AnimationRun>> runs_;
    std::shared_ptr<DisplayLink> link_;
    double lastFrame_ = 0;
};

}  // namespace phone
