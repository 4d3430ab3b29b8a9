#pragma once
// The ring/silent switch, which the platform does not report directly: an app asks, and hears
// the position once per request a moment later (the device's trick times a short silent clip).
// Here the position is set by a test or the host. Main thread only.
#include <functional>

namespace phone {

class MuteSwitch {
public:
    static constexpr double kDetectionTime = 0.1;  // seconds on the main run loop's clock

    static MuteSwitch& shared();

    // The switch's position; off (sound on) by default.
    bool isMuted() const { return muted_; }
    void setMuted(bool muted) { muted_ = muted; }

    // Answers the position as it is when the answer comes, once, on the main run loop.
    void detect(std::function<void(bool muted)> report);

    // Sound on; answers still on their way are dropped.
    void reset();

private:
    MuteSwitch() = default;
    bool muted_ = false;
    unsigned generation_ = 0;
};

}  // namespace phone
