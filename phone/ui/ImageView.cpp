/*
 * Shows a still, highlighted or animated picture by handing one image at a time to the layer. The
 * frame to show is worked out from the main run loop's clock and the animation's start time, not
 * counted up by the timer, so a late timer skips frames instead of slowing the round. Starting
 * arms a one-shot timer for the end of the current frame; each tick arms the next one and
 * refreshes the layer, until the repeats run out. Setters that change the picture end in the same
 * refresh, which asks displayedImage() what to show.
 */
#include "phone/ui/ImageView.h"

#include <algorithm>
#include <cmath>

#include "phone/foundation/RunLoop.h"

namespace phone {


ImageView::ImageView() : ImageView(Rect::zero()) {}

ImageView::ImageView(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

// The frame takes its size from the image before the body moves the pointer away; a null image
// gives an empty frame.
ImageView::ImageView(ImagePtr image) : ImageView(Rect(Point(), image ? image->size() : Size())) {
    setImage(std::move(image));
}

ImageView::~ImageView() {
    if (timer_) timer_->invalidate();
}

void ImageView::setImage(ImagePtr image) {
    image_ = std::move(image);
    showCurrent();
}

void ImageView::setHighlightedImage(ImagePtr image) {
    highlightedImage_ = std::move(image);
    showCurrent();
}

void ImageView::setHighlighted(bool h) {
    highlighted_ = h;
    showCurrent();
}

void ImageView::setAnimationImages(std::vector<ImagePtr> images) {
    animationImages_ = std::move(images);
    // An emptied list has no frame left to show, so the timer is stopped too; stopAnimating()
    // refreshes the layer itself.
    if (animationImages_.empty() && animating_) stopAnimating();
    else showCurrent();
}

void ImageView::setAnimationDuration(double seconds) { animationDuration_ = std::max(0.0, seconds); }

void ImageView::setAnimationFrameDurations(std::vector<double> seconds) {
    for (double& s : seconds) s = std::max(0.0, s);
    frameDurations_ = std::move(seconds);
}

// The old animation is stopped first, so its timer can't tick over the new frames. Frames, delays
// and loop count are in place before startAnimating(), which does nothing on an empty list.
void ImageView::setAnimatedImage(AnimatedImagePtr image) {
    stopAnimating();
    animated_ = std::move(image);
    if (!animated_) {
        animationImages_.clear();
        frameDurations_.clear();
        setImage(nullptr);
        return;
    }
    animationImages_ = animated_->frames();
    frameDurations_ = animated_->delays();
    animationRepeatCount_ = animated_->loopCount();
    setImage(animated_->posterImage());
    if (animated_->frameCount() > 1) startAnimating();
}
void ImageView::setAnimationRepeatCount(int count) { animationRepeatCount_ = std::max(0, count); }

// An even share of the round: 15 images with no duration set make a round of 0.5 s, 1/30 s each.
double ImageView::frameDuration() const {
    if (animationImages_.empty()) return 0;
    double round = animationDuration_ > 0 ? animationDuration_ : animationImages_.size() / 30.0;
    return round / animationImages_.size();
}

// Durations count only when there is one per image; 3 durations for 4 images fall back to even
// shares.
bool ImageView::usesFrameDurations() const {
    return !frameDurations_.empty() && frameDurations_.size() == animationImages_.size();
}

double ImageView::roundDuration() const {
    if (!usesFrameDurations()) return frameDuration() * animationImages_.size();
    double d = 0;
    for (double x : frameDurations_) d += x;
    return d;
}

// With durations 0.1, 0.3 and 0.1 the round is 0.5 s; at 0.75 s one round is done and 0.25 s
// remain, which is past the first frame and inside the second, so the answer is 1.
long long ImageView::frameIndexAt(double elapsed) const {
    size_t n = animationImages_.size();
    if (n == 0) return -1;
    double round = roundDuration();
    if (round <= 0) return 0;
    // The small addend keeps rounding from holding back a boundary just reached: 0.3 / 0.1 comes
    // out slightly under 3 and would floor to 2.
    long long rounds = static_cast<long long>(std::floor(elapsed / round + 1e-9));
    if (animationRepeatCount_ > 0 && rounds >= animationRepeatCount_) return -1;
    if (!usesFrameDurations()) {
        long long frame = static_cast<long long>(std::floor(elapsed / frameDuration() + 1e-9));
        return static_cast<long long>(std::max(0LL, frame) % static_cast<long long>(n));
    }
    double t = elapsed - rounds * round;
    for (size_t i = 0; i < n; ++i) {
        if (t < frameDurations_[i] - 1e-9) return static_cast<long long>(i);
        t -= frameDurations_[i];
    }
    // Reached when rounding leaves the remainder a hair past the last frame's end.
    return static_cast<long long>(n - 1);
}

void ImageView::scheduleNext() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (!animating_) return;
    // The next change of image: the end of the frame showing now.
    double elapsed = RunLoop::main().now() - animationStart_;
    double round = roundDuration();
    double next;
    if (!usesFrameDurations()) {
        double fd = frameDuration();
        next = (std::floor(elapsed / fd + 1e-9) + 1) * fd;
    } else {
        double rounds = std::floor(elapsed / round + 1e-9);
        double t = rounds * round;
        next = t + round;
        for (double d : frameDurations_) {
            t += d;
            // Frame ends already reached are passed over, so the timer aims at a later one.
            if (t > elapsed + 1e-9) {
                next = t;
                break;
            }
        }
    }
    // A view not (yet) held by a shared_ptr, as while a subclass's constructor starts the
    // animation, has no weak reference to take: its destructor invalidates this timer.
    std::weak_ptr<View> weak = weak_from_this();
    const bool owned = !weak.expired();
    // The delay has a floor, as `next` may lie at or barely past `elapsed`.
    timer_ = Timer::scheduled(std::max(1e-4, next - elapsed), false, [this, weak, owned](Timer&) {
        if (!owned) return tick();
        if (auto keep = weak.lock()) tick();
    });
}

void ImageView::startAnimating() {
    if (animationImages_.empty()) return;
    if (timer_) timer_->invalidate();
    // The flag and the start time come before the two calls below, which both read them.
    animating_ = true;
    animationStart_ = RunLoop::main().now();
    // One firing per frame change; the frame shown is worked out from the clock.
    scheduleNext();
    showCurrent();
}

void ImageView::stopAnimating() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    animating_ = false;
    showCurrent();
}

void ImageView::tick() {
    if (!animating_) return;
    double elapsed = RunLoop::main().now() - animationStart_;
    if (frameIndexAt(elapsed) < 0) {
        // An animated image rests on its last frame; a frame list goes back to the still image.
        if (animated_) image_ = animationImages_.back();
        // Runs after image_ has been replaced, since stopping puts image_ on the layer.
        stopAnimating();
        return;
    }
    scheduleNext();
    showCurrent();
}

ImagePtr ImageView::displayedImage() const {
    if (animating_ && !animationImages_.empty()) {
        long long frame = frameIndexAt(RunLoop::main().now() - animationStart_);
        // The clock can pass the last repeat before the timer fires; -1 must not become an index.
        if (frame < 0) return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
        return animationImages_[static_cast<size_t>(frame)];
    }
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

void ImageView::showCurrent() {
    layer()->setContents(displayedImage());
    setNeedsDisplay();
}

Size ImageView::sizeThatFits(Size size) const {
    if (ImagePtr img = displayedImage()) return img->size();
    return View::sizeThatFits(size);
}

}  // namespace phone
