/*
 * Drives a repeating callback by posting one run loop task at a time, each frame posting the next
 * before it calls back. pending_ holds that task's id and is 0 when none waits. The task's closure
 * owns the link, so a running link outlives its last outside reference.
 */
#include "phone/foundation/DisplayLink.h"

#include "phone/foundation/RunLoop.h"

namespace phone {

DisplayLink::DisplayLink(Callback callback) : callback_(std::move(callback)) {}
DisplayLink::~DisplayLink() = default;

std::shared_ptr<DisplayLink> DisplayLink::create(Callback callback) {
    std::shared_ptr<DisplayLink> link(new DisplayLink(std::move(callback)));
    // Scheduling calls shared_from_this(), so it has to wait until the shared_ptr exists and
    // cannot happen in the constructor.
    link->scheduleNext(mediaTime());
    return link;
}

double DisplayLink::mediaTime() { return RunLoop::main().now(); }

void DisplayLink::scheduleNext(double from) {
    anchor_ = from;
    frames_ = 0;
    scheduleFrame();
}

void DisplayLink::scheduleFrame() {
    auto& loop = RunLoop::main();
    if (pending_) loop.cancel(pending_);
    pending_ = 0;
    if (!valid_ || paused_) return;
    // Frames are counted from an anchor so that their times do not drift.
    double step = frameInterval_ / kRefreshRate;
    double now = loop.now();
    // With step 0.5, anchor 10, three frames counted and now at 13.2, this passes over 12.0 and
    // 12.5 and stops at 13.0, the first time later than 12.7.
    do {
        ++frames_;
        next_ = anchor_ + frames_ * step;
    } while (next_ <= now - step);  // a late loop skips frames, it does not burst
    pending_ = loop.postAt(next_, [self = shared_from_this()] { self->onFrame(); });
}

void DisplayLink::onFrame() {
    pending_ = 0;
    if (!valid_ || paused_) return;
    auto keep = shared_from_this();
    timestamp_ = next_;
    // Posted before the callback, so that pausing, invalidating or a new interval inside it acts
    // on the next frame.
    scheduleFrame();
    Callback cb = callback_;  // the callback may invalidate the link
    if (cb) cb(*this);
}

void DisplayLink::setFrameInterval(int frames) {
    frameInterval_ = frames < 1 ? 1 : frames;
    // Counted from the last frame: at timestamp 20 an interval of 30 makes the next one due at
    // 20.5.
    if (pending_) scheduleNext(timestamp_ > 0 ? timestamp_ : mediaTime());
}

int DisplayLink::frameInterval() const { return frameInterval_; }

void DisplayLink::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        if (pending_) RunLoop::main().cancel(pending_);
        pending_ = 0;
    } else {
        scheduleNext(mediaTime());
    }
}

bool DisplayLink::isPaused() const { return paused_; }

void DisplayLink::invalidate() {
    if (!valid_) return;
    valid_ = false;
    if (pending_) RunLoop::main().cancel(pending_);
    pending_ = 0;
    callback_ = nullptr;
}

bool DisplayLink::isValid() const { return valid_; }
double DisplayLink::timestamp() const { return timestamp_; }

}  // namespace phone
