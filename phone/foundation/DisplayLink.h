#pragma once
// A display link: a callback once every `frameInterval` screen refreshes (60 Hz) on the main
// run loop's clock. Main thread only. Like Timer, a running link is held by the run loop until
// invalidate(), so it keeps alive whatever its callback captures.
#include <cstdint>
#include <functional>
#include <memory>

namespace phone {

class DisplayLink : public std::enable_shared_from_this<DisplayLink> {
public:
    using Callback = std::function<void(DisplayLink&)>;
    static constexpr double kRefreshRate = 60.0;

    // Creates a link and adds it to the main run loop; its first callback is one frame interval
    // from now.
    static std::shared_ptr<DisplayLink> create(Callback callback);
    ~DisplayLink();

    // The media clock: seconds on the main run loop's clock (the value timestamp() uses).
    static double mediaTime();

    // Refreshes per callback (1 = every frame, 30 = twice a second); values below 1 become 1.
    void setFrameInterval(int frames);
    int frameInterval() const;
    // A paused link skips its callbacks; unpausing resumes on the next frame.
    void setPaused(bool paused);
    bool isPaused() const;
    // Removes the link from the run loop for good and releases its callback.
    void invalidate();
    bool isValid() const;
    // The media time of the frame being shown (valid inside the callback; 0 before the first).
    double timestamp() const;
    // The time of one refresh (1/60 s).
    double duration() const { return 1.0 / kRefreshRate; }

private:
    explicit DisplayLink(Callback callback);
    void scheduleNext(double from);
    void scheduleFrame();
    void onFrame();

    Callback callback_;
    int frameInterval_ = 1;
    bool paused_ = false;
    bool valid_ = true;
    double timestamp_ = 0;
    double next_ = 0;
    double anchor_ = 0;
    std::int64_t frames_ = 0;
    std::uint64_t pending_ = 0;
};

}  // namespace phone
