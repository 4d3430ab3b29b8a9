#include "phone/ui/ImageView.h"

#include <cmath>

#include "phone/foundation/RunLoop.h"

namespace phone {


ImageView::ImageView() : ImageView(Rect::zero()) {}

ImageView::ImageView(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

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
    if (animationImages_.empty() && animating_) stopAnimating();
    else showCurrent();
}

void ImageView::setAnimationDuration(double seconds) { animationDuration_ = std::max(0.0, seconds); }
void ImageView::setAnimationRepeatCount(int count) { animationRepeatCount_ = std::max(0, count); }

double ImageView::frameDuration() const {
    if (animationImages_.empty()) return 0;
    double round = animationDuration_ > 0 ? animationDuration_ : animationImages_.size() / 30.0;
    return round / animationImages_.size();
}

void ImageView::startAnimating() {
    if (animationImages_.empty()) return;
    if (timer_) timer_->invalidate();
    animating_ = true;
    animationStart_ = RunLoop::main().now();
    std::weak_ptr<View> weak = weak_from_this();
    // One firing per frame change; the frame shown is worked out from the clock.
    timer_ = Timer::scheduled(frameDuration(), true, [this, weak](Timer&) {
        if (auto keep = weak.lock()) tick();
    });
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
    double round = frameDuration() * animationImages_.size();
    if (animationRepeatCount_ > 0 && elapsed >= round * animationRepeatCount_ - 1e-9) {
        stopAnimating();
        return;
    }
    showCurrent();
}

ImagePtr ImageView::displayedImage() const {
    if (animating_ && !animationImages_.empty()) {
        double elapsed = RunLoop::main().now() - animationStart_;
        double fd = frameDuration();
        long long frame = fd > 0 ? static_cast<long long>(std::floor(elapsed / fd + 1e-9)) : 0;
        size_t n = animationImages_.size();
        if (animationRepeatCount_ > 0 && frame >= static_cast<long long>(n) * animationRepeatCount_)
            return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
        return animationImages_[static_cast<size_t>(std::max(0LL, frame)) % n];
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
